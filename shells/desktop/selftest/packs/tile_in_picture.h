// Whether a game's captured picture shows a tile of a pack's picture: the
// tile's opaque pixels, drawn at a whole-number scale, found somewhere in it.
#pragma once

#include <cstdint>
#include <vector>

namespace klshell {

struct TileSource {
  const uint32_t* rgba = nullptr;  // the pack's picture, 0xRRGGBBAA
  int width = 0;
  int x = 0, y = 0, size = 16;  // the tile in it
};

// `bgra` is the capture (blue, green, red, alpha bytes); the scale at which the tile was found, 0 when nowhere.
int findTile(const std::vector<uint8_t>& bgra, int width, int height, const TileSource& tile);

}  // namespace klshell
