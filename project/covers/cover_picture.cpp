// Cover crop and box-averaged scaling, all in integers.
#include "project/covers/cover_picture.h"

#include <climits>
#include <memory>

#include "support/picture/png_image.h"

namespace klu::home {

namespace {

// Weighs each colour by its alpha, so that transparent pixels thin the result without tinting it:
// 0xFF0000FF beside a fully transparent pixel gives 0xFF00007F, full red at alpha 255 / 2 = 127.
uint32_t averageBox(const std::vector<uint32_t>& src, int64_t stride, int64_t x0, int64_t x1, int64_t y0,
                    int64_t y1) {
  // An empty span becomes one pixel wide, which keeps `count` at 1 or more for the divisions
  // below.
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) y1 = y0 + 1;
  // A box of one pixel averages to that pixel, or to transparent 0.
  if (x1 == x0 + 1 && y1 == y0 + 1) {
    const uint32_t p = src[size_t(y0 * stride + x0)];
    return (p & 0xFF) ? p : 0;
  }
  uint64_t alpha = 0, red = 0, green = 0, blue = 0, count = 0;
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      const uint32_t p = src[size_t(y * stride + x)];
      const uint64_t a = p & 0xFF;
      alpha += a;
      red += (p >> 24) * a;
      green += ((p >> 16) & 0xFF) * a;
      blue += ((p >> 8) & 0xFF) * a;
      ++count;
    }
  }
  // With no alpha there is no colour to weigh, and the divisions by `alpha` below would be by
  // zero.
  if (alpha == 0) return 0;
  // At 65536 pixels a colour sum is at most 65025 * 65536 = 4261478400, still under 2^32; larger
  // boxes take the 64-bit division.
  if (count <= 65536) {
    // The sums fit 32 bits (at most 255 * 255 * count), whose division is the faster.
    const uint32_t a32 = uint32_t(alpha);
    const uint32_t r = uint32_t(red) / a32, g = uint32_t(green) / a32, b = uint32_t(blue) / a32;
    return (r << 24) | (g << 16) | (b << 8) | (a32 / uint32_t(count));
  }
  const uint32_t r = uint32_t(red / alpha), g = uint32_t(green / alpha), b = uint32_t(blue / alpha);
  return (r << 24) | (g << 16) | (b << 8) | uint32_t(alpha / count);
}

// The part of a w x h picture a crop keeps and the size it is scaled to.
struct Crop {
  int64_t left = 0, top = 0, width = 0, height = 0, outWidth = 0, outHeight = 0;
};

// Keeps the full width or the full height and centres the cut on the other side. A 1000 x 1000
// picture at 16:9 and at most 480 wide keeps 562 rows from row 219, and comes out 480 x 269, as
// each division rounds down.
bool cropOf(int w, int h, int aspectWidth, int aspectHeight, int maxWidth, Crop& c) {
  if (w <= 0 || h <= 0 || aspectWidth <= 0 || aspectHeight <= 0 || maxWidth <= 0) return false;
  const int64_t W = w, H = h, a = aspectWidth, b = aspectHeight;
  c.width = W;
  c.height = H;
  // Compares W / H with a / b by cross-multiplying, so no rounding decides the side to cut; 64
  // bits hold the products of two ints.
  if (W * b > H * a) {
    c.width = H * a / b;
    c.left = (W - c.width) / 2;
  } else {
    c.height = W * b / a;
    c.top = (H - c.height) / 2;
  }
  // Tiny pictures can round to nothing: 1 x 1 at 16:9 would keep 9 / 16 = 0 rows.
  if (c.width <= 0 || c.height <= 0) return false;
  // The width is capped but not raised, so a picture is shrunk or left at its size. averageBox
  // therefore gets spans of at least one source pixel.
  c.outWidth = c.width < maxWidth ? c.width : maxWidth;
  c.outHeight = c.height * c.outWidth / c.width;
  // A crop of 1000 x 1 brought down to 480 wide would otherwise round to no rows.
  if (c.outHeight < 1) c.outHeight = 1;
  return true;
}

}  // namespace

bool cropPicture(const uint8_t* png, size_t size, int aspectWidth, int aspectHeight, int maxWidth,
                 CoverImage& out) {
  // The decoder takes the size as an int, hence the upper limit; bad crop arguments are turned
  // away here before the cost of decoding.
  if (!png || size == 0 || size > size_t(INT_MAX) || aspectWidth <= 0 || aspectHeight <= 0 || maxWidth <= 0)
    return false;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (!decodePng(png, int(size), pixels, &w, &h) || !pixels) return false;
  return cropPixels(*pixels, w, h, aspectWidth, aspectHeight, maxWidth, out);
}

bool cropSize(int width, int height, int aspectWidth, int aspectHeight, int maxWidth, int* outWidth, int* outHeight) {
  Crop c;
  if (!outWidth || !outHeight || !cropOf(width, height, aspectWidth, aspectHeight, maxWidth, c)) return false;
  *outWidth = int(c.outWidth);
  *outHeight = int(c.outHeight);
  return true;
}

bool cropPixels(const std::vector<uint32_t>& pixels, int w, int h, int aspectWidth, int aspectHeight, int maxWidth,
                CoverImage& out) {
  Crop c;
  // The sides are tested as positive before they are converted to size_t, where a negative one
  // would turn huge. The vector may hold more than w * h pixels, but not fewer.
  if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) ||
      !cropOf(w, h, aspectWidth, aspectHeight, maxWidth, c))
    return false;
  const int64_t W = w, cropLeft = c.left, cropTop = c.top, cw = c.width, ch = c.height;
  const int64_t ow = c.outWidth, oh = c.outHeight;
  std::vector<uint32_t> result(size_t(ow * oh));
  if (ow == cw && oh == ch) {
    // Unscaled, each box is one pixel: the crop is copied, transparent pixels as 0.
    for (int64_t y = 0; y < oh; ++y) {
      const uint32_t* from = pixels.data() + size_t((cropTop + y) * W + cropLeft);
      uint32_t* to = result.data() + size_t(y * ow);
      for (int64_t x = 0; x < ow; ++x) to[x] = (from[x] & 0xFF) ? from[x] : 0;
    }
  } else {
    // Each column's source span, worked out once for all rows.
    std::vector<int64_t> columns(size_t(ow) + 1);
    // There is one edge more than columns, and each box ends where the next begins, so no source
    // column is skipped or counted twice. From 1000 to 480 the edges run 0, 2, 4 and on to 22, 25:
    // boxes of two or three pixels.
    for (int64_t x = 0; x <= ow; ++x) columns[size_t(x)] = cropLeft + x * cw / ow;
    for (int64_t y = 0; y < oh; ++y) {
      const int64_t y0 = cropTop + y * ch / oh, y1 = cropTop + (y + 1) * ch / oh;
      for (int64_t x = 0; x < ow; ++x)
        result[size_t(y * ow + x)] = averageBox(pixels, W, columns[size_t(x)], columns[size_t(x) + 1], y0, y1);
    }
  }
  // `out` is first touched here, after the last read of `pixels`, so `out.pixels` may itself be
  // the source.
  out.width = int32_t(ow);
  out.height = int32_t(oh);
  out.pixels = std::move(result);
  return true;
}

bool coverThumbnail(const uint8_t* png, size_t size, CoverImage& out) {
  return cropPicture(png, size, kCoverAspectWidth, kCoverAspectHeight, kCoverMaxWidth, out);
}

bool coverThumbnailOf(const std::vector<uint32_t>& pixels, int width, int height, CoverImage& out) {
  return cropPixels(pixels, width, height, kCoverAspectWidth, kCoverAspectHeight, kCoverMaxWidth, out);
}

bool coverThumbnailSize(int width, int height, int* outWidth, int* outHeight) {
  return cropSize(width, height, kCoverAspectWidth, kCoverAspectHeight, kCoverMaxWidth, outWidth, outHeight);
}

}  // namespace klu::home
