// The core's two readers of JsonValue: the lenient one behind klu::parseJson
// (at most 64 values open at once, bytes after the value not looked at) and
// the strict klu::JsonReader::valueAt with an explicit depth. Strings come
// out as UTF-8: ill-formed bytes and lone surrogate escapes read as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/json/json_value.h"

namespace klu {

struct JsonReader {
  const char* cursor = nullptr;  // the next byte
  const char* end = nullptr;     // one past the last byte
  int depth = 0;                 // values open now, counted by `value` only

  // Lenient: see klu::parseJson.
  bool value(JsonValue& out);
  // Strict: fails when `depth` is above 64; callers start at 0 and demand
  // themselves that only whitespace follows.
  bool valueAt(JsonValue& out, int depth);

  // The lenient string: the input ending inside it ends it; unknown escapes
  // stand for their byte.
  bool string(std::string& out);
  // The strict string: starts at the cursor's quotation mark; only the JSON
  // escapes are allowed.
  bool strictString(std::string& out);
  // Up to four bytes as hexadecimal digits, any other byte counting as 0.
  unsigned hex4();
  // Skips whitespace and consumes c when it comes next.
  bool expect(char c);

 private:
  void skipWhitespace();
  bool lenientNumber(JsonValue& out);
  bool strictLiteralOrNumber(JsonValue& out);
  bool strictHex4(unsigned& unit);
  void appendRawUtf8(std::string& out);
  // Appends a string's bytes up to its next quotation mark, backslash or
  // the end of the input, with ill-formed UTF-8 as U+FFFD.
  void appendPlainText(std::string& out);
  bool literal(JsonValue& out);
  // Consumes an opening bracket and sets the type; true when the closing
  // bracket follows at once, which is consumed too.
  bool openEmpty(JsonValue& out, uint8_t type, char close);
};

// Reads one JSON value from the text with the lenient reader after resetting
// `out`; false for a null text or a length of 0. What follows the value is
// not looked at: "[1,2] x" reads as the array.
bool parseJson(const char* text, size_t length, JsonValue& out);

// The strict reader over a whole text: exactly one value, nested at most 64
// deep, with only whitespace after it. `out` is reset first; false for a
// null text, a length of 0 and anything else. Files a program writes back
// (settings, manifests) are read this way, so a damaged file is never taken
// for a shorter one.
bool parseJsonWhole(const char* text, size_t length, JsonValue& out);

}  // namespace klu
