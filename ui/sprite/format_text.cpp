/*
 * Fills placeholders in one pass from left to right, so braces inside a value are not expanded.
 */
#include "ui/sprite/format_text.h"

#include <cstring>

namespace klu {

std::string formatText(const char* text, const TextArg* args, const TextArg* end) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p;) {
    const char* close = *p == '{' ? std::strchr(p + 1, '}') : nullptr;
    if (close) {
      const size_t length = size_t(close - p - 1);
      const TextArg* hit = nullptr;
      for (const TextArg* a = args; a && a != end; ++a) {
        // The search goes on after a match, so the last argument of the same name wins.
        if (std::strlen(a->name) == length && std::memcmp(a->name, p + 1, length) == 0) hit = a;
      }
      if (hit) {
        out += hit->value;
        p = close + 1;
        continue;
      }
    }
    // An unmatched brace is copied alone, so "{a {b}" still fills b.
    out += *p++;
  }
  return out;
}

}  // namespace klu
