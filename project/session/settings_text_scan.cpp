#include "project/session/settings_text_scan.h"

#include <cfloat>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace klu {
namespace {

// Where the quoted key first starts, npos when missing; `length` gets the
// quoted key's length.
size_t findQuotedKey(const std::string& text, const char* key, size_t* length) {
  const std::string quoted = "\"" + std::string(key ? key : "") + "\"";
  *length = quoted.size();
  if (text.size() < quoted.size()) return std::string::npos;
  return text.find(quoted);
}

// Just after the ":" that follows the quoted key; npos when either is missing.
size_t afterKeyColon(const std::string& text, const char* key) {
  size_t length = 0;
  const size_t at = findQuotedKey(text, key, &length);
  if (at == std::string::npos) return at;
  const size_t colon = text.find(':', at + length);
  return colon == std::string::npos ? colon : colon + 1;
}

// Made once: numbers in settings are written with a dot whatever the
// person's locale says.
#ifdef _WIN32
double strtodC(const char* start, char** end) {
  static const _locale_t made = _create_locale(LC_ALL, "C");
  return _strtod_l(start, end, made);
}
#else
double strtodC(const char* start, char** end) {
  static const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(start, end, made);
}
#endif

}  // namespace

std::string findJsonObjectText(const std::string& text, const char* key) {
  size_t length = 0;
  const size_t at = findQuotedKey(text, key, &length);
  if (at == std::string::npos) return {};
  const size_t open = text.find('{', at);
  if (open == std::string::npos) return {};
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}') {
      if (depth == 1) return text.substr(open, i - open + 1);
      --depth;
    }
  }
  return text.substr(open);
}

bool findJsonBool(const std::string& text, const char* key, bool fallback) {
  size_t at = afterKeyColon(text, key);
  if (at == std::string::npos || at >= text.size()) return fallback;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  if (at >= text.size()) return fallback;
  return text.compare(at, 4, "true") == 0;
}

float findJsonNumber(const std::string& text, const char* key, float fallback) {
  size_t at = afterKeyColon(text, key);
  if (at == std::string::npos) return fallback;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at >= text.size()) return fallback;
  // strtod would skip a line break too; a number on the next line is not
  // the key's value.
  const char next = text[at];
  if (next == '\n' || next == '\r' || next == '\v' || next == '\f') return fallback;
  const char* start = text.c_str() + at;
  char* end = nullptr;
  const double value = strtodC(start, &end);
  if (end == start) return fallback;
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return float(value);
}

}  // namespace klu
