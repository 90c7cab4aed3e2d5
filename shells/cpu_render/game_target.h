// The game renderer's 8-bit targets and the quads it fills into them: a
// quad's corners in scene pixels with their texture places and colours, and
// its image's pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace klshell {

// A target of 8-bit red, green, blue, alpha.
struct GameTarget {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// A corner of a quad of the scene in scene pixels, with its texture place and colour.
struct GameVertex {
  float x, y, u, v, c[4];
};

// A quad ready to fill: its corners and its image's pixels.
struct GameQuad {
  GameVertex corners[4];
  const uint8_t* pixels;
  int width, height;
};

}  // namespace klshell
