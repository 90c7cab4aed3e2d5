// The stored-values reader's strings and numbers.
#include "engine/core/engine_json_scanner.h"

#include "support/json_number.h"
#include "support/json_scanner.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char escaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;  // \" and \\ included
  }
}

}  // namespace

void EngineJsonScanner::skipBlanks() { pos = klu::skipJsonBlanks(pos, end); }

bool EngineJsonScanner::skip(char c) { return klu::skipJsonByte(pos, end, c); }

bool EngineJsonScanner::skipWord(std::string_view word) {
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
    if (c == '\\' && pos < end) c = escaped(*pos++);
    out += c;
  }
  if (pos < end) ++pos;
  return out;
}

double EngineJsonScanner::readNumber() {
  skipBlanks();
  const char* start = pos;
  const char* p = pos;
  if (p < end && (*p == '+' || *p == '-')) ++p;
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
