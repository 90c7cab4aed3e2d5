// The byte classes every JSON reader shares: blanks, digits, the bytes a
// number may hold, and the short escapes after a backslash.
#pragma once

namespace klu {

inline bool jsonWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool jsonDigit(char c) { return c >= '0' && c <= '9'; }
inline bool jsonNumberByte(char c) {
  return jsonDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// A short escape letter's byte, or 0 when the letter is no short escape.
inline char jsonShortEscape(char e) {
  switch (e) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return 0;
  }
}

}  // namespace klu
