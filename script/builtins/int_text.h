// Decimal texts of ints written in place: the length comes first, so that a
// text made of ints and other pieces is written once, at its final size.
#pragma once

#include <charconv>
#include <cstdint>

namespace kelto_script {

// The digits of the magnitude.
inline std::uint32_t decimal_digits(std::uint64_t magnitude) {
  std::uint32_t n = 1;
  for (; magnitude >= 10000; magnitude /= 10000) n += 4;
  return n + (magnitude >= 10) + (magnitude >= 100) + (magnitude >= 1000);
}

// The bytes of n in decimal, "-" before a negative one.
inline std::uint32_t decimal_length(std::int64_t n) {
  if (n >= 0) return decimal_digits(static_cast<std::uint64_t>(n));
  return 1 + decimal_digits(std::uint64_t{0} - static_cast<std::uint64_t>(n));
}

// Writes n in decimal at dest, which has room for decimal_length(n) bytes,
// and answers the end of the text.
inline char* write_decimal(char* dest, std::int64_t n) {
  return std::to_chars(dest, dest + 20, n).ptr;
}

}  // namespace kelto_script
