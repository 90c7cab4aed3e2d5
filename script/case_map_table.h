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

}  // namespace kelto_script
