// The UI's 32 font styles (weight, desktop and touch size, family, slant)
// and the table that maps the family names the styles are written against
// to the Noto families this system ships with.
#pragma once

#include <cstdint>

namespace klshell {

enum class StyleFamily : uint8_t { kUi, kCode };

struct TextStyle {
  int weight;
  float desktopSize, touchSize;
  StyleFamily family;
  bool italic;
};

constexpr int kTextStyleCount = 32;

// Styles 11 to 31 use the row of style 0; so does any style past 31.
const TextStyle& textStyle(unsigned style);

// The Noto family that stands for a named family, or the name itself when the table has none.
const char* notoFamilyFor(const char* family);

}  // namespace klshell
