// The value of one hex digit, as the JSON readers and the script tokenizer
// read \u escapes and 0x literals.
#pragma once

namespace klu {

// 0-15 for a hex digit of either case, -1 for any other byte.
constexpr int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace klu
