/*
 * Reads JSON-like text forward from pos without building a tree or reporting errors. The reading
 * methods first skip blanks, then consume what they recognise, and otherwise return an empty, zero
 * or false value. A caller can tell a missing value from an empty one only by whether pos moved
 * past the blanks. The blank and byte skipping also works on a bare pair of pointers.
 */
#include "support/json/json_scanner.h"

#include "support/json/json_bytes.h"
#include "support/json/json_number.h"
#include "support/text/utf8.h"

namespace klu {

namespace {


bool startsWith(const char* p, const char* end, const char* word, size_t n) {
  // p must not lie past end, because the negative distance would turn into a huge size_t.
  if (static_cast<size_t>(end - p) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != word[i]) return false;
  }
  return true;
}

}  // namespace

void appendUtf8CodePoint(std::string& out, uint32_t code) {
  if (code >= 0xD800 && code <= 0xDFFF) {
    // The three bytes are put together by hand: 0xD800 becomes ED A0 80.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return;
  }
  appendUtf8(out, static_cast<char32_t>(code));
}

const char* skipJsonBlanks(const char* pos, const char* end) {
  while (pos < end && jsonWhitespace(*pos)) ++pos;
  return pos;
}

bool skipJsonByte(const char*& pos, const char* end, char c) {
  pos = skipJsonBlanks(pos, end);
  if (pos < end && *pos == c) {
    ++pos;
    return true;
  }
  return false;
}

void JsonScanner::skipBlanks() { pos = skipJsonBlanks(pos, end); }

bool JsonScanner::expect(char c) { return skipJsonByte(pos, end, c); }

bool JsonScanner::readHex4(const char* p, uint32_t& value) const {
  if (p > end || end - p < 4) return false;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    int h = hexDigitValue(p[i]);
    if (h < 0) return false;
    v = v * 16 + static_cast<uint32_t>(h);
  }
  value = v;
  return true;
}

std::string JsonScanner::readString() {
  skipBlanks();
  std::string out;
  if (pos >= end || *pos != '"') return out;
  ++pos;
  while (pos < end && *pos != '"') {
    char c = *pos++;
    if (c != '\\' || pos == end) {
      out += c;
      continue;
    }
    char e = *pos++;
    uint32_t code = 0;
    if (e != 'u') {
      const char b = jsonShortEscape(e);
      out += b ? b : e;
    } else if (!readHex4(pos, code)) {
      out += 'u';
    } else {
      pos += 4;
      uint32_t low = 0;
      // The second escape is consumed only when it is a low surrogate; otherwise it is left for
      // the next round. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      if (code >= 0xD800 && code <= 0xDBFF && end - pos >= 6 && pos[0] == '\\' && pos[1] == 'u' &&
          readHex4(pos + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00);
        pos += 6;
      }
      appendUtf8CodePoint(out, code);
    }
  }
  if (pos < end) ++pos;
  return out;
}

double JsonScanner::readNumber() {
  skipBlanks();
  const char* p = pos;
  if (pos < end && (*pos == '+' || *pos == '-')) ++pos;
  while (pos < end && jsonDigit(*pos)) ++pos;
  if (pos < end && *pos == '.') {
    ++pos;
    while (pos < end && jsonDigit(*pos)) ++pos;
  }
  if (pos == p) return 0;
  double value = 0;
  // readDecimal may read up to end, not just to pos: "1.5e3" gives 1500 while pos stops at the e.
  readDecimal(p, end, value);
  return value;
}

bool JsonScanner::readBool() {
  skipBlanks();
  if (startsWith(pos, end, "true", 4)) {
    pos += 4;
    return true;
  }
  if (startsWith(pos, end, "false", 5)) pos += 5;
  return false;
}

void JsonScanner::skipValue() {
  skipBlanks();
  if (pos >= end) return;
  char c = *pos;
  if (c == '"') {
    readString();
  } else if (c == '[' || c == '{') {
    // The first byte is an opening bracket, so depth is at least 1 before a closing one lowers it.
    // The kinds are not matched: "[}" counts as closed.
    size_t depth = 0;
    while (pos < end) {
      char b = *pos;
      if (b == '"') {
        readString();
        continue;
      }
      ++pos;
      if (b == '[' || b == '{') ++depth;
      else if ((b == ']' || b == '}') && --depth == 0) return;
    }
  } else if (c == 't' || c == 'f' || c == 'n') {
    while (pos < end && *pos >= 'a' && *pos <= 'z') ++pos;
  } else {
    while (pos < end && jsonNumberByte(*pos)) ++pos;
  }
}

}  // namespace klu
