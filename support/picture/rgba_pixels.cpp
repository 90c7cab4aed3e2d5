// The packing of RGBA bytes to and from the 32-bit pixels the core keeps,
// apart from the picture decoders so that a PNG reader does not bring in
// every decoder's library.
#include "support/picture/picture_decoder.h"

namespace klu {

void packRgbaPixels(const uint8_t* rgba, size_t count, uint32_t* out) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = rgba + 4 * i;
    out[i] = p[3] == 0 ? 0 : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  }
}

void unpackRgbaPixels(const uint32_t* pixels, size_t count, uint8_t* rgba) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t v = pixels[i];
    rgba[4 * i] = uint8_t(v >> 24);
    rgba[4 * i + 1] = uint8_t(v >> 16);
    rgba[4 * i + 2] = uint8_t(v >> 8);
    rgba[4 * i + 3] = uint8_t(v);
  }
}

}  // namespace klu
