// The stored-values reader's strings and numbers.
#include "engine/core/engine_json_scanner.h"

#include "support/hex_digit.h"
#include "support/json/json_number.h"
#include "support/json/json_scanner.h"
#include "support/text/utf8.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char escaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case 'f': return '\f';
    default: return c;  // \" and \\ included
  }
}

}  // namespace

void EngineJsonScanner::skipBlanks() { pos = klu::skipJsonBlanks(pos, end); }

bool EngineJsonScanner::skip(char c) { return klu::skipJsonByte(pos, end, c); }

bool EngineJsonScanner::skipWord(std::string_view word) {
  // The length test comes first so that the view never reaches past end. Blanks are not skipped
  // here, and a mismatch leaves pos where it was.
  if (size_t(end - pos) < word.size() || std::string_view(pos, word.size()) != word) return false;
  pos += word.size();
  return true;
}

std::string EngineJsonScanner::readString() {
  skipBlanks();
  std::string out;
  if (pos >= end || *pos != '"') return out;
  ++pos;
  while (pos < end && *pos != '"') {
    char c = *pos++;
    if (c == '\\' && pos < end && *pos == 'u') {
      ++pos;
      klu::appendUtf8(out, readEscapedCode());
      continue;
    }
    if (c == '\\' && pos < end) c = escaped(*pos++);
    out += c;
  }
  // Text that ends before the closing quote still returns what was read, with pos at end.
  if (pos < end) ++pos;
  return out;
}

int EngineJsonScanner::readHex4() {
  if (end - pos < 4) return -1;
  int code = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = klu::hexDigitValue(pos[i]);
    if (digit < 0) return -1;
    code = code * 16 + digit;
  }
  pos += 4;
  return code;
}

char32_t EngineJsonScanner::readEscapedCode() {
  constexpr char32_t kReplacement = 0xFFFD;
  const int code = readHex4();
  if (code < 0) return kReplacement;
  if (code < 0xD800 || code > 0xDFFF) return char32_t(code);
  // A high surrogate makes one character with the low one after it; a lone
  // half has no character of its own.
  if (code > 0xDBFF || end - pos < 6 || pos[0] != '\\' || pos[1] != 'u') return kReplacement;
  const char* before = pos;
  pos += 2;
  const int low = readHex4();
  if (low < 0xDC00 || low > 0xDFFF) {
    pos = before;
    return kReplacement;
  }
  return char32_t(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
}

double EngineJsonScanner::readNumber() {
  skipBlanks();
  const char* start = pos;
  const char* p = pos;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  // Marks the place after the sign, so that "-." is turned down below while ".5" and "5." pass.
  const char* digits = p;
  while (p < end && isDigit(*p)) ++p;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && isDigit(*p)) ++p;
  }
  // A lone sign or point is no number.
  if (p == digits || (p == digits + 1 && *digits == '.')) return 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    // An exponent counts only with a digit in it: "2e+" reads as 2 and leaves "e+" unconsumed.
    if (q < end && isDigit(*q)) {
      while (q < end && isDigit(*q)) ++q;
      p = q;
    }
  }
  double value = 0;
  if (klu::readDecimal(start, p, value) == start) return 0;
  pos = p;
  return value;
}
