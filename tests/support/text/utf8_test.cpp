/*
 * Tests the UTF-8 helpers against literal byte strings: strict decoding of one character,
 * validation and repair of whole strings, encoding, and a lenient decoder that moves a pointer
 * along. The tables pin the edges of the sequence lengths and the replacement of ill-formed input.
 * One loop then sends the scalar values through the encoder and back through the strict decoder,
 * so that the two must agree.
 */
#include "support/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using klu::decodeUtf8;

TEST(Utf8, DecodesEachSequenceLength) {
  struct Case { std::string bytes; char32_t code; };
  // A genuine U+FFFD must decode as valid, so that a caller can tell it from a replacement. The
  // NUL case needs its explicit length, as a plain literal would end before it.
  const Case cases[] = {
      {"A", 0x41},
      {"\xC3\xA9", 0xE9},
      {"\xE2\x82\xAC", 0x20AC},
      {"\xF0\x9F\x98\x80", 0x1F600},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
      {"\xEF\xBF\xBD", 0xFFFD},
      {std::string("\0", 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    klu::Utf8Char d = decodeUtf8(c.bytes.data(), c.bytes.size());
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.length, c.bytes.size());
  }
}

TEST(Utf8, IllFormedPartsAreReplacedOneByOne) {
  // Each ill-formed maximal part gives one U+FFFD.
  struct Case { std::string bytes; std::string valid; };
  const std::string r = "\xEF\xBF\xBD";
  // A part ends where the next byte cannot continue it: after E0 only A0 to BF may follow, so E0
  // 80 AF gives three replacements, while E2 82 is a proper start and gives one.
  const Case cases[] = {
      {"\x80", r},                                  // lone continuation
      {"\xC0\xAF", r + r},                          // overlong lead byte
      {"\xE0\x80\xAF", r + r + r},                  // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},                  // encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},          // above U+10FFFF
      {"\xF5\x80", r + r},
      {"\xE2\x82", r},                              // cut short
      {"\xE2\x82x", r + "x"},
      {"a\xF0\x9F\x98", "a" + r},
      {"\xFF\xFEok", r + r + "ok"},
      {"\xC3\xA9\xC3", "\xC3\xA9" + r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_FALSE(klu::isValidUtf8(c.bytes));
    EXPECT_EQ(klu::toValidUtf8(c.bytes), c.valid);
    EXPECT_TRUE(klu::isValidUtf8(klu::toValidUtf8(c.bytes)));
  }
  EXPECT_TRUE(klu::isValidUtf8("plain \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_TRUE(klu::isValidUtf8(""));
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
  struct Case { char32_t code; std::string bytes; };
  const Case cases[] = {
      {0x24, "$"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.code));
    std::string out;
    klu::appendUtf8(out, c.code);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(Utf8, EveryScalarValueSurvivesEncodeAndDecode) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    // The encoder turns surrogates into U+FFFD, so they could not come back as themselves.
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    char bytes[4];
    unsigned n = klu::encodeUtf8(code, bytes);
    klu::Utf8Char d = decodeUtf8(bytes, n);
    ASSERT_TRUE(d.valid) << static_cast<unsigned>(code);
    ASSERT_EQ(d.code, code);
    ASSERT_EQ(d.length, n);
  }
}

TEST(Utf8, LenientReadingTakesWhatTheLeadByteAnnounces) {
  struct Case {
    const char* bytes;
    size_t size;
    char32_t code;
    size_t taken;
    bool stray;
  };
  // The low bits are joined without checks: C3 27 gives (0x3 << 6) | 0x27 = 0xE7, and the stray A9
  // keeps its low six bits, 0x29.
  const Case cases[] = {
      {"A", 1, 0x41, 1, false},
      {"\xC3\xA9", 2, 0xE9, 2, false},
      {"\xE2\x82\xAC", 3, 0x20AC, 3, false},
      {"\xF0\x9F\x98\x80", 4, 0x1F600, 4, false},
      {"\xC3'", 2, 0xE7, 2, false},        // the next byte is taken unchecked
      {"\xE2\x82", 2, 0x82 | (0x2 << 6), 2, false},  // cut by the end of the text
      {"\xA9", 1, 0x29, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const char* pos = c.bytes;
    // Starting from the opposite value makes the case fail if the decoder leaves the flag
    // unwritten.
    bool stray = !c.stray;
    EXPECT_EQ(klu::decodeLenientUtf8(pos, c.bytes + c.size, &stray), c.code);
    EXPECT_EQ(size_t(pos - c.bytes), c.taken);
    EXPECT_EQ(stray, c.stray);
  }
}

}  // namespace
