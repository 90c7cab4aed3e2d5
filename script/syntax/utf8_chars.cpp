// Character walking over UTF-8 bytes: a character is a lead byte and the
// continuation bytes (10xxxxxx) that directly follow it.
#include "script/syntax/utf8_chars.h"

namespace kelto_script {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Counting starts at 1, so a stray continuation byte at pos is a character of its own and a walk
// moves forward at every step. The caller checks that pos is inside the text.
std::size_t continuation_run(std::string_view text, std::size_t pos) {
  std::size_t length = 1;
  while (pos + length < text.size() &&
         is_continuation(static_cast<unsigned char>(text[pos + length]))) {
    ++length;
  }
  return length;
}

}  // namespace

std::size_t utf8_char_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  return continuation_run(text, pos);
}

std::size_t utf8_advance(std::string_view text, std::int64_t char_count, std::int64_t n) {
  if (n <= 0 || text.empty()) return 0;
  // Equal counts mean one byte per character, so n is itself the offset, capped at the end. A
  // negative char_count takes the walk instead.
  if (char_count >= 0 && static_cast<std::uint64_t>(char_count) == text.size()) {
    return static_cast<std::uint64_t>(n) < text.size() ? static_cast<std::size_t>(n)
                                                       : text.size();
  }
  std::size_t pos = 0;
  for (std::int64_t i = 0; i < n && pos < text.size(); ++i) {
    pos += utf8_char_length(text, pos);
  }
  return pos;
}

std::int32_t utf8_decode(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return -1;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80u) return lead;
  if (pos + 1 == text.size()) return -1;
  const std::size_t length = continuation_run(text, pos);
  // A non-ASCII byte standing alone gives 1 and is refused; the upper limit also keeps the index
  // inside kLeadMask.
  if (length < 2 || length > 4) return -1;
  static constexpr unsigned kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
  std::uint32_t code = lead & kLeadMask[length];
  // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
  for (std::size_t i = 1; i < length; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
  }
  return static_cast<std::int32_t>(code);
}

bool append_utf8(std::string& out, std::uint64_t code_point) {
  // Tested before the narrowing to 32 bits, which could otherwise wrap a huge value into a valid
  // code point.
  if (code_point > 0x10FFFF) return false;
  const auto cp = static_cast<std::uint32_t>(code_point);
  const auto byte = [](std::uint32_t b) { return static_cast<char>(b); };
  const auto tail = [&](int shift) { return byte(0x80u | ((cp >> shift) & 0x3Fu)); };
  if (cp < 0x80u) {
    out += byte(cp);
  } else if (cp < 0x800u) {
    const char bytes[2] = {byte(0xC0u | (cp >> 6)), tail(0)};
    out.append(bytes, 2);
  } else if (cp < 0x10000u) {
    // U+20AC gives E2, then 82 from bits 6 to 11, then AC from the low six.
    const char bytes[3] = {byte(0xE0u | (cp >> 12)), tail(6), tail(0)};
    out.append(bytes, 3);
  } else {
    const char bytes[4] = {byte(0xF0u | (cp >> 18)), tail(12), tail(6), tail(0)};
    out.append(bytes, 4);
  }
  return true;
}

}  // namespace kelto_script
