/*
 * Searches a captured picture for a tile drawn at a whole-number scale. Each scale is tried from 1
 * to 8 at every position where the enlarged tile fits, and the smallest match is returned, or 0
 * for none. One captured pixel is compared for each fully opaque tile pixel.
 */
#include "shells/desktop/selftest/packs/tile_in_picture.h"

#include <cstddef>

namespace klshell {
namespace {

constexpr int kLargestScale = 8;

// Reorders B, G, R bytes into 0xRRGGBB, the form `source >> 8` has: 30 20 10 in hex gives
// 0x102030.
uint32_t captureRgb(const std::vector<uint8_t>& bgra, int width, int x, int y) {
  const uint8_t* p = &bgra[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool tileAt(const std::vector<uint8_t>& bgra, int width, const TileSource& tile, int left, int top, int scale,
            int* opaque) {
  *opaque = 0;
  for (int ty = 0; ty < tile.size; ++ty)
    for (int tx = 0; tx < tile.size; ++tx) {
      const uint32_t source = tile.rgba[std::size_t(tile.y + ty) * std::size_t(tile.width) + std::size_t(tile.x + tx)];
      // Only the tile's own colours: what shows through its clear pixels is the game's.
      if ((source & 0xFF) != 0xFF) continue;
      ++*opaque;
      // Samples the middle of each enlarged pixel: at scale 3, tx 2 reads left + 7.
      if (captureRgb(bgra, width, left + tx * scale + scale / 2, top + ty * scale + scale / 2) != source >> 8)
        return false;
    }
  return true;
}

}  // namespace

int findTile(const std::vector<uint8_t>& bgra, int width, int height, const TileSource& tile) {
  if (tile.rgba == nullptr || width <= 0 || height <= 0 || bgra.size() < std::size_t(width) * std::size_t(height) * 4) return 0;
  for (int scale = 1; scale <= kLargestScale; ++scale) {
    const int side = tile.size * scale;
    for (int top = 0; top + side <= height; ++top)
      for (int left = 0; left + side <= width; ++left) {
        int opaque = 0;
        // A tile with no colour of its own would be found anywhere.
        if (tileAt(bgra, width, tile, left, top, scale, &opaque) && opaque > 0) return scale;
      }
  }
  return 0;
}

}  // namespace klshell
