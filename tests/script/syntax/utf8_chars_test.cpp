/*
 * Checks four UTF-8 helpers against tables of byte strings: measuring the character at a byte
 * offset, advancing by characters, decoding and encoding. The length and decode tables hold
 * malformed input too, because both helpers go by the continuation bytes present and not by what
 * the lead byte promises. The last test runs the encoder's output back through decoding and
 * measuring for every code up to 0x10FFFF, and compares it with the support library outside the
 * surrogates.
 */
#include "script/syntax/utf8_chars.h"

#include <string>

#include <gtest/gtest.h>

#include "support/text/utf8.h"

namespace kelto_script {
namespace {

TEST(Utf8CharLength, CountsTheLeadAndItsContinuationBytes) {
  // An offset at or past the end gives 0. Otherwise the byte at pos counts whatever it is, plus
  // the continuation bytes after it.
  struct Case { std::string text; std::size_t pos; std::size_t length; };
  const Case cases[] = {
      {"\xC3\xA9", 0, 2},
      {"\xC3\xA9", 1, 1},   // a lone continuation byte at the end
      {"\xC3\xA9", 2, 0},
      {"\xC3\xA9", 7, 0},
      {"", 0, 0},
      {"a\xE2\x82\xAC" "b", 1, 3},
      {"\xE2\x82", 0, 2},   // cut short
      {"\x80\x80\x80" "a", 0, 3},
      {"\xF0\x9F\x98\x80", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.pos));
    EXPECT_EQ(utf8_char_length(c.text, c.pos), c.length);
  }
}

TEST(Utf8Advance, StepsOverCharactersWithAnAsciiFastPath) {
  // count is the number of characters in text. When it equals the byte length, the offset is
  // simply n held to 0..count: on "abc", n = 5 gives 3 and n = -4 gives 0.
  struct Case { std::string text; std::int64_t count; std::int64_t n; std::size_t offset; };
  const Case cases[] = {
      {"a\xC3\xA9", 2, 2, 3},
      {"a\xC3\xA9", 2, 1, 1},
      {"abc", 3, 5, 3},
      {"abc", 3, 2, 2},
      {"abc", 3, 0, 0},
      {"abc", 3, -4, 0},
      {"", 0, 3, 0},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 2, 4},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 9, 6},
      {"\xF0\x9F\x98\x80x", 2, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " n=" + std::to_string(c.n));
    EXPECT_EQ(utf8_advance(c.text, c.count, c.n), c.offset);
  }
}

TEST(Utf8Decode, DecodesByTheContinuationBytesPresent) {
  // The cut-short 0xE2 0x82 is read as a two-byte form: (0xE2 & 0x1F) << 6 is 128, and the 2 from
  // 0x82 makes 130.
  struct Case { std::string text; std::size_t pos; std::int32_t code; };
  const Case cases[] = {
      {"\xC3\xA9", 0, 233},
      {"A", 0, 65},
      {"\xE2\x82", 0, 130},          // three-byte lead cut short: read as two bytes
      {"\x80" "a", 0, -1},           // lone continuation byte
      {"\xF8\x80\x80\x80\x80", 0, -1},  // five bytes
      {"\xE2\x82\xAC", 0, 0x20AC},
      {"\xF4\x8F\xBF\xBF", 0, 0x10FFFF},
      {"a\xC3", 1, -1},              // a lead byte as the last byte
      {"abc", 3, -1},
      {"", 0, -1},
      {"\xED\xA0\x80", 0, 0xD800},   // surrogates are not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_decode(c.text, c.pos), c.code);
  }
}

TEST(AppendUtf8, EncodesUpToU10FFFFAndRefusesAbove) {
  struct Case { std::uint64_t code; std::string bytes; };
  const Case cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD800, "\xED\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    ASSERT_TRUE(append_utf8(out, c.code)) << c.code;
    EXPECT_EQ(out, "x" + c.bytes) << c.code;
  }
  // The low 32 bits of 1 << 40 are zero, so a code narrowed before the range check would pass as
  // 0.
  for (std::uint64_t code : {std::uint64_t{0x110000}, std::uint64_t{1} << 40,
                             ~std::uint64_t{0}}) {
    std::string out = "x";
    EXPECT_FALSE(append_utf8(out, code)) << code;
    EXPECT_EQ(out, "x");
  }
}

// Every scalar value round-trips, and matches the support library's encoder.
TEST(AppendUtf8, RoundTripsThroughDecodeForEveryScalarValue) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    std::string out;
    ASSERT_TRUE(append_utf8(out, cp));
    ASSERT_EQ(utf8_decode(out, 0), static_cast<std::int32_t>(cp));
    ASSERT_EQ(utf8_char_length(out, 0), out.size());
    // Surrogates are encoded and decoded here like other codes, but are left out of the comparison
    // with the library.
    if (cp < 0xD800 || cp > 0xDFFF) {
      std::string reference;
      klu::appendUtf8(reference, cp);
      ASSERT_EQ(out, reference) << cp;
    }
  }
}

}  // namespace
}  // namespace kelto_script
