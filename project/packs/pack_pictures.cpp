// Thumbnails and covers of registered packs and mechanics.
#include <climits>
#include <memory>

#include "project/covers/cover_picture.h"
#include "project/packs/pack_registry.h"
#include "support/picture/png_image.h"

namespace klu::packs {

namespace {

// Pictures larger than this on a side get no thumbnail, which bounds the
// memory thumbnails take; they still count for the cover.
constexpr int kThumbnailMaxSide = 2048;

std::vector<uint8_t> rgbaBytes(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    out[i * 4] = uint8_t(p >> 24);
    out[i * 4 + 1] = uint8_t(p >> 16);
    out[i * 4 + 2] = uint8_t(p >> 8);
    out[i * 4 + 3] = uint8_t(p);
  }
  return out;
}

// A picture of the PNG, decoded when first looked up; its size is known now.
int32_t addPendingPicture(int32_t width, int32_t height, const std::vector<uint8_t>& png, bool cover) {
  const int32_t id = addPicture(width, height, {});
  Picture& picture = registry().pictures.back();
  picture.png = png;
  picture.cover = cover;
  return id;
}

int32_t addCoverOf(const std::vector<uint8_t>& png, int width, int height) {
  int w = 0, h = 0;
  if (!home::coverThumbnailSize(width, height, &w, &h)) return 0;
  return addPendingPicture(w, h, png, true);
}

}  // namespace

void decodePicture(Picture& picture) {
  std::vector<uint8_t> png;
  png.swap(picture.png);
  picture.pixels.clear();
  if (picture.cover) {
    home::CoverImage cover;
    if (home::coverThumbnail(png.data(), png.size(), cover) && cover.width == picture.width &&
        cover.height == picture.height)
      picture.pixels = rgbaBytes(cover.pixels);
    return;
  }
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (decodePng(png.data(), int(png.size()), pixels, &width, &height) && pixels && width == picture.width &&
      height == picture.height)
    picture.pixels = rgbaBytes(*pixels);
}

int32_t addCoverPicture(const std::vector<uint8_t>& png) {
  int width = 0, height = 0;
  if (png.size() > size_t(INT_MAX) || !readPngSize(png.data(), int(png.size()), &width, &height)) return 0;
  return addCoverOf(png, width, height);
}

void makePictures(Pack& pack) {
  // The largest picture gives the cover; each is decoded when first shown.
  const PackFile* candidate = nullptr;
  int candidateWidth = 0, candidateHeight = 0;
  int64_t candidateArea = 0;
  for (PackFile& file : pack.files) {
    if (file.kind != FileKind::Image || file.bytes.empty() || file.bytes.size() > size_t(INT_MAX)) continue;
    int width = 0, height = 0;
    if (!readPngSize(file.bytes.data(), int(file.bytes.size()), &width, &height)) continue;
    file.width = width;
    file.height = height;
    if (width <= kThumbnailMaxSide && height <= kThumbnailMaxSide)
      file.pictureId = addPendingPicture(width, height, file.bytes, false);
    const int64_t area = int64_t(width) * int64_t(height);
    if (area > candidateArea) {
      candidate = &file;
      candidateWidth = width;
      candidateHeight = height;
      candidateArea = area;
    }
  }
  if (candidate) pack.coverId = addCoverOf(candidate->bytes, candidateWidth, candidateHeight);
}

void releasePictures(Pack& pack) {
  removePicture(pack.coverId);
  for (PackFile& file : pack.files) removePicture(file.pictureId);
}

}  // namespace klu::packs
