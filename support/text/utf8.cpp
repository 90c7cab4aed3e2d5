/*
 * Strict decoding is done in one place, and validation and repair walk a text with it, moving on
 * by the length it reports, which is at least 1, so their loops end. Encoding goes the other way,
 * one code point to one to four bytes. The lenient decoder stands apart: it shares no code with
 * the strict one and moves the caller's own pointer.
 */
#include "support/text/utf8.h"

#include <cstdint>

namespace klu {

Utf8Char decodeUtf8(const char* text, size_t size) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  unsigned char b0 = s[0];
  if (b0 < 0x80) return {b0, 1, true};
  unsigned length;
  char32_t code;
  // The allowed range of the second byte rules out overlong forms,
  // surrogates and values above U+10FFFF at once.
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 could only begin overlong forms, so they fall through to the invalid case.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    code = b0 & 0x0F;
    // E0 with a second byte below A0 would encode less than U+0800, and ED with one above 9F a
    // surrogate.
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    code = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  for (unsigned i = 1; i < length; ++i) {
    // The size is tested before the byte is read, so a sequence cut off by the end stops in time:
    // E2 82 alone gives one U+FFFD of length 2.
    bool inRange = i < size && (i == 1 ? (s[i] >= low && s[i] <= high) : isUtf8Continuation(static_cast<char>(s[i])));
    // The bytes that were a proper start make up one ill-formed part.
    if (!inRange) return {kReplacementCharacter, i, false};
    code = (code << 6) | (s[i] & 0x3F);
  }
  return {code, length, true};
}

unsigned encodeUtf8(char32_t code, char out[4]) {
  // Replaced before the length is chosen, so a bad value takes the three bytes of U+FFFD.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacementCharacter;
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    // U+20AC becomes E2 82 AC: its top four bits, then two groups of six.
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

void appendUtf8(std::string& out, char32_t code) {
  char bytes[4];
  // Both arguments are evaluated before append runs, so the bytes are in place when it reads them.
  out.append(bytes, encodeUtf8(code, bytes));
}

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    Utf8Char c = decodeUtf8(text.data() + i, text.size() - i);
    if (!c.valid) return false;
    i += c.length;
  }
  return true;
}

std::string toValidUtf8(std::string_view text) {
  std::string out;
  // Only a first guess: a replacement takes three bytes, so one bad byte makes the output longer
  // than the input.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Utf8Char c = decodeUtf8(text.data() + i, text.size() - i);
    if (c.valid) {
      out.append(text.data() + i, c.length);
    } else {
      appendUtf8(out, kReplacementCharacter);
    }
    i += c.length;
  }
  return out;
}

char32_t decodeLenientUtf8(const char*& pos, const char* end, bool* stray) {
  const unsigned char lead = static_cast<unsigned char>(*pos++);
  // Written on every call, true or false, unless the caller passes null.
  if (stray) *stray = lead >= 0x80 && lead < 0xC0;
  int more = 0;
  char32_t code = lead;
  if (lead >= 0xF0) {
    more = 3, code = lead & 0x07;
  } else if (lead >= 0xE0) {
    more = 2, code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    more = 1, code = lead & 0x1F;
  } else if (lead >= 0x80) {
    return lead & 0x3F;
  }
  // When the text ends early, the bits gathered so far are the result.
  for (; more > 0 && pos < end; --more) code = (code << 6) | (static_cast<unsigned char>(*pos++) & 0x3F);
  return code;
}

}  // namespace klu
