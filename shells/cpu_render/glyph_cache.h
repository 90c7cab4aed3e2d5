// Turns a shaped glyph (face, em size, glyph index) into a bitmap cell of
// one shared atlas and remembers where: grayscale coverage from FreeType's
// outlines, colour glyphs (emoji) as premultiplied colours scaled from the
// font's bitmaps. When the atlas is full it starts over whole; layers built
// against the old atlas keep it alive until they are converted again.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "shells/cpu_render/shelf_packer.h"
#include "shells/cpu_render/zeroed_buffer.h"
#include "shells/text/text_system.h"

namespace klshell {

constexpr int kAtlasSize = 2048;

// Premultiplied red, green, blue, alpha bytes, rows top to bottom.
struct GlyphAtlas {
  int size = kAtlasSize;
  ZeroedBuffer<uint8_t> rgba;  // mostly never drawn into
};

struct GlyphEntry {
  float left, top, right, bottom;  // points, from the pen on the baseline
  float topOffset;                 // whole pixels from the baseline to the cell's top row
  float u0, v0, u1, v1;            // the cell in the atlas, 0..1
  uint16_t cellX, cellY, cellW, cellH;
  uint8_t colour;  // 1: premultiplied colours; 0: white coverage
  uint8_t empty;   // 1: nothing to draw (a space)
};

class GlyphCache {
 public:
  GlyphCache();
  // Null when the glyph is too large for the atlas, or its pixels could not be read.
  const GlyphEntry* glyph(const GlyphPlacement& placement);
  void setScale(float scale);
  float scale() const { return scale_; }
  // Starts a fresh atlas and empties the map; the packer is left as it is.
  void reset();
  // Moves each time the atlas starts over.
  int32_t generation() const { return packer_.pages; }
  const std::shared_ptr<const GlyphAtlas>& atlas() const { return atlasView_; }
  size_t size() const { return map_.size(); }
  // The atlas side in pixels (2048; smaller only for tests that fill it).
  void setAtlasSize(int size);

 private:
  bool rasterize(const GlyphPlacement& p, std::vector<uint8_t>* pixels, int* w, int* h, int* left, int* top,
                 bool* colour);
  bool rasterizeColour(const GlyphPlacement& p, std::vector<uint8_t>* pixels, int* w, int* h, int* left, int* top);

  float scale_ = 1.0f;
  ShelfPacker packer_;
  std::shared_ptr<GlyphAtlas> atlas_;
  std::shared_ptr<const GlyphAtlas> atlasView_;
  std::unordered_map<uint64_t, GlyphEntry> map_;
};

}  // namespace klshell
