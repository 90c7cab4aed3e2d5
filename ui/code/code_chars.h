// The kinds of character the code view's readers of script text tell apart
// (blanks, digits, the bytes of a name) and the trimming of blanks.
#pragma once

#include <string_view>

namespace klu::code {

// A space or a tab.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
// A blank or a line break.
inline bool isSpace(char c) { return isBlank(c) || c == '\n'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// An ASCII letter, digit or underscore.
inline bool isWordChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
// A word character or a byte of a UTF-8 sequence, as names may hold.
inline bool isNameByte(unsigned char c) { return isWordChar(char(c)) || c >= 0x80; }

// Without spaces, tabs and line breaks at either end.
inline std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace klu::code
