/*
 * Turns JSON text into a JsonValue by recursive descent, in a lenient and a strict form, with a
 * cursor that moves through bytes the caller owns. parseJson runs value, which fills items and
 * members in place, so a failure leaves what was read so far in the result. parseJsonWhole runs
 * valueAt, which adds a child to its parent only once the child is complete, and clears the result
 * on failure. Both forms share the code for whitespace, plain string text, opening brackets and
 * literals, and differ in escapes, numbers and the counting of nesting.
 */
#include "support/json/json_reader.h"

#include <cstring>
#include <utility>

#include "support/hex_digit.h"
#include "support/json/json_bytes.h"
#include "support/json/json_number.h"
#include "support/text/utf8.h"

namespace klu {

namespace {

constexpr int kLenientMaxOpen = 64;
// Levels start at 0 for the top value and level 64 still passes, so 65 arrays inside one another
// are read if the innermost is empty.
constexpr int kStrictMaxDepth = 64;
constexpr size_t kLenientMaxNumberBytes = 63;

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The pair's second unit is not checked to be a low surrogate; what does not
// come out as a scalar value is stored as U+FFFD.
char32_t joinUnits(unsigned high, unsigned low) { return high * 0x400 + low - 0x35FDC00; }

bool matches(const char* cursor, const char* end, const char* literal) {
  size_t n = std::strlen(literal);
  return static_cast<size_t>(end - cursor) >= n && std::memcmp(cursor, literal, n) == 0;
}

// Bytes of a string that need no look: not the quotation mark, not a
// backslash and not part of a multi-byte sequence.
const char* plainRunEnd(const char* p, const char* end) {
  while (p != end && static_cast<unsigned char>(*p) < 0x80 && *p != '"' && *p != '\\') ++p;
  return p;
}

// The readers fill fresh values almost always; only a used one is reset.
void resetValue(JsonValue& v) {
  if (v.type != JsonValue::kNull || v.boolean || v.number != 0 || !v.text.empty() || !v.items.empty() || !v.members.empty()) {
    v = JsonValue();
  }
}

// Gives back the level that value has just taken, on every way out of it, early returns included.
struct OpenValue {
  int& depth;
  ~OpenValue() { --depth; }
};

}  // namespace

void JsonReader::skipWhitespace() {
  while (cursor != end && jsonWhitespace(*cursor)) ++cursor;
}

bool JsonReader::expect(char c) {
  skipWhitespace();
  if (cursor == end || *cursor != c) return false;
  ++cursor;
  return true;
}

// The cursor moves by the decoder's length for ill-formed bytes too; a length of 0 would keep
// appendPlainText looping on the same byte.
void JsonReader::appendRawUtf8(std::string& out) {
  Utf8Char c = decodeUtf8(cursor, static_cast<size_t>(end - cursor));
  if (c.valid) {
    out.append(cursor, c.length);
  } else {
    appendUtf8(out, kReplacementCharacter);
  }
  cursor += c.length;
}

// False is no failure: the bracket was consumed and the cursor stands on the first byte of the
// contents, or at end, for the caller's loop to go on.
bool JsonReader::openEmpty(JsonValue& out, uint8_t type, char close) {
  ++cursor;
  out.type = type;
  skipWhitespace();
  if (cursor == end || *cursor != close) return false;
  ++cursor;
  return true;
}

void JsonReader::appendPlainText(std::string& out) {
  for (;;) {
    const char* run = cursor;
    cursor = plainRunEnd(cursor, end);
    out.append(run, cursor);
    if (cursor == end || *cursor == '"' || *cursor == '\\') return;
    appendRawUtf8(out);
  }
}

// Bytes that are no digits are consumed as well, and a short input just gives fewer digits: "12"
// before the end yields 0x12, not 0x1200.
unsigned JsonReader::hex4() {
  unsigned unit = 0;
  for (int i = 0; i < 4 && cursor != end; ++i) {
    int digit = hexDigitValue(*cursor++);
    unit = unit * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
  }
  return unit;
}

bool JsonReader::strictHex4(unsigned& unit) {
  if (end - cursor < 4) return false;
  unit = 0;
  for (int i = 0; i < 4; ++i) {
    int digit = hexDigitValue(cursor[i]);
    if (digit < 0) return false;
    unit = unit * 16 + static_cast<unsigned>(digit);
  }
  cursor += 4;
  return true;
}

bool JsonReader::string(std::string& out) {
  skipWhitespace();
  if (cursor == end || *cursor != '"') return false;
  ++cursor;
  while (cursor != end) {
    appendPlainText(out);
    if (cursor == end) break;
    if (*cursor == '"') {
      ++cursor;
      return true;
    }
    ++cursor;
    if (cursor == end) {
      out += '\\';
      break;
    }
    char e = *cursor;
    if (static_cast<unsigned char>(e) >= 0x80) {
      // An escaped multi-byte character stands for itself, whole.
      appendRawUtf8(out);
      continue;
    }
    ++cursor;
    if (e == 'u') {
      unsigned unit = hex4();
      char32_t code = unit;
      // Two bytes are enough here because hex4 accepts a short input. D83D followed by DE00 gives
      // 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600.
      if (isHighSurrogate(unit) && end - cursor >= 2 && cursor[0] == '\\' && cursor[1] == 'u') {
        cursor += 2;
        code = joinUnits(unit, hex4());
      }
      appendUtf8(out, code);
    } else if (char b = jsonShortEscape(e)) {
      out += b;
    } else {
      out += e;
    }
  }
  // The input ended inside the string: what was read is the string.
  return true;
}

bool JsonReader::strictString(std::string& out) {
  if (cursor == end || *cursor != '"') return false;
  ++cursor;
  for (;;) {
    appendPlainText(out);
    if (cursor == end) return false;
    if (*cursor == '"') {
      ++cursor;
      return true;
    }
    ++cursor;
    if (cursor == end) return false;
    char e = *cursor++;
    if (e == '"' || e == '/' || e == '\\') {
      out += e;
    } else if (char b = jsonShortEscape(e)) {
      out += b;
    } else if (e == 'u') {
      unsigned unit;
      if (!strictHex4(unit)) return false;
      char32_t code = unit;
      if (isHighSurrogate(unit) && end - cursor >= 6 && cursor[0] == '\\' && cursor[1] == 'u') {
        cursor += 2;
        unsigned low;
        if (!strictHex4(low)) return false;
        code = joinUnits(unit, low);
      }
      appendUtf8(out, code);
    } else {
      return false;
    }
  }
}

bool JsonReader::lenientNumber(JsonValue& out) {
  const char* start = cursor;
  while (cursor != end && static_cast<size_t>(cursor - start) < kLenientMaxNumberBytes && jsonNumberByte(*cursor)) {
    ++cursor;
  }
  // Like strtod, the longest prefix that is a number counts and the rest of
  // the bytes is ignored ("1-2" is 1, "-" is 0).
  readDecimal(start, cursor, out.number);
  out.type = JsonValue::kNumber;
  return true;
}

bool JsonReader::value(JsonValue& out) {
  resetValue(out);
  skipWhitespace();
  // Checked before depth is raised, since OpenValue lowers it only for values that got past this
  // point.
  if (cursor == end || depth >= kLenientMaxOpen) return false;
  ++depth;
  OpenValue open{depth};
  char c = *cursor;
  if (c == '"') {
    out.type = JsonValue::kString;
    return string(out.text);
  }
  if (c == '-' || jsonDigit(c)) return lenientNumber(out);
  if (c == '[') {
    if (openEmpty(out, JsonValue::kArray, ']')) return true;
    for (;;) {
      out.items.emplace_back();
      // The item is read in its place in the list. After a comma a value must follow, so "[1,]"
      // fails at the bracket.
      if (!value(out.items.back())) return false;
      skipWhitespace();
      if (cursor != end && *cursor == ',') {
        ++cursor;
        continue;
      }
      // An unclosed string such as ["abc fails here, though value accepts it on its own: at the
      // end of the input no bracket follows.
      return expect(']');
    }
  }
  if (c == '{') {
    const char* start = cursor;
    // The lambda gathers every exit from the object, so that the source text is stored after
    // success and failure alike.
    bool ok = [&] {
      if (openEmpty(out, JsonValue::kObject, '}')) return true;
      for (;;) {
        std::string key;
        if (!string(key)) return false;
        if (!expect(':')) return false;
        out.members.push_back(JsonMember{std::move(key), JsonValue()});
        if (!value(out.members.back().value)) return false;
        skipWhitespace();
        if (cursor != end && *cursor == ',') {
          ++cursor;
          continue;
        }
        return expect('}');
      }
    }();
    // Each nested object keeps its own copy: for {"a":{"b":1}} the outer text has 13 bytes and the
    // inner one 7.
    out.text.assign(start, cursor);
    return ok;
  }
  return literal(out);
}

bool JsonReader::literal(JsonValue& out) {
  // The byte after a literal is not looked at.
  if (matches(cursor, end, "true") || matches(cursor, end, "false")) {
    bool truth = *cursor == 't';
    cursor += truth ? 4 : 5;
    out.type = JsonValue::kBool;
    out.boolean = truth ? 1 : 0;
    return true;
  }
  if (matches(cursor, end, "null")) {
    // value and valueAt have already reset out to null, so no field needs setting.
    cursor += 4;
    return true;
  }
  return false;
}

// A literal with bytes right behind it, such as "truex", passes here and is refused by what comes
// next: the separator check in valueAt or the trailing check in parseJsonWhole.
bool JsonReader::strictLiteralOrNumber(JsonValue& out) {
  if (literal(out)) return true;
  const char* start = cursor;
  while (cursor != end && jsonNumberByte(*cursor)) ++cursor;
  if (cursor == start) return false;
  // The whole run must be one number: "+1", ".5" and "1." are, "1-2" is not.
  if (readDecimal(start, cursor, out.number) != cursor) return false;
  out.type = JsonValue::kNumber;
  return true;
}

bool JsonReader::valueAt(JsonValue& out, int level) {
  resetValue(out);
  if (level > kStrictMaxDepth) return false;
  skipWhitespace();
  if (cursor == end) return false;
  char c = *cursor;
  if (c == '"') {
    out.type = JsonValue::kString;
    return strictString(out.text);
  }
  if (c == '[') {
    if (openEmpty(out, JsonValue::kArray, ']')) return true;
    for (;;) {
      // Built apart and moved in when complete, so a failed item never enters the list.
      JsonValue item;
      if (!valueAt(item, level + 1)) return false;
      out.items.push_back(std::move(item));
      skipWhitespace();
      if (cursor == end) return false;
      char sep = *cursor++;
      if (sep == ']') return true;
      if (sep != ',') return false;
    }
  }
  if (c == '{') {
    if (openEmpty(out, JsonValue::kObject, '}')) return true;
    for (;;) {
      // strictString skips no whitespace itself, unlike string. Because it demands a quotation
      // mark, a comma right before the closing brace makes the object fail.
      skipWhitespace();
      JsonMember member;
      if (!strictString(member.key)) return false;
      skipWhitespace();
      if (cursor == end || *cursor != ':') return false;
      ++cursor;
      if (!valueAt(member.value, level + 1)) return false;
      out.members.push_back(std::move(member));
      skipWhitespace();
      if (cursor == end) return false;
      char sep = *cursor++;
      if (sep == '}') return true;
      if (sep != ',') return false;
    }
  }
  return strictLiteralOrNumber(out);
}

bool parseJson(const char* text, size_t length, JsonValue& out) {
  out = JsonValue();
  if (!text || length == 0) return false;
  JsonReader reader;
  reader.cursor = text;
  reader.end = text + length;
  reader.depth = 0;
  return reader.value(out);
}

bool parseJsonWhole(const char* text, size_t length, JsonValue& out) {
  out = JsonValue();
  if (!text || length == 0) return false;
  JsonReader reader;
  reader.cursor = text;
  reader.end = text + length;
  if (!reader.valueAt(out, 0)) {
    out = JsonValue();
    return false;
  }
  // skipWhitespace is private to JsonReader, so this function steps over the trailing whitespace
  // by itself.
  while (reader.cursor != reader.end && (*reader.cursor == ' ' || *reader.cursor == '\t' ||
                                         *reader.cursor == '\n' || *reader.cursor == '\r')) {
    ++reader.cursor;
  }
  if (reader.cursor == reader.end) return true;
  out = JsonValue();
  return false;
}

}  // namespace klu
