// The case mappings of the str methods: Latin-1 letters and the pair
// 0xFF / 0x178. Every code point outside these ranges maps to itself.
#pragma once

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

// The word-at-a-time ASCII maps rely on this: below 0x80 the maps change
// exactly the letters of one case, by flipping bit 5.
template <std::size_t N>
constexpr bool flips_ascii_range(const CaseMapRange (&ranges)[N], std::uint32_t first,
                                 std::uint32_t last) {
  for (std::uint32_t c = 0; c < 128; ++c)
    if (map_in_ranges(ranges, c) != (c >= first && c <= last ? c ^ 0x20u : c)) return false;
  return true;
}
static_assert(flips_ascii_range(kToUpperRanges, 'a', 'z'));
static_assert(flips_ascii_range(kToLowerRanges, 'A', 'Z'));

}  // namespace kelto_script
