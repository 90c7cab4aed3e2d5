// The pictures things are drawn with: a frame cut from one of the project's
// images, decoded once per palette rebuild, with two faded copies so that
// drawing does no per-pixel work.
#include <cmath>
#include <cstdlib>

#include "project/assets/asset_kinds.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "support/sprite_metadata.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// Finds, cuts and keeps the pictures of things. TilemapView::picture turns a reference into an
// index into pictures, loading the image the first time and remembering failures as well, so a
// missing file isn't tried again at each drawing. The frame comes from the reference, the kind or
// the sprite's metadata, and its size from the metadata or the map's cells. Callers get an index
// in any case and must check loaded before using the pixels; loadedPicture does that for them.
uint32_t fadedAlpha(uint32_t pixel, double factor) {
  const uint32_t a = uint32_t(std::floor(double(pixel & 0xFF) * factor + 0.5));
  return (pixel & 0xFFFFFF00u) | (a & 0xFF);
}

// The frame number after byte 0x02: a sign and digits, 0 without digits.
int32_t frameNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t v = 0;
  // Holding the value at 1 << 30 in each round keeps a long row of digits from overflowing.
  // Reading stops at the first other character, so "12x" gives 12.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (text[i] - '0'), 1 << 30);
  return int32_t(negative ? -v : v);
}

}  // namespace

uint32_t TilemapView::picture(const std::string& reference) {
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].reference == reference) return uint32_t(i);
  }
  ThingPicture p;
  p.reference = reference;
  std::string image;
  // -1 means that no frame was named, which lets the metadata choose one further down.
  int32_t frame = -1;
  // Three forms are accepted: byte 0x01, an image name and optionally byte 0x02 with a frame; the
  // name of a kind; or a plain image name. In the first, "tree" followed by 0x02 and "3" gives the
  // image tree and frame 3.
  if (!reference.empty() && reference[0] == '\x01') {
    const size_t mark = reference.find('\x02', 1);
    image = reference.substr(1, mark == std::string::npos ? std::string::npos : mark - 1);
    frame = mark == std::string::npos ? 0 : frameNumber(reference.substr(mark + 1));
  } else if (const ThingKind* k = document.findKind(reference)) {
    image = k->sprite;
    frame = k->frame;
  } else {
    image = reference;
  }
  const std::vector<uint8_t>* bytes = session && !image.empty() ? session->fileBytes(image + ".png") : nullptr;
  std::shared_ptr<std::vector<uint32_t>> decoded;
  int w = 0, h = 0;
  if (!bytes || bytes->empty() || !decodePng(bytes->data(), int(bytes->size()), decoded, &w, &h) || !decoded ||
      w < 1 || h < 1 || decoded->size() < size_t(w) * size_t(h)) {
    // The entry is stored with loaded unset, and the search at the top finds it next time.
    pictures.push_back(std::move(p));
    return uint32_t(pictures.size() - 1);
  }
  int32_t wanted = frame < 0 ? 0 : frame;
  int32_t fw = 0, fh = 0;
  int32_t grid = 0;
  // session needs no check here: without it bytes would be null and the method would have
  // returned.
  if (const std::vector<uint8_t>* meta = session->fileBytes(image + ".meta.json")) {
    const char* text = reinterpret_cast<const char*>(meta->data());
    const sprite::SpriteMeta m = sprite::parseSpriteMeta(JsonScanner{text, text + meta->size()});
    grid = m.gridSize;
    if (grid == 0 && !m.animations.empty()) grid = 8;
    if (frame < 0 && !m.animations.empty() && !m.animations.front().tiles.empty()) {
      wanted = m.animations.front().tiles.front();
    }
    if (grid > 0) fw = fh = grid;
  }
  if (grid <= 0) {
    const int32_t cw = document.cellWidth, ch = document.cellHeight;
    // Without a grid, the image is taken as a sheet of cells only if it is larger than a cell and
    // divides evenly. With cells of 16 × 16, 64 × 32 gives 8 frames, while 60 × 32 stays one
    // picture.
    if (cw >= 1 && ch >= 1 && (w > cw || h > ch) && w % cw == 0 && h % ch == 0) {
      fw = cw;
      fh = ch;
    }
  }
  int32_t left = 0, top = 0;
  if (fw < 1 || fh < 1 || (w <= fw && h <= fh)) {
    p.width = w;
    p.height = h;
    p.frames = 1;
  } else {
    const int32_t columns = std::max(1, w / fw), rows = std::max(1, h / fh);
    p.frames = columns * rows;
    // The unsigned comparison also catches negative numbers. With 4 columns of 16 pixels, frame 6
    // starts at left 32 and top 16; frame 9 of 8 falls back to 0.
    if (uint32_t(wanted) >= uint32_t(p.frames)) wanted = 0;
    left = (wanted % columns) * fw;
    top = (wanted / columns) * fh;
    p.width = std::min(fw, w);
    p.height = std::min(fh, h);
  }
  // A frame of a grid wider than the image still stays within it.
  p.width = std::min(p.width, w - left);
  p.height = std::min(p.height, h - top);
  const size_t count = size_t(p.width) * size_t(p.height);
  p.pixels.resize(count);
  p.faded40.resize(count);
  p.faded60.resize(count);
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) {
      const uint32_t px = (*decoded)[size_t(top + y) * size_t(w) + size_t(left + x)];
      const size_t at = size_t(y) * size_t(p.width) + size_t(x);
      p.pixels[at] = px;
      p.faded40[at] = fadedAlpha(px, 0.4);
      p.faded60[at] = fadedAlpha(px, 0.6);
    }
  }
  p.loaded = true;
  pictures.push_back(std::move(p));
  return uint32_t(pictures.size() - 1);
}

// Returns null for a picture that couldn't be loaded. Use the pointer before asking for another
// picture, as picture() may append to the list it points into.
const ThingPicture* TilemapView::loadedPicture(const std::string& reference) {
  const ThingPicture& p = pictures[picture(reference)];
  return p.loaded && p.width > 0 && p.height > 0 ? &p : nullptr;
}

}  // namespace klu::tilemap
