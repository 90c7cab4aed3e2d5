// The case mappings of the str methods: Latin-1 letters and the pair
// 0xFF / 0x178. Every code point outside these ranges maps to itself. The
// ASCII characters' mappings are also tables, read without a search.
#pragma once

#include <array>
#include <cstdint>

namespace kelto_script {

struct CaseMapRange {
  std::uint32_t first;
  std::uint32_t last;  // inclusive
  std::int32_t delta;  // added to map
};

inline constexpr CaseMapRange kToUpperRanges[] = {
    {0x61, 0x7A, -0x20},
    {0xE0, 0xF6, -0x20},
    {0xF8, 0xFE, -0x20},
    {0xFF, 0xFF, 0x178 - 0xFF},
};
inline constexpr CaseMapRange kToLowerRanges[] = {
    {0x41, 0x5A, 0x20},
    {0xC0, 0xD6, 0x20},
    {0xD8, 0xDE, 0x20},
    {0x178, 0x178, 0xFF - 0x178},
};

template <std::size_t N>
constexpr std::uint32_t map_in_ranges(const CaseMapRange (&ranges)[N], std::uint32_t cp) {
  for (const CaseMapRange& r : ranges)
    if (cp >= r.first && cp <= r.last)
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(cp) + r.delta);
  return cp;
}

// The mappings of the ASCII characters as tables; they stay ASCII.
template <std::size_t N>
constexpr std::array<char, 128> make_ascii_map(const CaseMapRange (&ranges)[N]) {
  std::array<char, 128> table{};
  for (std::uint32_t c = 0; c < 128; ++c) table[c] = static_cast<char>(map_in_ranges(ranges, c));
  return table;
}

inline constexpr std::array<char, 128> kAsciiToUpper = make_ascii_map(kToUpperRanges);
inline constexpr std::array<char, 128> kAsciiToLower = make_ascii_map(kToLowerRanges);
// Every ASCII character maps to an ASCII one, so the tables hold chars.
template <std::size_t N>
constexpr bool keeps_ascii(const CaseMapRange (&ranges)[N]) {
  for (std::uint32_t c = 0; c < 128; ++c)
    if (map_in_ranges(ranges, c) >= 128) return false;
  return true;
}
static_assert(keeps_ascii(kToUpperRanges) && keeps_ascii(kToLowerRanges));

}  // namespace kelto_script
