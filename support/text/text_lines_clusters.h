// Code point ranges that the text model's grapheme-cluster steps read: the
// ones that extend the character before them, and the regional indicators
// whose pairs make flags.
#pragma once

#include <array>
#include <cstdint>

namespace klu::code {

struct CodePointRange {
  uint32_t first;
  uint32_t last;
};

inline constexpr uint32_t kZeroWidthJoiner = 0x200D;

inline constexpr std::array<CodePointRange, 9> kExtendingCodePoints = {{
    {0x0300, 0x036F},    // combining diacritical marks
    {0x1AB0, 0x1AFF},    // their extension
    {0x1DC0, 0x1DFF},    // their supplement
    {0x20D0, 0x20FF},    // combining marks for symbols
    {0x3099, 0x309A},    // kana voicing marks
    {0x200D, 0x200D},    // zero width joiner
    {0xFE00, 0xFE0F},    // variation selectors
    {0x1F3FB, 0x1F3FF},  // skin tone modifiers
    {0xE0020, 0xE007F},  // tags
}};

inline constexpr CodePointRange kRegionalIndicators = {0x1F1E6, 0x1F1FF};

}  // namespace klu::code
