// Code-point ranges of the character classes that the str methods test:
// letters, upper- and lower-case letters. Whitespace is the builtins' own
// test; digits are the ASCII digits alone.
#pragma once

#include <cstdint>

namespace kelto_script {

struct CodePointRange {
  std::uint32_t first;
  std::uint32_t last;  // inclusive
};

// Letters below 0xC0.
inline constexpr CodePointRange kLowLetterRanges[] = {
    {0x41, 0x5A}, {0x61, 0x7A}, {0xAA, 0xAA}, {0xB5, 0xB5}, {0xBA, 0xBA},
};
// From 0xC0 up every code point is a letter except these (and whitespace).
inline constexpr std::uint32_t kLetterFrom = 0xC0;
inline constexpr CodePointRange kNotLetterRanges[] = {
    {0xD7, 0xD7},     {0xF7, 0xF7},     {0x300, 0x36F},
    {0x2000, 0x2BFF}, {0x3000, 0x303F}, {0xFF00, 0xFF0F},
};

inline constexpr CodePointRange kUpperCaseRanges[] = {
    {0x41, 0x5A},
    {0xC0, 0xD6},
    {0xD8, 0xDE},
    {0x178, 0x178},
};
inline constexpr CodePointRange kLowerCaseRanges[] = {
    {0x61, 0x7A},
    {0xDF, 0xF6},
    {0xF8, 0xFF},
};

}  // namespace kelto_script
