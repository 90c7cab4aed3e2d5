/*
 * Measures, compares, joins, percent-encodes and wipes C strings in buffers the caller owns. Copy
 * and append share one cutting routine, which ends the field with a null and shortens an overlong
 * text only between UTF-8 characters. The size passed in counts the terminator, and a null source
 * is treated as empty text throughout.
 */
#include "ui/account/account_text.h"

#include <cstring>

#include "support/text/utf8.h"

namespace {

// Copies at most `room` bytes of src to dst, cut on a character boundary,
// and terminates; true when all of src fitted.
bool copyCut(char* dst, unsigned room, const char* src, unsigned length) {
  if (length <= room) {
    std::memcpy(dst, src, length);
    dst[length] = 0;
    return true;
  }
  // This branch runs only when length exceeds room, so src[cut] is still inside the source. With
  // room 3 and the four bytes of "abé", src[3] is a continuation byte, so cut drops to 2 and "ab"
  // is kept.
  unsigned cut = room;
  while (cut > 0 && klu::isUtf8Continuation(src[cut])) --cut;
  std::memcpy(dst, src, cut);
  dst[cut] = 0;
  return false;
}

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

unsigned account_text_length(const char* text) { return text ? unsigned(std::strlen(text)) : 0; }

bool account_text_equal(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

bool account_text_copy(char* dst, unsigned size, const char* src) {
  const unsigned length = account_text_length(src);
  if (size == 0) return length == 0;
  return copyCut(dst, size - 1, src ? src : "", length);
}

bool account_text_append(char* dst, unsigned size, const char* src) {
  const unsigned length = account_text_length(src);
  if (size == 0) return length == 0;
  const unsigned used = unsigned(strnlen(dst, size));
  if (used >= size - 1) return length == 0;
  return copyCut(dst + used, size - 1 - used, src ? src : "", length);
}

bool account_url_escape_append(char* dst, unsigned size, const char* src) {
  if (size == 0) return account_text_length(src) == 0;
  static const char kHex[] = "0123456789ABCDEF";
  unsigned used = unsigned(strnlen(dst, size));
  if (used >= size) return false;
  for (const char* p = src ? src : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const unsigned need = unreserved(c) ? 1 : 3;
    // The extra 1 reserves the terminator, so an escape is written whole or not at all.
    if (used + need + 1 > size) return false;
    if (need == 1) {
      dst[used++] = char(c);
    } else {
      dst[used++] = '%';
      dst[used++] = kHex[c >> 4];
      dst[used++] = kHex[c & 15];
    }
    dst[used] = 0;
  }
  return true;
}

void account_wipe(void* p, unsigned n) {
  // Volatile writes keep the compiler from dropping the loop as dead stores.
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(p);
  for (unsigned i = 0; i < n; ++i) bytes[i] = 0;
}
