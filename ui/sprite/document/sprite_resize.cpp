// Resizing the picture: the canvas around an anchor or nearest-neighbour
// scaling, with the grid and the animation frames following the pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

namespace {

// Rounds towards negative infinity, where plain integer division rounds towards zero. A frame
// pushed off the left edge, say to -5 with a cell of 4, gets column -2 and is dropped; a value
// such as -1 would otherwise count as column 0 and be kept.
int32_t floorDiv(int32_t a, int32_t b) { return int32_t(std::floor(double(a) / double(b))); }

// Where the old picture's top-left corner lands along one side.
int32_t anchorOffset(int32_t place, int32_t oldSide, int32_t newSide) {
  // 0 keeps the near edge, 1 centres and 2 keeps the far edge. Growing a side from 10 to 15 gives
  // 0, 2 or 5; shrinking from 15 to 10 gives 0, -2 or -5, and negative offsets cut pixels away.
  if (place == 0) return 0;
  if (place == 1) return (newSide - oldSide) / 2;
  return newSide - oldSide;
}

}  // namespace

bool SpriteDocument::resize(int32_t w, int32_t h, uint8_t mode, uint8_t anchor) {
  if (mode > 1 || w < 1 || w > 1024 || h < 1 || h > 1024 || anchor > 8) return false;
  if (w == width && h == height) return false;
  // Floating pixels are stamped while the layers still have the old size, as a change of their
  // own.
  dropFloating();
  const int32_t oldW = width, oldH = height;
  const int32_t O = std::max(gridSize, 1);
  int32_t V = O, dx = 0, dy = 0;
  if (mode == 1) {
    const int64_t sx = int64_t(w) * O, sy = int64_t(h) * O;
    // The grid scales only when both sides give the same whole cell size. A 64 × 32 picture with a
    // grid of 16 gets 32 at 128 × 64, but keeps 16 at 96 × 32, where the sides would give 24 and
    // 16.
    if (oldW > 0 && oldH > 0 && sx % oldW == 0 && sy % oldH == 0 && sx / oldW == sy / oldH && sx / oldW > 0)
      V = int32_t(sx / oldW);
  } else {
    // Anchors count row by row from the top left: 5 is column 2, row 1, the middle of the right
    // edge.
    dx = anchorOffset(anchor % 3, oldW, w);
    dy = anchorOffset(anchor / 3, oldH, h);
  }
  beginChange();
  history.layersTouched = true;
  for (SpriteLayer& l : layers) {
    SharedPixels out = makePixels(w, h, 0);
    const std::vector<uint32_t>& src = *l.pixels;
    std::vector<uint32_t>& dst = *out;
    if (mode == 1) {
      for (int32_t y = 0; y < h; ++y) {
        // Rounding down keeps the source row below oldH: 4 rows stretched to 8 read rows 0, 0, 1,
        // 1, 2, 2, 3, 3.
        const int64_t sy = int64_t(y) * oldH / h;
        for (int32_t x = 0; x < w; ++x)
          dst[size_t(y) * size_t(w) + size_t(x)] = src[size_t(sy) * size_t(oldW) + size_t(int64_t(x) * oldW / w)];
      }
    } else {
      for (int32_t y = 0; y < oldH; ++y) {
        const int32_t ty = y + dy;
        if (ty < 0 || ty >= h) continue;
        for (int32_t x = 0; x < oldW; ++x) {
          const int32_t tx = x + dx;
          if (tx >= 0 && tx < w) dst[size_t(ty) * size_t(w) + size_t(tx)] = src[size_t(y) * size_t(oldW) + size_t(x)];
        }
      }
    }
    l.pixels = std::move(out);
    ++l.version;
  }
  width = w;
  height = h;
  composite.assign(size_t(w) * size_t(h), 0);
  dirty = {};
  markAllDirty();
  selection = {};
  bool meta = false;
  if (V != O) {
    SpriteEdit e;
    e.kind = kEditSetting;
    e.setting = kSettingGridSize;
    e.oldText = std::to_string(gridSize);
    e.newText = std::to_string(V);
    applyMetaEdit(e);
    history.pendingEdits.push_back(std::move(e));
    meta = true;
  }
  // Read again after the edit above, so the new column count uses the grid now in force.
  const int32_t G = std::max(gridSize, 1);
  const int32_t oldColumns = std::max(oldW / O, 1);
  const int32_t columns = std::max(w / G, 1), rows = std::max(h / G, 1);
  // Collected first, so that no edit is applied while the loop is still walking the animations.
  std::vector<SpriteEdit> moves;
  for (const SpriteAnimation& a : animations) {
    SpriteEdit e = animationEdit(a);
    std::vector<int32_t>& tiles = e.animationAfter.tiles;
    tiles.clear();
    for (int32_t f : a.tiles) {
      int32_t x = (f % oldColumns) * O, y = (f / oldColumns) * O;
      if (mode == 1) {
        x = int32_t(int64_t(x) * w / oldW);
        y = int32_t(int64_t(y) * h / oldH);
      } else {
        x += dx;
        y += dy;
      }
      // Half a cell is added to pick the nearest cell. With 4 columns of 16, frame 5 starts at
      // (16, 16); doubling the picture moves it to (32, 32) with cells of 32, which is column 1,
      // row 1, so frame 5 again.
      const int32_t column = floorDiv(x + V / 2, V), row = floorDiv(y + V / 2, V);
      if (column >= 0 && column < columns && row >= 0 && row < rows) tiles.push_back(row * columns + column);
    }
    if (tiles != a.tiles) moves.push_back(std::move(e));
  }
  for (SpriteEdit& e : moves) {
    applyMetaEdit(e);
    history.pendingEdits.push_back(std::move(e));
    meta = true;
  }
  if (meta) ++metaGeneration;
  settleAnimationSelection();
  endChange();
  return true;
}

}  // namespace klu::sprite
