// The token kinds' display names, indexed by kind, and the words the
// language reserves, in the order the code assistance lists them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/syntax/token.h"

namespace kelto_script {

inline constexpr std::array<const char*, kTokenKindCount> kTokenKindNames = {
    "end of file", "newline", "indent", "dedent", "identifier", "int", "float",
    "string", "f-string",
    // 9 to 44: the keywords.
    "and", "as", "assert", "break", "continue", "def", "del", "elif", "else",
    "except", "False", "finally", "for", "from", "global", "if", "import", "in",
    "is", "lambda", "None", "not", "or", "pass", "raise", "return", "True", "try",
    "while", "component", "class", "with", "yield", "async", "await", "nonlocal",
    // 45 to 91: operators and delimiters.
    "+", "-", "*", "/", "//", "%", "**", "@", "=", "+=", "-=", "*=", "/=", "//=",
    "%=", "**=", "@=", "&", "|", "^", "~", "<<", ">>", "&=", "|=", "^=", "<<=",
    ">>=", "<", ">", "<=", ">=", "==", "!=", "(", ")", "[", "]", "{", "}", ",",
    ":", ".", ";", "->", ":=", "...",
    "invalid token",
};

inline constexpr unsigned kFirstKeywordKind = 9;
inline constexpr unsigned kLastKeywordKind = 44;
inline constexpr unsigned kFirstUnsupportedKeywordKind = 39;

// The keywords' spellings as views, so the tokenizer compares lengths first.
inline constexpr std::array<std::string_view, kLastKeywordKind - kFirstKeywordKind + 1>
    kKeywordSpellings = [] {
      std::array<std::string_view, kLastKeywordKind - kFirstKeywordKind + 1> words{};
      for (unsigned i = 0; i < words.size(); ++i) {
        words[i] = kTokenKindNames[kFirstKeywordKind + i];
      }
      return words;
    }();

// A perfect hash of the keywords: the length plus the first byte plus 11
// times the last, over 128 slots, gives each keyword a slot of its own, so
// a word is told from a keyword by one table read and one comparison.
inline constexpr unsigned kKeywordSlotCount = 128;
inline constexpr std::size_t kShortestKeyword = 2;
inline constexpr std::size_t kLongestKeyword = 9;

constexpr unsigned keyword_slot(std::string_view word) {
  return (static_cast<unsigned>(word.size()) + static_cast<unsigned char>(word.front()) +
          11u * static_cast<unsigned char>(word.back())) %
         kKeywordSlotCount;
}

// The keyword kind of each slot, 0 where no keyword hashes.
inline constexpr std::array<std::uint8_t, kKeywordSlotCount> kKeywordSlots = [] {
  std::array<std::uint8_t, kKeywordSlotCount> slots{};
  for (unsigned i = 0; i < kKeywordSpellings.size(); ++i) {
    slots[keyword_slot(kKeywordSpellings[i])] = static_cast<std::uint8_t>(kFirstKeywordKind + i);
  }
  return slots;
}();

// Every keyword must own its slot, and fit the length bounds the lookup
// checks first.
inline constexpr bool kKeywordSlotsArePerfect = [] {
  for (unsigned i = 0; i < kKeywordSpellings.size(); ++i) {
    const std::string_view word = kKeywordSpellings[i];
    if (word.size() < kShortestKeyword || word.size() > kLongestKeyword) return false;
    if (kKeywordSlots[keyword_slot(word)] != kFirstKeywordKind + i) return false;
  }
  return true;
}();
static_assert(kKeywordSlotsArePerfect, "two keywords share a slot: change keyword_slot");

inline constexpr std::array<std::string_view, 35> kReservedWords = {
    "def",    "class",  "import", "from",   "as",       "if",     "elif",
    "else",   "for",    "while",  "return", "break",    "continue", "pass",
    "try",    "except", "finally", "raise", "with",     "lambda", "and",
    "or",     "not",    "in",     "is",     "True",     "False",  "None",
    "global", "nonlocal", "del",  "assert", "yield",    "async",  "await",
};

}  // namespace kelto_script
