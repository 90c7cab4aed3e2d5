// What each source byte can start or continue, as one table the tokenizer
// reads instead of testing a byte against several ranges.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelto_script {

// Flags of a byte; a byte may have several.
inline constexpr std::uint8_t kByteLetter = 1;    // ASCII letter
inline constexpr std::uint8_t kByteDigit = 2;     // 0 to 9
inline constexpr std::uint8_t kByteWord = 4;      // letter, digit or "_"
inline constexpr std::uint8_t kByteOperator = 8;  // may start an operator or delimiter

inline constexpr std::array<std::uint8_t, 256> kByteFlags = [] {
  std::array<std::uint8_t, 256> flags{};
  for (unsigned c = 'a'; c <= 'z'; ++c) flags[c] = kByteLetter | kByteWord;
  for (unsigned c = 'A'; c <= 'Z'; ++c) flags[c] = kByteLetter | kByteWord;
  for (unsigned c = '0'; c <= '9'; ++c) flags[c] = kByteDigit | kByteWord;
  flags['_'] = kByteWord;
  for (char c : std::string_view("+-*/%@&|^=<>:!.~,;()[]{}")) {
    flags[static_cast<unsigned char>(c)] |= kByteOperator;
  }
  return flags;
}();

inline bool byte_has(unsigned char c, std::uint8_t flag) { return (kByteFlags[c] & flag) != 0; }

// What the tokenizer's main loop does with a byte met between tokens.
enum class ByteStart : std::uint8_t {
  other,          // an invalid character
  line_feed,      // ends the line
  blank,          // space, tab or CR: skipped
  comment,        // "#"
  backslash,      // joins lines, or is stray
  quote,          // a string
  prefix_letter,  // r, R, f or F: a string prefix or a word
  word,           // any other letter or "_"
  digit,          // a number
  dot,            // a number when a digit follows, else an operator
  operator_byte,  // an operator or delimiter
};

inline constexpr std::array<ByteStart, 256> kByteStarts = [] {
  std::array<ByteStart, 256> starts{};
  for (unsigned c = 0; c < 256; ++c) {
    if (kByteFlags[c] & kByteLetter) starts[c] = ByteStart::word;
    if (kByteFlags[c] & kByteDigit) starts[c] = ByteStart::digit;
    if (kByteFlags[c] & kByteOperator) starts[c] = ByteStart::operator_byte;
  }
  starts['_'] = ByteStart::word;
  for (char c : std::string_view("rRfF")) starts[static_cast<unsigned char>(c)] = ByteStart::prefix_letter;
  starts['\n'] = ByteStart::line_feed;
  starts[' '] = ByteStart::blank;
  starts['\t'] = ByteStart::blank;
  starts['\r'] = ByteStart::blank;
  starts['#'] = ByteStart::comment;
  starts['\\'] = ByteStart::backslash;
  starts['"'] = ByteStart::quote;
  starts['\''] = ByteStart::quote;
  starts['.'] = ByteStart::dot;
  return starts;
}();

}  // namespace kelto_script
