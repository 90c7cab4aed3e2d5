// How the game renderer turns its float colours into the 8-bit channels of
// its targets, rounding as a display target stores them, and its float
// positions into whole texels.
#pragma once

#include <cstdint>

namespace klshell {

// A value that is no number becomes 0.
inline float saturate(float v) { return v > 0 ? (v > 1 ? 1 : v) : 0; }

// An 8-bit channel's value, rounded to nearest as a display target stores it.
inline uint8_t unorm(float v) { return static_cast<uint8_t>(saturate(v) * 255 + 0.5f); }

// Beyond the whole numbers a value saturates, and one that is no number is 0,
// as WebAssembly's conversion gives them.
inline int floorToInt(float v) {
  constexpr float kWhole = 2147483648.0f;
  if (!(v > -kWhole && v < kWhole)) return v > 0 ? INT32_MAX : v < 0 ? INT32_MIN : 0;
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// An opaque pixel's channels are rounded half up to whole 255ths: the
// 8-bit value, which is what storing n / 255 over any pixel gives.
inline uint8_t roundOpaque(float v) {
  if (!(v > 0)) return 0;  // a value that is no number too
  if (v >= 1) return 255;
  float n = static_cast<float>(static_cast<int>(v * 255));  // the floor: v * 255 is above 0
  if (v * 256 - (n + 0.5f) >= v) n += 1;
  return static_cast<uint8_t>(n);
}

}  // namespace klshell
