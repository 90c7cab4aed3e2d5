// Decimal texts of ints written in place: the length comes first, so that a
// text made of ints and other pieces is written once, at its final size.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace kelto_script {

// The least magnitude with k + 1 digits, for k from 1; 0 for k = 0, so
// that 0 has one digit too.
inline constexpr std::uint64_t kDigitThresholds[20] = {
    0ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull,
};

// "00" to "99": two digits a step.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of the magnitude: its bit width times log10(2) is their count
// or one less, and one comparison tells which.
inline std::uint32_t decimal_digits(std::uint64_t magnitude) {
  const std::uint32_t guess = (static_cast<std::uint32_t>(std::bit_width(magnitude)) * 1233) >> 12;
  return guess + (magnitude >= kDigitThresholds[guess]);
}

// The bytes of n in decimal, "-" before a negative one.
inline std::uint32_t decimal_length(std::int64_t n) {
  if (n >= 0) return decimal_digits(static_cast<std::uint64_t>(n));
  return 1 + decimal_digits(std::uint64_t{0} - static_cast<std::uint64_t>(n));
}

// Writes the digits of the magnitude so that they end just before `end`.
inline void write_digits_before(char* end, std::uint64_t magnitude) {
  while (magnitude >= 100) {
    const std::uint64_t rest = magnitude / 100;
    const auto pair = static_cast<std::uint32_t>(magnitude - rest * 100) * 2;
    end -= 2;
    end[0] = kDigitPairs[pair];
    end[1] = kDigitPairs[pair + 1];
    magnitude = rest;
  }
  if (magnitude >= 10) {
    const auto pair = static_cast<std::uint32_t>(magnitude) * 2;
    end[-2] = kDigitPairs[pair];
    end[-1] = kDigitPairs[pair + 1];
  } else {
    end[-1] = static_cast<char>('0' + magnitude);
  }
}

// Writes the magnitude's digits at dest, which has room for
// decimal_digits(magnitude) bytes, and answers the end of the text.
inline char* write_magnitude(char* dest, std::uint64_t magnitude) {
  char* end = dest + decimal_digits(magnitude);
  write_digits_before(end, magnitude);
  return end;
}

// Writes n in decimal at dest, which has room for decimal_length(n) bytes,
// and answers the end of the text.
inline char* write_decimal(char* dest, std::int64_t n) {
  if (n >= 0) return write_magnitude(dest, static_cast<std::uint64_t>(n));
  *dest = '-';
  return write_magnitude(dest + 1, std::uint64_t{0} - static_cast<std::uint64_t>(n));
}

// The value of 1 to 18 plain decimal digits, which cannot pass 64 bits
// (10^18 - 1 is below 2^63), so no digit is checked for overflow; false for any other text.
inline bool plain_decimal(std::string_view s, std::int64_t* out) {
  if (s.empty() || s.size() > 18) return false;
  bool plain = true;
  std::uint64_t value = 0;
  for (const char c : s) {
    const auto d = static_cast<unsigned>(c - '0');
    plain = plain && d <= 9;
    value = value * 10 + d;
  }
  *out = static_cast<std::int64_t>(value);
  return plain;
}

}  // namespace kelto_script
