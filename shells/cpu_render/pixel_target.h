// The float targets both renderers draw into, apart from the UI renderer's
// text machinery so the game renderer builds without it.
#pragma once

namespace klshell {

// A target's pixels as the renderers write them: red, green, blue, alpha floats, premultiplied.
struct PixelTarget {
  float* rgba;
  int width, height;
};

struct PixelRect {
  int left, top, right, bottom;
};

}  // namespace klshell
