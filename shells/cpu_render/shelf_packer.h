// Places glyph cells in a square atlas on shelves from the top, left to
// right, each cell with a one-pixel border and one pixel between cells;
// when a cell fits nowhere the atlas starts over on a new page.
#pragma once

#include <cstdint>

namespace klshell {

struct PlacedCell {
  int32_t x, y, width, height;
  bool newPage;
};

struct ShelfPacker {
  int32_t size = 2048;
  int32_t x = 1;
  int32_t y = 1;
  int32_t rowHeight = 0;
  int32_t pages = 0;  // times the atlas started over

  void reset();
  // A cell for a glyph of w x h pixels; false when it can never fit.
  bool place(int w, int h, PlacedCell& out);
};

}  // namespace klshell
