/*
 * Walks a block of a palette picture, picks out its outline pixels and turns the share that stands
 * clear of the background colour into a percentage.
 */
#include "ui/sprite/colour_measures.h"

#include <cstddef>

namespace klu::art {

namespace {

bool filled(const IndexGrid& g, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= int64_t(g.width) || y >= int64_t(g.height)) return false;
  return g.cells[size_t(y) * g.width + size_t(x)] <= 15;
}

}  // namespace

int outlineContrastPercent(const IndexGrid& grid, int32_t column, int32_t row, int32_t blockWidth,
                           int32_t blockHeight, const uint32_t* palette, uint8_t backgroundIndex) {
  if (blockWidth <= 0 || blockHeight <= 0) return 100;
  uint32_t outline = 0, contrasting = 0;
  for (int32_t r = 0; r < blockHeight; ++r) {
    const int64_t y = int64_t(row) + r;
    for (int32_t k = 0; k < blockWidth; ++k) {
      const int64_t x = int64_t(column) + k;
      if (!filled(grid, x, y)) continue;
      // A filled pixel on the block's border counts even if the picture goes on beyond it; inside,
      // one empty side neighbour is enough and diagonals are ignored.
      const bool edge = k == 0 || k == blockWidth - 1 || r == 0 || r == blockHeight - 1 || !filled(grid, x - 1, y) ||
                        !filled(grid, x + 1, y) || !filled(grid, x, y - 1) || !filled(grid, x, y + 1);
      if (!edge) continue;
      ++outline;
      const uint8_t v = grid.cells[size_t(y) * grid.width + size_t(x)];
      // 2304 is 48 squared, which spares the root.
      if (colourDistanceSquared(palette[v], palette[backgroundIndex]) >= 2304) ++contrasting;
    }
  }
  // Rounded down: 2 of 3 gives 66.
  return outline == 0 ? 100 : int(contrasting * 100 / outline);
}

}  // namespace klu::art
