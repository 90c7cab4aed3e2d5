// Three bytes to four characters; the last group is padded with "=".
// Decoding gathers six bits a character and gives a byte for every eight.
#include "support/base64.h"

#include <cstdint>

namespace klu {

std::string base64Encode(const void* data, size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  if (size == 0 || size / 3 >= text.max_size() / 4) return text;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  text.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const size_t rest = size - i;
  if (rest > 0) {
    const uint32_t group = (uint32_t(bytes[i]) << 16) | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

namespace {

bool decode(const std::string& text, std::vector<uint8_t>& out, bool strict) {
  out.clear();
  uint32_t group = 0;
  int bits = 0;
  size_t inGroup = 0;  // characters of the last group of four
  bool ended = false;
  for (const char c : text) {
    int value;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (ended) {
      // Only more padding may follow the first "=".
      if (c == '=') continue;
      out.clear();
      return false;
    }
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    else if (c == '=') {
      if (!strict) break;
      ended = true;
      continue;
    } else {
      out.clear();
      return false;
    }
    group = (group << 6) | uint32_t(value);
    bits += 6;
    inGroup = (inGroup + 1) % 4;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(group >> bits));
      group &= (1u << bits) - 1;
    }
  }
  // One character alone carries six bits: no whole byte.
  if (strict && inGroup == 1) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

bool base64Decode(const std::string& text, std::vector<uint8_t>& out) { return decode(text, out, false); }

bool base64DecodeStrict(const std::string& text, std::vector<uint8_t>& out) { return decode(text, out, true); }

}  // namespace klu
