/*
 * Looks a glyph up by a packed key and, on a miss, draws it with FreeType, asks the packer for a
 * cell, copies the pixels in and stores where they went. Grey and colour glyphs share one
 * premultiplied four-byte layout, so the steps after drawing treat them alike. The map, the packer
 * and the atlas describe the same cells and must start over together: when the packer opens a new
 * page, the map and atlas are replaced before the new cell is written. Entries are measured at the
 * current scale, so a change of scale drops them all.
 */
#include "shells/cpu_render/glyph_cache.h"

#include <algorithm>
#include <cmath>

#include FT_BITMAP_H

namespace klshell {

namespace {

uint64_t glyphKey(const GlyphPlacement& p) {
  // The size counts in 64ths, rounded, so 12.5 gives 800. It sits above the glyph index and below
  // the face's id. The scale is not in the key, which works only because setScale empties the map.
  auto size64 = static_cast<uint64_t>(static_cast<uint32_t>(p.emSize * 64 + 0.5f));
  return (uint64_t{p.face ? p.face->id : 0u} << 48) | (size64 << 16) | p.glyph;
}

// The strike of a bitmap font nearest above the wanted size, else the largest.
int bestStrike(FT_Face face, float pixels) {
  int best = 0;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    float ppem = static_cast<float>(face->available_sizes[i].y_ppem) / 64;
    float bestPpem = static_cast<float>(face->available_sizes[best].y_ppem) / 64;
    bool above = ppem >= pixels, bestAbove = bestPpem >= pixels;
    // With strikes of 20, 40 and 160, a wanted 32 picks 40 and a wanted 200 picks 160.
    if ((above && (!bestAbove || ppem < bestPpem)) || (!above && !bestAbove && ppem > bestPpem)) best = i;
  }
  return best;
}

}  // namespace

GlyphCache::GlyphCache() {
  packer_.size = kAtlasSize;
  reset();
}

void GlyphCache::setAtlasSize(int size) {
  packer_ = ShelfPacker{};
  packer_.size = size;
  reset();
}

void GlyphCache::reset() {
  // Entries handed out by glyph() die here, so no pointer to one may be held across a reset.
  map_.clear();
  atlas_ = std::make_shared<GlyphAtlas>();
  atlas_->size = packer_.size;
  atlas_->rgba = zeroedBuffer<uint8_t>(size_t(packer_.size) * size_t(packer_.size) * 4);
  atlasView_ = atlas_;
}

void GlyphCache::setScale(float scale) {
  if (scale == scale_) return;
  scale_ = scale;
  // reset() leaves the packer alone, so it is restarted here, which also moves generation().
  packer_.reset();
  reset();
}

bool GlyphCache::rasterizeColour(const GlyphPlacement& p, std::vector<uint8_t>* pixels, int* w, int* h, int* left,
                                 int* top) {
  FT_Face face = p.face->ft;
  float want = p.emSize * scale_;
  if (face->num_fixed_sizes > 0) {
    if (FT_Select_Size(face, bestStrike(face, want)) != 0) return false;
  } else if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(want * 64 + 0.5f), 72, 72) != 0) {
    return false;
  }
  if (FT_Load_Glyph(face, p.glyph, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  // False sends rasterize() on to the glyph's outline.
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA) return false;
  float ppem = static_cast<float>(face->size->metrics.y_ppem);
  float f = ppem > 0 ? want / ppem : 1;
  int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
  int ow = std::max(1, static_cast<int>(std::lround(sw * f))), oh = std::max(1, static_cast<int>(std::lround(sh * f)));
  if (sw == 0 || sh == 0) {
    *w = *h = 0;
    return true;
  }
  pixels->assign(size_t(ow) * size_t(oh) * 4, 0);
  // Each output pixel averages the bitmap's pixels under it (premultiplied already).
  for (int oy = 0; oy < oh; ++oy) {
    // With f at 0.25, output row 3 averages bitmap rows 12 to 15; with f at 2 it repeats row 1. At
    // least one row and one column are taken, so n below is never 0.
    int y0 = std::min(sh - 1, static_cast<int>(oy / f)), y1 = std::max(y0 + 1, std::min(sh, static_cast<int>((oy + 1) / f)));
    for (int ox = 0; ox < ow; ++ox) {
      int x0 = std::min(sw - 1, static_cast<int>(ox / f));
      int x1 = std::max(x0 + 1, std::min(sw, static_cast<int>((ox + 1) / f)));
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(sy) * bm.pitch;
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* s = row + sx * 4;  // blue, green, red, alpha
          sum[0] += s[2];
          sum[1] += s[1];
          sum[2] += s[0];
          sum[3] += s[3];
        }
      }
      uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* d = &(*pixels)[(size_t(oy) * ow + ox) * 4];
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  *w = ow;
  *h = oh;
  *left = static_cast<int>(std::lround(face->glyph->bitmap_left * f));
  *top = static_cast<int>(std::lround(-face->glyph->bitmap_top * f));
  return true;
}

bool GlyphCache::rasterize(const GlyphPlacement& p, std::vector<uint8_t>* pixels, int* w, int* h, int* left,
                           int* top, bool* colour) {
  *colour = false;
  *w = *h = 0;
  if (!p.face || !p.face->ft) return true;
  if (p.face->colour && rasterizeColour(p, pixels, w, h, left, top)) {
    *colour = true;
    return true;
  }
  FT_Face face = p.face->ft;
  // rasterizeColour may have left the face at another size, so it is set again. A failure here
  // returns true with no width or height, which glyph() stores as an empty glyph.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(p.emSize * scale_ * 64 + 0.5f), 72, 72) != 0) return true;
  // No hinting, grey anti-aliasing: one bitmap serves every pen position.
  if (FT_Load_Glyph(face, p.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return true;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return true;
  *w = static_cast<int>(bm.width);
  *h = static_cast<int>(bm.rows);
  *left = face->glyph->bitmap_left;
  *top = -face->glyph->bitmap_top;
  pixels->assign(size_t(*w) * size_t(*h) * 4, 0);
  for (int y = 0; y < *h; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    // Coverage goes into all four bytes, which makes premultiplied white: 128 becomes 128, 128,
    // 128, 128.
    for (int x = 0; x < *w; ++x) std::fill_n(&(*pixels)[(size_t(y) * *w + x) * 4], 4, row[x]);
  }
  return true;
}

const GlyphEntry* GlyphCache::glyph(const GlyphPlacement& placement) {
  uint64_t key = glyphKey(placement);
  if (auto it = map_.find(key); it != map_.end()) return &it->second;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0, left = 0, top = 0;
  bool colour = false;
  // Nothing is stored on failure, so the next call for this glyph tries again.
  if (!rasterize(placement, &pixels, &w, &h, &left, &top, &colour)) return nullptr;
  if (w <= 0 || h <= 0) {
    GlyphEntry empty{};
    empty.empty = 1;
    return &map_.emplace(key, empty).first->second;
  }
  PlacedCell cell;
  if (!packer_.place(w, h, cell)) return nullptr;
  if (cell.newPage) reset();  // the old glyphs are gone from the atlas
  const int side = atlas_->size;
  for (int y = 0; y < cell.height; ++y) {
    uint8_t* row = &atlas_->rgba[(size_t(cell.y + y) * side + cell.x) * 4];
    // The bitmap goes in one pixel from the cell's edges, leaving a transparent border all round.
    std::fill_n(row, size_t(cell.width) * 4, 0);
    if (y >= 1 && y <= h) std::copy_n(&pixels[size_t(y - 1) * w * 4], size_t(w) * 4, row + 4);
  }
  GlyphEntry e{};
  // The cell starts one pixel before the bitmap, hence the - 1. At scale 2, a bitmap 10 wide with
  // left 3 has a cell 12 wide, running from 1 to 7 points.
  e.left = static_cast<float>(left - 1) / scale_;
  e.top = static_cast<float>(top - 1) / scale_;
  e.right = e.left + static_cast<float>(cell.width) / scale_;
  e.bottom = e.top + static_cast<float>(cell.height) / scale_;
  e.topOffset = static_cast<float>(top - 1);
  e.u0 = static_cast<float>(cell.x) / side;
  e.v0 = static_cast<float>(cell.y) / side;
  e.u1 = static_cast<float>(cell.x + cell.width) / side;
  e.v1 = static_cast<float>(cell.y + cell.height) / side;
  e.cellX = static_cast<uint16_t>(cell.x);
  e.cellY = static_cast<uint16_t>(cell.y);
  e.cellW = static_cast<uint16_t>(cell.width);
  e.cellH = static_cast<uint16_t>(cell.height);
  e.colour = colour ? 1 : 0;
  return &map_.emplace(key, e).first->second;
}

}  // namespace klshell
