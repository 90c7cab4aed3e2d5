/*
 * Copies the core's bytes into buffers the shell owns, under rules that differ in what a short
 * buffer receives: nothing, a terminated prefix, or a prefix cut at a UTF-8 character. The copy
 * functions return the full length whatever was copied, so a shell can ask with a null buffer,
 * allocate and call again.
 */
#include "ui/c_interface/c_boundary.h"

#include <cstring>

namespace klu::capi {

const uint8_t* bytesOrEmpty(const uint8_t* data) {
  static const uint8_t kNone = 0;
  return data ? data : &kNone;
}

uint32_t copyWhole(const void* bytes, size_t length, void* buffer, uint32_t size) {
  if (buffer && length > 0 && length <= size) std::memcpy(buffer, bytes, length);
  return uint32_t(length);
}

uint32_t copyTerminated(const char* text, size_t length, char* buffer, uint32_t size) {
  if (buffer && size > 0) {
    // Length 10 with size 4 gives n = 3 and the NUL at index 3. Size 0 must stay excluded above,
    // because size - 1 would wrap.
    const size_t n = length < size - 1 ? length : size - 1;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = 0;
  }
  return uint32_t(length);
}

uint32_t copyCutAtCharacter(const char* text, size_t length, char* buffer, uint32_t size) {
  if (buffer && size > 0) {
    // text[n] is the first byte left out. With size 4 and a two-byte character at 3 and 4, text[4]
    // is a continuation byte, so n drops to 3.
    size_t n = length < size ? length : size;
    // Back over continuation bytes to the start of the character that does not fit whole.
    if (n < length)
      while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    if (n) std::memcpy(buffer, text, n);
  }
  return uint32_t(length);
}

}  // namespace klu::capi
