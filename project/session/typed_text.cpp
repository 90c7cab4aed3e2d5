#include "project/session/typed_text.h"

#include <cstring>

namespace klu::game {
namespace {

// The length of the well-formed UTF-8 character at `s`, 0 when it is not one.
size_t characterLength(const unsigned char* s) {
  const unsigned char c = s[0];
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  for (size_t i = 1; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

void appendTypedText(InputSnapshot& input, const char* utf8) {
  if (!utf8) return;
  size_t used = input.textLength < kTypedTextBytes ? input.textLength : size_t(kTypedTextBytes) - 1;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    const size_t n = characterLength(s);
    if (n == 0) {
      ++s;
      continue;
    }
    if (used + n > size_t(kTypedTextBytes) - 1) break;
    std::memcpy(input.text + used, s, n);
    used += n;
    s += n;
  }
  input.text[used] = 0;
  input.textLength = uint8_t(used);
}

}  // namespace klu::game
