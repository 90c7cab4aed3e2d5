// The str case maps over ASCII text, eight bytes at a time: an ASCII letter
// changes case by its bit 5 alone, so a word's letters are found by range
// tests on all its bytes at once and flipped together.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kelto_script {

enum class CaseRule { upper, lower, swap, title, capitalize };

// Byte k of a word is its k-th byte in memory.
static_assert(std::endian::native == std::endian::little);

namespace ascii_case {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Bit 7 of each byte of w from `first` to `last`; every byte of w is below
// 0x80, so no sum carries into the next byte.
inline std::uint64_t in_range(std::uint64_t w, unsigned first, unsigned last) {
  const std::uint64_t from_first = w + kOnes * (0x80u - first);
  const std::uint64_t past_last = w + kOnes * (0x80u - last - 1);
  return from_first & ~past_last & kHighBits;
}

inline std::uint64_t letters(std::uint64_t w) {
  return in_range(w, 'A', 'Z') | in_range(w, 'a', 'z');
}

// The marked bytes' bit 5 set (lower-case) or cleared (upper-case).
inline std::uint64_t lowered(std::uint64_t w, std::uint64_t marks) { return w | marks >> 2; }
inline std::uint64_t raised(std::uint64_t w, std::uint64_t marks) { return w & ~(marks >> 2); }

// One word under the rule, fixed at compile time so no word asks which.
// `cased_before` tells whether the byte before the word is a letter (title
// only) and becomes whether its last byte is one.
template <CaseRule rule>
std::uint64_t map_word(std::uint64_t w, bool& cased_before) {
  if constexpr (rule == CaseRule::upper) return raised(w, in_range(w, 'a', 'z'));
  if constexpr (rule == CaseRule::lower || rule == CaseRule::capitalize)
    return lowered(w, in_range(w, 'A', 'Z'));
  if constexpr (rule == CaseRule::swap) return w ^ letters(w) >> 2;
  if constexpr (rule == CaseRule::title) {
    // A letter after a letter is lowered, any other letter raised.
    const std::uint64_t cased = letters(w);
    const std::uint64_t after_cased = cased << 8 | (cased_before ? 0x80u : 0u);
    cased_before = (cased >> 63) != 0;
    return raised(lowered(w, cased & after_cased), cased & ~after_cased);
  }
}

template <CaseRule rule>
void map_words(std::string_view text, char* dest) {
  const std::size_t n = text.size();
  bool cased_before = false;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, sizeof w);
    w = map_word<rule>(w, cased_before);
    std::memcpy(dest + i, &w, sizeof w);
  }
  if (i < n && n > 8) {
    // The last word overlaps the mapped ones and is mapped again from the
    // text, after the byte before it, to the same bytes.
    std::uint64_t w;
    std::memcpy(&w, text.data() + n - 8, sizeof w);
    cased_before = letters(static_cast<unsigned char>(text[n - 9])) != 0;
    w = map_word<rule>(w, cased_before);
    std::memcpy(dest + n - 8, &w, sizeof w);
  } else if (i < n) {
    std::uint64_t w = 0;
    for (std::size_t k = 0; k < n; ++k)
      w |= std::uint64_t{static_cast<unsigned char>(text[k])} << (8 * k);
    w = map_word<rule>(w, cased_before);
    for (std::size_t k = 0; k < n; ++k) dest[k] = static_cast<char>(w >> (8 * k));
  }
}

}  // namespace ascii_case

// The rule over an ASCII text (every byte below 0x80), written to dest,
// which has room for as many bytes.
inline void map_ascii_case(std::string_view text, CaseRule rule, char* dest) {
  switch (rule) {
    case CaseRule::upper: ascii_case::map_words<CaseRule::upper>(text, dest); break;
    case CaseRule::lower: ascii_case::map_words<CaseRule::lower>(text, dest); break;
    case CaseRule::swap: ascii_case::map_words<CaseRule::swap>(text, dest); break;
    case CaseRule::title: ascii_case::map_words<CaseRule::title>(text, dest); break;
    case CaseRule::capitalize:
      ascii_case::map_words<CaseRule::capitalize>(text, dest);
      if (!text.empty() && dest[0] >= 'a' && dest[0] <= 'z')
        dest[0] = static_cast<char>(dest[0] - 'a' + 'A');
      break;
  }
}

}  // namespace kelto_script
