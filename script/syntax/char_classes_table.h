// Code-point ranges of the character classes that the str methods test:
// letters, upper- and lower-case letters. Whitespace is the builtins' own
// test; digits are the ASCII digits alone. The ASCII characters' classes
// are also made into a table of bits, read without a search.
#pragma once

#include <array>
#include <cstdint>

#include "script/builtins/builtin_checks.h"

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

template <std::size_t N>
constexpr bool in_ranges(const CodePointRange (&ranges)[N], std::uint32_t cp) {
  for (const CodePointRange& r : ranges)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

// The class bits of the ASCII table.
inline constexpr std::uint8_t kSpaceClass = 1;
inline constexpr std::uint8_t kDigitClass = 2;
inline constexpr std::uint8_t kLetterClass = 4;
inline constexpr std::uint8_t kUpperClass = 8;
inline constexpr std::uint8_t kLowerClass = 16;

constexpr std::array<std::uint8_t, 128> make_ascii_classes() {
  std::array<std::uint8_t, 128> table{};
  for (std::uint32_t c = 0; c < 128; ++c) {
    std::uint8_t bits = 0;
    if (is_space_code_point(c)) bits |= kSpaceClass;
    if (c >= '0' && c <= '9') bits |= kDigitClass;
    if (in_ranges(kLowLetterRanges, c)) bits |= kLetterClass;
    if (in_ranges(kUpperCaseRanges, c)) bits |= kUpperClass;
    if (in_ranges(kLowerCaseRanges, c)) bits |= kLowerClass;
    table[c] = bits;
  }
  return table;
}

inline constexpr std::array<std::uint8_t, 128> kAsciiClasses = make_ascii_classes();

}  // namespace kelto_script
