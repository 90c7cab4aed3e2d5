/*
 * Filters typed bytes down to whole UTF-8 characters and finds where that text can be cut.
 */
#include "project/session/typed_text.h"

#include <cstring>

#include "support/text/utf8.h"

namespace klu::game {

void appendTypedText(std::string& pending, const char* utf8) {
  if (!utf8) return;
  const size_t size = std::strlen(utf8);
  for (size_t at = 0; at < size;) {
    const Utf8Char c = decodeUtf8(utf8 + at, size - at);
    if (c.valid) pending.append(utf8 + at, c.length);
    at += c.length;
  }
}

size_t wholeCharactersPrefix(std::string_view text, size_t most) {
  if (text.size() <= most) return text.size();
  // For "aé" and most 2, text[2] is a continuation byte, so n steps back to 1.
  size_t n = most;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace klu::game
