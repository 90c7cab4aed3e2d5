// The token kinds' display names, indexed by kind, and the words the
// language reserves, in the order the code assistance lists them.
#pragma once

#include <array>
#include <string_view>

#include "script/token.h"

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

inline constexpr std::array<std::string_view, 35> kReservedWords = {
    "def",    "class",  "import", "from",   "as",       "if",     "elif",
    "else",   "for",    "while",  "return", "break",    "continue", "pass",
    "try",    "except", "finally", "raise", "with",     "lambda", "and",
    "or",     "not",    "in",     "is",     "True",     "False",  "None",
    "global", "nonlocal", "del",  "assert", "yield",    "async",  "await",
};

}  // namespace kelto_script
