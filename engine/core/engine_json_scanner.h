// The Engine's small reader over the stored-values text: quoted strings with
// the short escapes and numbers read in the "C" locale. What it cannot read
// it leaves unconsumed, so a caller sees that nothing moved.
#pragma once

#include <string>
#include <string_view>

struct EngineJsonScanner {
  const char* pos = nullptr;
  const char* end = nullptr;

  EngineJsonScanner(const char* begin, const char* finish) : pos(begin), end(finish) {}

  bool atEnd() const { return pos >= end; }
  // Space, tab, carriage return and line feed.
  void skipBlanks();
  // Skips blanks, then consumes c when it is the next byte.
  bool skip(char c);
  // Consumes the word when the text continues with it.
  bool skipWord(std::string_view word);
  // \" \\ \n \r \t \b \f give their characters and \u its UTF-8, any other
  // escaped byte itself; the empty string, nothing but blanks consumed, when
  // no quote follows.
  std::string readString();
  // Sign, digits, fraction and exponent; 0 when there is no number. A value
  // beyond the double range gives an infinity, as the C reader does.
  double readNumber();

 private:
  // Four hex digits, consumed; -1, consuming nothing, when they are not there.
  int readHex4();
  // The character of a \u escape after its "u"; U+FFFD for a malformed one.
  char32_t readEscapedCode();
};
