// What the colour and tile pickers' cards share: the keyboard hint at their
// foot and the fading of a theme colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace klu::code {

inline constexpr const char* kHint = "\xE2\x86\xA9 Use \xC2\xB7 Esc Cancel";

// The colour with its alpha scaled by `factor`, capped at opaque.
inline uint32_t withAlpha(uint32_t colour, float factor) {
  const float a = std::min(255.0f, std::round(float(colour & 0xFF) * factor));
  return (colour & 0xFFFFFF00u) | uint32_t(a);
}

}  // namespace klu::code
