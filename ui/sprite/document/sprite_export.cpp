/*
 * Turns a sprite document into the bytes of a PNG or GIF and builds the matching file name.
 * exportSprite first asks exportSize, which relies on canExport, and the later steps depend on
 * that answer for a usable animation and frame. The layers are flattened once; cells are then cut
 * from that picture, joined or used singly, enlarged and encoded. A whole sheet skips the cutting
 * and needs no grid.
 */
#include "ui/sprite/document/sprite_export.h"

#include <algorithm>

#include "support/picture/png_image.h"
#include "ui/sprite/document/gif_writer.h"

namespace klu::sprite {

namespace {

// An animation without frames counts as none, so callers have a single null case to test.
const SpriteAnimation* exportedAnimation(const SpriteDocument& d, const SpriteExportOptions& o) {
  if (o.animation < 0 || size_t(o.animation) >= d.animations.size()) return nullptr;
  const SpriteAnimation& a = d.animations[size_t(o.animation)];
  return a.tiles.empty() ? nullptr : &a;
}

// Takes an unsigned char so that UTF-8 bytes above 127 are kept; as negative chars they would fall
// under the test for control characters.
bool nameBreak(unsigned char c) {
  return c < 32 || c == 127 || c == ' ' || c == '-' || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
         c == '"' || c == '<' || c == '>' || c == '|';
}

// A run of breaking characters becomes one dash and dashes at the ends are cut: " walk / left "
// gives "walk-left". A name of nothing else gives an empty string.
std::string cleanedName(const std::string& name) {
  std::string out;
  for (char ch : name) {
    if (!nameBreak(static_cast<unsigned char>(ch))) {
      out += ch;
    } else if (out.empty() || out.back() != '-') {
      out += '-';
    }
  }
  const size_t first = out.find_first_not_of('-');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of('-') - first + 1);
}

}  // namespace

// Every kind but the sheet is cut from grid cells, so it is refused when the grid is larger than
// the picture.
bool SpriteDocument::canExport(const SpriteExportOptions& o) const {
  const SpriteAnimation* a = exportedAnimation(*this, o);
  if (o.kind != kExportSheet && !hasCells()) return false;
  switch (o.kind) {
    case kExportStrip:
    case kExportGif: return a != nullptr;
    case kExportSheet: return width > 0 && height > 0;
    case kExportFrame: return a && o.frame >= 0 && size_t(o.frame) < a->tiles.size();
    default: return false;
  }
}

bool SpriteDocument::exportSize(const SpriteExportOptions& o, int32_t* w, int32_t* h) const {
  *w = *h = 0;
  if (!canExport(o)) return false;
  const int32_t g = cellSize();
  if (o.kind == kExportSheet) {
    *w = width;
    *h = height;
  } else if (o.kind == kExportStrip) {
    // Multiplied in 64 bits and capped, so a very long strip fails the side limit in exportSprite
    // and does not wrap to a small width.
    const uint64_t strip = uint64_t(g) * exportedAnimation(*this, o)->tiles.size();
    *w = int32_t(std::min<uint64_t>(strip, INT32_MAX));
    *h = g;
  } else {
    *w = *h = g;
  }
  return true;
}

// flat must have the document's width and height. Pixels keep their place within the cell: with a
// grid of 8 and a picture 20 wide, a cell starting at x = 16 gets four columns and leaves four
// transparent.
std::vector<uint32_t> cellPixels(const SpriteDocument& d, const std::vector<uint32_t>& flat, int32_t cell) {
  const int32_t g = d.cellSize();
  std::vector<uint32_t> out(size_t(g) * size_t(g), 0);
  const PixelRect r = d.cellRect(cell);
  for (int32_t y = r.y0; y < r.y1 && y < d.height; ++y) {
    if (y < 0) continue;
    for (int32_t x = r.x0; x < r.x1 && x < d.width; ++x) {
      if (x >= 0) out[size_t(y - r.y0) * size_t(g) + size_t(x - r.x0)] = flat[size_t(y) * size_t(d.width) + size_t(x)];
    }
  }
  return out;
}

std::vector<uint32_t> stripPixels(const SpriteDocument& d, const std::vector<uint32_t>& flat, const SpriteAnimation& a) {
  const size_t g = size_t(d.cellSize()), w = g * a.tiles.size();
  std::vector<uint32_t> out(w * g, 0);
  for (size_t i = 0; i < a.tiles.size(); ++i) {
    const std::vector<uint32_t> cell = cellPixels(d, flat, a.tiles[i]);
    // Copies row by row, as a frame's rows lie w apart in the strip. With g = 8 and three frames,
    // w is 24 and row 1 of frame 2 starts at 24 + 16 = 40.
    for (size_t y = 0; y < g; ++y)
      std::copy(cell.begin() + std::ptrdiff_t(y * g), cell.begin() + std::ptrdiff_t((y + 1) * g),
                out.begin() + std::ptrdiff_t(y * w + i * g));
  }
  return out;
}

// scale must be at least 1, since it divides. At scale 3, output columns 3 to 5 all read source
// column 1.
std::vector<uint32_t> scalePixels(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t scale) {
  if (scale == 1) return pixels;
  const size_t ow = size_t(width) * size_t(scale), oh = size_t(height) * size_t(scale);
  std::vector<uint32_t> out(ow * oh);
  for (size_t y = 0; y < oh; ++y) {
    const uint32_t* src = pixels.data() + (y / size_t(scale)) * size_t(width);
    uint32_t* dst = out.data() + y * ow;
    for (size_t x = 0; x < ow; ++x) dst[x] = src[x / size_t(scale)];
  }
  return out;
}

bool exportSprite(SpriteDocument& d, const SpriteExportOptions& o, std::vector<uint8_t>& out) {
  // Cleared first, so a refused export leaves no bytes from an earlier one.
  out.clear();
  int32_t w = 0, h = 0;
  if (!d.exportSize(o, &w, &h) || o.scale < 1 || o.scale > kExportMaxScale) return false;
  // Tested before any pixels are made, in 64 bits because the capped strip width times the scale
  // would overflow 32.
  if (int64_t(w) * o.scale > kExportMaxSide || int64_t(h) * o.scale > kExportMaxSide) return false;
  const std::vector<uint32_t> flat = d.flattened();
  // May be null for a sheet, the one kind that does not use it below.
  const SpriteAnimation* a = exportedAnimation(d, o);
  const int32_t g = d.cellSize();
  if (o.kind == kExportGif) {
    std::vector<std::vector<uint32_t>> frames;
    for (int32_t cell : a->tiles) frames.push_back(scalePixels(cellPixels(d, flat, cell), g, g, o.scale));
    out = writeGif(frames, g * o.scale, g * o.scale, a->fps);
    return !out.empty();
  }
  std::vector<uint32_t> picture;
  if (o.kind == kExportFrame) {
    picture = cellPixels(d, flat, a->tiles[size_t(o.frame)]);
  } else if (o.kind == kExportSheet) {
    picture = flat;
  } else {
    picture = stripPixels(d, flat, *a);
  }
  // The scaled pixels are a temporary that lives until the end of this statement, so the pointer
  // must not be kept beyond the call.
  out = encodePng(scalePixels(picture, w, h, o.scale).data(), w * o.scale, h * o.scale);
  return !out.empty();
}

std::string exportFileName(const std::string& baseName, const SpriteDocument& d, const SpriteExportOptions& o) {
  std::string name = baseName.empty() ? "sprite" : baseName;
  if (o.kind != kExportSheet && o.animation >= 0 && size_t(o.animation) < d.animations.size()) {
    const std::string cleaned = cleanedName(d.animations[size_t(o.animation)].name);
    if (!cleaned.empty()) name += "-" + cleaned;
  }
  if (o.kind == kExportFrame) name += "-" + std::to_string(int64_t(o.frame) + 1);
  if (o.kind == kExportStrip) name += "-strip";
  if (o.scale > 1) name += "@" + std::to_string(o.scale) + "x";
  name += o.kind == kExportGif ? ".gif" : ".png";
  return name;
}

}  // namespace klu::sprite
