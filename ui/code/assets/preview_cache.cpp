// The code view's preview pictures: the cache with its look-up, the five
// builders (checkerboard, a cut of a picture, an animation's current frame,
// a text in a bitmap font, a tilemap's miniature) and the image slot.
#include "ui/code/assets/preview_cache.h"

#include <algorithm>
#include <cmath>

#include "project/app_settings/app_settings.h"
#include "project/font/font_document.h"
#include "project/session/default_font.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/json/json_scanner.h"
#include "support/picture/klu_image.h"
#include "support/picture/picture_decoder.h"
#include "support/tilemap_file.h"
#include "ui/canvas/canvas_view.h"
#include "ui/code/code_view.h"
#include "ui/theme/theme_colours.h"

namespace klu::code {

// The tag starts the hash, so that two builders given the same path and numbers still get
// different keys.
PreviewKey::PreviewKey(const char* tag) : hash(kFnv1aOffsetBasis) { text(tag); }

// The extra multiplication stands for a terminating zero byte and marks where a text ends. Without
// it, "ab" then "c" would hash like "a" then "bc".
PreviewKey& PreviewKey::text(std::string_view t) {
  for (char c : t) hash = (hash ^ static_cast<unsigned char>(c)) * kFnv1aPrime;
  hash = hash * kFnv1aPrime;  // the NUL
  return *this;
}

// Takes four bytes, lowest first, whatever the value, so the result does not depend on the
// machine's byte order and neighbouring numbers cannot run together.
PreviewKey& PreviewKey::number(uint32_t value) {
  for (int i = 0; i < 4; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * kFnv1aPrime;
  return *this;
}

namespace {

// Colours keep their alpha in the lowest byte, so the upper 24 bits pass through unchanged.
uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | (alpha & 0xFF); }

}  // namespace

// Looks the key up and runs the builder only on a miss. The id returned is the entry's index plus
// kPreviewFirstId, so it holds only until the cache is next cleared. Entries are told apart by the
// hash alone, so whatever changes a picture's look must go into its key, unless a catalogue
// rebuild accompanies the change.
unsigned CodeView::cachedPicture(uint64_t key, int* width, int* height, const PictureBuilder& build) {
  if (width) *width = 0;
  if (height) *height = 0;
  auto answer = [&](size_t index) -> unsigned {
    const PreviewCacheEntry& e = previewCache[index];
    // A width of 0 marks a remembered failure: the id is 0 and the sizes stay at the zeros set
    // above.
    if (e.width < 1) return 0;
    if (width) *width = e.width;
    if (height) *height = e.height;
    return kPreviewFirstId + unsigned(index);
  };
  if (previewCacheGeneration == assetCatalogue.builds) {
    for (size_t i = 0; i < previewCache.size(); ++i)
      if (previewCache[i].key == key) return answer(i);
    // A full cache is emptied whole. Erasing a single entry would shift the indices behind it, and
    // with them the ids already given out.
    if (previewCache.size() >= kPreviewCacheSize) previewCache.clear();
  } else {
    previewCache.clear();
    previewCacheGeneration = assetCatalogue.builds;
  }
  PreviewCacheEntry entry;
  entry.key = key;
  // The same index, and so the same id, can come to hold another picture after a clear. The fresh
  // serial, which texture passes on, tells the two apart.
  entry.serial = uint32_t(++imageSerial);
  build(entry);
  // A builder reports failure by leaving the size at zero; a pixel count that does not fit the
  // size is treated the same way.
  if (entry.width < 1 || entry.height < 1 || entry.pixels.size() != size_t(entry.width) * size_t(entry.height)) {
    // A failed build is remembered until the assets change.
    entry.width = entry.height = 0;
    entry.pixels.clear();
  } else {
    entry.rgba.resize(entry.pixels.size() * 4);
    unpackRgbaPixels(entry.pixels.data(), entry.pixels.size(), entry.rgba.data());
  }
  previewCache.push_back(std::move(entry));
  return answer(previewCache.size() - 1);
}

// One pixel stands for a square of 4 by 4, and the caller stretches the picture over its area: a
// width of 18 gives ceil(4.5) = 5 columns. Both colours are in the key, so a change of theme
// builds a new picture.
unsigned CodeView::checkerImage(float w, float h) {
  uint32_t first = 0, second = 0;
  canvasBackdropColours(this->theme, &first, &second);
  const int columns = std::max(1, int(std::ceil(w * 0.25f))), rows = std::max(1, int(std::ceil(h * 0.25f)));
  PreviewKey key("checker");
  key.number(uint32_t(columns)).number(uint32_t(rows)).number(first).number(second);
  return cachedPicture(key.hash, nullptr, nullptr, [&](PreviewCacheEntry& e) {
    e.width = columns;
    e.height = rows;
    e.pixels.resize(size_t(columns) * size_t(rows));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) e.pixels[size_t(y) * size_t(columns) + size_t(x)] = (x + y) % 2 ? second : first;
  });
}

// The cut is clipped to the picture, so the result can be smaller than asked: x = 32 and w = 16 in
// a picture 40 wide give 8 columns. A cut wholly outside counts as a failed build.
unsigned CodeView::tileImage(const AssetCatalogue::Entry& picture, int x, int y, int w, int h) {
  PreviewKey key("tile");
  key.text(picture.path).number(uint32_t(x)).number(uint32_t(y)).number(uint32_t(w)).number(uint32_t(h));
  return cachedPicture(key.hash, nullptr, nullptr, [&](PreviewCacheEntry& e) {
    const AssetCatalogue::Image* image = assetCatalogue.image(&picture);
    if (!image || !image->pixels) return;
    const int W = image->width, H = image->height;
    // The sums are made in 64 bits so that a large x or y cannot overflow before the clamp.
    const int64_t right64 = std::clamp<int64_t>(int64_t(x) + w, 0, W), bottom64 = std::clamp<int64_t>(int64_t(y) + h, 0, H);
    const int left = std::clamp(x, 0, W), top = std::clamp(y, 0, H);
    const int right = int(right64), bottom = int(bottom64);
    if (left >= right || top >= bottom || image->pixels->size() < size_t(W) * size_t(H)) return;
    e.width = right - left;
    e.height = bottom - top;
    e.pixels.resize(size_t(e.width) * size_t(e.height));
    for (int row = 0; row < e.height; ++row)
      std::copy_n(image->pixels->data() + size_t(top + row) * size_t(W) + size_t(left), size_t(e.width),
                  e.pixels.data() + size_t(row) * size_t(e.width));
  });
}

// Reports the size of a grid cell even when tileImage then returns 0, so a caller must check the
// id as well as the size. Each frame is cached as an ordinary tile, which lets animations and
// repeats share pictures.
unsigned CodeView::animationFrameImage(const AssetCatalogue::Entry& picture, const std::string& animation, double time,
                                       int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  const AssetCatalogue::Animation* found = nullptr;
  for (const AssetCatalogue::Animation& a : picture.animations)
    if (a.name == animation) {
      found = &a;
      break;
    }
  if (!found || found->frames.empty()) return 0;
  const int g = picture.gridSize;
  // A picture narrower than one cell would give 0 columns, and the division and remainder below
  // need at least 1.
  if (g <= 0 || picture.width < g) return 0;
  size_t frame = 0;
  if (found->frames.size() > 1 && found->fps > 0 && !settings::reduceMotion()) {
    // With 10 fps, 4 frames and a time of 1.37 seconds, the step is floor(13.7) = 13 and the frame
    // 13 mod 4 = 1. The remainder is taken as a double, so that even a huge step is small before
    // the cast.
    const double step = std::floor(double(found->fps) * time);
    frame = std::isfinite(step) && step >= 0 ? size_t(std::fmod(step, double(found->frames.size()))) : 0;
    animatedPreview = true;
  }
  const int cell = found->frames[frame];
  const int columns = picture.width / g;
  if (width) *width = g;
  if (height) *height = g;
  // Cells count row by row from the top left: in a picture 3 cells wide, cell 7 lies in column 1
  // of row 2, both counted from 0.
  return tileImage(picture, g * (cell % columns), g * (cell / columns), g, g);
}

unsigned CodeView::textImage(const AssetCatalogue::Entry& font, const std::string& text, int* width, int* height) {
  uint32_t colour = sampleColour;
  // A sample colour of 0 means none is set, and the theme's text colour is used fully opaque. The
  // colour finally chosen is in the key.
  if (colour == 0) colour = withAlpha(this->theme[kText], 0xFF);
  PreviewKey key("text");
  key.text(font.name).text(text).number(colour);
  return cachedPicture(key.hash, width, height, [&](PreviewCacheEntry& e) {
    const char* json = nullptr;
    const uint8_t* png = nullptr;
    size_t jsonSize = 0, pngSize = 0;
    if (font.builtIn) {
      int j = 0, p = 0;
      game::defaultFontFiles(&json, &j, &png, &p);
      jsonSize = size_t(std::max(j, 0));
      pngSize = size_t(std::max(p, 0));
    } else {
      if (!session) return;
      // The atlas lies beside the description: the five characters of ".json" are replaced, so
      // "big.font.json" leads to "big.font.png".
      const std::string atlas =
          font.path.size() > 4 ? font.path.substr(0, font.path.size() - 5) + ".png" : font.path + ".png";
      const std::vector<uint8_t>* jsonBytes = session->fileBytes(font.path);
      const std::vector<uint8_t>* pngBytes = session->fileBytes(atlas);
      if (!jsonBytes || !pngBytes) return;
      json = reinterpret_cast<const char*>(jsonBytes->data());
      jsonSize = jsonBytes->size();
      png = pngBytes->data();
      pngSize = pngBytes->size();
    }
    font::FontDocument document;
    if (!document.load(json, jsonSize, png, pngSize, nullptr, 0, "") || !document.atlas || document.imageWidth <= 0)
      return;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    document.layoutText(text.c_str(), pixels, &w, &h);
    if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h)) return;
    e.width = w;
    e.height = h;
    e.pixels.resize(size_t(w) * size_t(h));
    const uint32_t alpha = colour & 0xFF;
    // Only the low byte of the laid-out pixel is used, as coverage, and it is multiplied by the
    // colour's alpha. Adding 127 rounds the division: 128 with 128 gives 16511 / 255 = 64.
    for (size_t i = 0; i < e.pixels.size(); ++i) e.pixels[i] = withAlpha(colour, ((pixels[i] & 0xFF) * alpha + 127) / 255);
  });
}

unsigned CodeView::mapImage(const AssetCatalogue::Entry& tilemap, int* width, int* height) {
  const AssetCatalogue::Entry* tileset = assetCatalogue.find(AssetCatalogue::kSprite, tilemap.tileset);
  PreviewKey key("map");
  // A missing tileset adds an empty text to the key, so the plain miniature and the one drawn with
  // tiles are kept apart.
  key.text(tilemap.path).text(tileset ? tileset->path : std::string());
  return cachedPicture(key.hash, width, height, [&](PreviewCacheEntry& e) {
    const AssetCatalogue::Image* image = tileset ? assetCatalogue.image(tileset) : nullptr;
    const int cw = tilemap.cellWidth, ch = tilemap.cellHeight, columns = tilemap.columns, rows = tilemap.rows;
    if (!session || cw < 1 || ch < 1 || columns < 1 || rows < 1) return;
    const std::vector<uint8_t>* bytes = session->fileBytes(tilemap.path);
    if (!bytes) return;
    JsonScanner scanner;
    scanner.pos = reinterpret_cast<const char*>(bytes->data());
    scanner.end = scanner.pos + bytes->size();
    const tilemap::TilemapFile map = tilemap::parseTilemapFile(scanner);
    const int64_t fullWidth = int64_t(cw) * columns, fullHeight = int64_t(ch) * rows;
    // Takes every step-th pixel so that neither side exceeds 1024. A map 3000 wide gives (3000 +
    // 1023) / 1024 = 3 and a miniature of 1000, while one of 1024 keeps step 1.
    const int step = int(std::max<int64_t>(1, (std::max(fullWidth, fullHeight) + 1023) / 1024));
    // A very thin map could shrink to 0 on its short side, which cachedPicture would take for a
    // failure, so at least 1 pixel remains.
    const int W = int(std::max<int64_t>(1, fullWidth / step)), H = int(std::max<int64_t>(1, fullHeight / step));
    e.width = W;
    e.height = H;
    e.pixels.assign(size_t(W) * size_t(H), 0);
    const bool tiles = image && image->pixels && !image->pixels->empty();
    const uint32_t plain = withAlpha(this->theme[kTextSecondary], 0xFF);
    for (const tilemap::TilemapFileCell& cell : map.cells) {
      // The file may hold cells beyond the size the catalogue states; they are left out, since the
      // pixel array is made for that size.
      if (cell.row < 0 || cell.row >= rows || cell.column < 0 || cell.column >= columns) continue;
      for (int cy = 0; cy < ch; cy += step)
        for (int cx = 0; cx < cw; cx += step) {
          const int64_t tx = (int64_t(cx) + int64_t(cw) * cell.column) / step;
          const int64_t ty = (int64_t(cy) + int64_t(ch) * cell.row) / step;
          // Rounding down can leave a last sample without a pixel: 3001 wide at step 3 gives W =
          // 1000, yet pixel 3000 falls on 1000.
          if (tx >= W || ty >= H) continue;
          uint32_t value = plain;
          if (tiles) {
            const int64_t sx = cx + int64_t(cw) * cell.tileColumn, sy = cy + int64_t(ch) * cell.tileRow;
            // A tile outside the tileset's image becomes transparent. Pixels are replaced, not
            // blended, so where cells overlap the later one wins.
            value = sx >= 0 && sy >= 0 && sx < image->width && sy < image->height
                        ? (*image->pixels)[size_t(sy) * size_t(image->width) + size_t(sx)]
                        : 0;
          }
          e.pixels[size_t(ty) * size_t(W) + size_t(tx)] = value;
        }
    }
  });
}

// Asset cards are asked first, then the previews. The result points to one shared record that the
// next preview look-up overwrites, and its pixels belong to the cache entry, so it must be used
// before either changes.
const KLUImage* CodeView::texture(unsigned id) {
  if (const KLUImage* card = assetCardImage(id)) return card;
  if (id < kPreviewFirstId || id - kPreviewFirstId >= previewCache.size()) return nullptr;
  const PreviewCacheEntry& e = previewCache[id - kPreviewFirstId];
  if (e.width <= 0) return nullptr;
  textureRecord = KLUImage{int32_t(id), int32_t(e.serial), e.width, e.height, e.rgba.data()};
  return &textureRecord;
}

}  // namespace klu::code
