/*
 * Keeps a single cursor and the open shelf's height, so space left on earlier shelves is not used
 * again.
 */
#include "shells/cpu_render/shelf_packer.h"

#include <algorithm>

namespace klshell {

void ShelfPacker::reset() {
  x = 1;
  y = 1;
  rowHeight = 0;
  ++pages;
}

bool ShelfPacker::place(int w, int h, PlacedCell& out) {
  // Whatever passes fits a fresh page: at size 2048 the largest side is 2044.
  if (w < 0 || h < 0 || w + 4 > size || h + 4 > size) return false;
  int cellW = w + 2, cellH = h + 2;
  bool newPage = false;
  if (x + cellW >= size) {
    x = 1;
    y += rowHeight + 1;
    rowHeight = 0;
  }
  if (y + cellH >= size) {
    reset();
    newPage = true;
  }
  out = {x, y, cellW, cellH, newPage};
  x = out.x + w + 3;
  rowHeight = std::max(rowHeight, cellH);
  return true;
}

}  // namespace klshell
