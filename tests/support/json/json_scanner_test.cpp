// The lenient side-file scanner: what each operation reads, where it leaves
// the position, and that no bytes make it read outside its range.
#include "support/json/json_scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace {

using klu::JsonScanner;

// A scanner over a heap copy without a terminating zero, so that a read past
// the end is caught by the address sanitizer.
struct Text {
  std::unique_ptr<char[]> bytes;
  size_t size;
  explicit Text(std::string_view s) : bytes(new char[s.size() ? s.size() : 1]), size(s.size()) {
    s.copy(bytes.get(), s.size());
  }
  // Each call starts at the first byte again. The scanner points into bytes, so the Text must
  // outlive it.
  JsonScanner scanner() const { return {bytes.get(), bytes.get() + size}; }
  size_t offset(const JsonScanner& s) const { return static_cast<size_t>(s.pos - bytes.get()); }
};

TEST(JsonScannerTest, ReadStringResolvesEscapes) {
  struct Case {
    std::string_view text;
    std::string_view value;
    size_t end;  // position after the read
  };
  const Case cases[] = {
      {R"("abc")", "abc", 5},
      {R"(  "a b" ,)", "a b", 7},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t", 18},
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC", 20},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80", 14},
      {R"("\ud800x")", "\xED\xA0\x80x", 9},
      {R"("\udc00")", "\xED\xB0\x80", 8},
      {R"("\ud800\u0041")", "\xED\xA0\x80" "A", 14},
      {R"("\u12G")", "u12G", 7},
      {R"("\u12)", "u12", 5},
      {R"("\q")", "q", 4},
      {"\"ab", "ab", 3},
      {"\"ab\\", "ab\\", 4},
      {"\"\xFF\xFE\"", "\xFF\xFE", 4},
      {R"("")", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    Text t(c.text);
    JsonScanner s = t.scanner();
    EXPECT_EQ(s.readString(), c.value);
    EXPECT_EQ(t.offset(s), c.end);
  }
}

// The result equals that of an empty string; only the position tells them apart, as it stays on
// the 1 instead of passing a closing mark.
TEST(JsonScannerTest, ReadStringWithoutQuoteStaysAfterBlanks) {
  Text t("  12");
  JsonScanner s = t.scanner();
  EXPECT_EQ(s.readString(), "");
  EXPECT_EQ(t.offset(s), 2u);
  EXPECT_EQ(*s.pos, '1');
}

// Value and position follow different rules: 1e3 gives 1000 but moves past the 1 only, and -inf
// gives minus infinity but moves past the sign only. Where no number starts, as at x, the result
// is 0 and the position stays.
TEST(JsonScannerTest, ReadNumberReadsSignDigitsAndFraction) {
  struct Case {
    std::string_view text;
    double value;
    size_t end;
  };
  const Case cases[] = {
      {"-0.5", -0.5, 4}, {".5", 0.5, 2},   {"5.", 5, 2},      {"1e3", 1000, 1},   {"-", 0, 1},
      {"x", 0, 0},       {" \t\r\n42,", 42, 6}, {"+7", 7, 2}, {"12.25]", 12.25, 5}, {"", 0, 0},
      {"1E2", 100, 1},   {"-inf", -HUGE_VAL, 1},  {"0x10", 0, 1},   {"1e999", HUGE_VAL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    Text t(c.text);
    JsonScanner s = t.scanner();
    EXPECT_EQ(s.readNumber(), c.value);
    EXPECT_EQ(t.offset(s), c.end);
  }
}

// The result is also false when no word matches, so the position has to tell: " false," ends at 6,
// while "tru" stays at 0.
TEST(JsonScannerTest, ReadBoolConsumesOnlyWholeWords) {
  struct Case {
    std::string_view text;
    bool value;
    size_t end;
  };
  const Case cases[] = {
      {"true", true, 4}, {" false,", false, 6}, {"tru", false, 0}, {"1", false, 0}, {"null", false, 0}, {"fals", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    Text t(c.text);
    JsonScanner s = t.scanner();
    EXPECT_EQ(s.readBool(), c.value);
    EXPECT_EQ(t.offset(s), c.end);
  }
}

// A comma, colon or closing bracket at the start is not consumed, so a loop around skipValue has
// to step on by itself. Brackets inside strings don't count: the first row passes the quoted ] and
// ends at 13, before the comma.
TEST(JsonScannerTest, SkipValueStopsAfterOneValue) {
  struct Case {
    std::string_view text;
    size_t end;
  };
  const Case cases[] = {
      {R"([1,{"a":"]"}],2)", 13},
      {"true,", 4},
      {"}", 0},
      {":", 0},
      {",", 0},
      {"]", 0},
      {R"("a,b" ,)", 5},
      {"-12.5e+3,", 8},
      {"null]", 4},
      {R"({"a":[1,2],"b":{"c":"}"}} x)", 25},
      {"[1,2}", 5},  // the two kinds of bracket are not told apart
      {"[[[", 3},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    Text t(c.text);
    JsonScanner s = t.scanner();
    s.skipValue();
    EXPECT_EQ(t.offset(s), c.end);
  }
}

// Recursion a million levels deep could run out of stack, so the nesting must be followed without
// it. The reads afterwards show that the scanner stands right behind the value.
TEST(JsonScannerTest, SkipValueOfDeepNestingUsesNoStack) {
  std::string text(1'000'000, '[');
  text += std::string(1'000'000, ']');
  text += ",1";
  Text t(text);
  JsonScanner s = t.scanner();
  s.skipValue();
  EXPECT_EQ(t.offset(s), 2'000'000u);
  EXPECT_TRUE(s.expect(','));
  EXPECT_EQ(s.readNumber(), 1);
  EXPECT_TRUE(s.atEnd());
}

TEST(JsonScannerTest, ExpectConsumesOnlyTheCharacter) {
  Text t("  : x");
  JsonScanner s = t.scanner();
  // Blanks are skipped even when the character doesn't match, so the failed call leaves the
  // position at 2, on the colon.
  EXPECT_FALSE(s.expect(','));
  EXPECT_EQ(t.offset(s), 2u);
  EXPECT_TRUE(s.expect(':'));
  EXPECT_EQ(t.offset(s), 3u);
}

TEST(JsonScannerTest, ReadHex4NeedsFourDigitsInsideTheText) {
  Text t("0aF9");
  JsonScanner s = t.scanner();
  uint32_t v = 0;
  EXPECT_TRUE(s.readHex4(s.pos, v));
  EXPECT_EQ(v, 0x0AF9u);
  // Only three digits are left from here, so it must refuse without reading a byte past the heap
  // copy.
  EXPECT_FALSE(s.readHex4(s.pos + 1, v));
  Text bad("12g4");
  EXPECT_FALSE(bad.scanner().readHex4(bad.bytes.get(), v));
}

TEST(JsonScannerTest, AppendUtf8CodePointWritesEachLength) {
  struct Case {
    uint32_t code;
    std::string_view bytes;
  };
  // The rows sit on both sides of each change of length: 7F and 80, 7FF and 800, FFFF and 10000. A
  // surrogate is encoded as it stands, and only a code beyond 10FFFF becomes U+FFFD.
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
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The x shows that the bytes are appended and what was there before is kept.
    std::string out = "x";
    klu::appendUtf8CodePoint(out, c.code);
    EXPECT_EQ(out, "x" + std::string(c.bytes));
  }
}

// Every operation on every prefix of a mixed text stays inside its range;
// the sanitizers report any read beyond it.
TEST(JsonScannerTest, TruncatedTextIsReadSafely) {
  const std::string full = R"({"a":"\ud83d\ude00\u12","b":[1,-2.5e3,{"c":true}],"d":"x\\"})";
  for (size_t n = 0; n <= full.size(); ++n) {
    Text t(std::string_view(full).substr(0, n));
    for (int op = 0; op < 4; ++op) {
      JsonScanner s = t.scanner();
      // Each round moves on by at least one byte until the end, so the bound is enough even where
      // an operation consumes nothing, as readBool does on a brace.
      for (size_t round = 0; round <= n && !s.atEnd(); ++round) {
        switch (op) {
          case 0: s.readString(); break;
          case 1: s.readNumber(); break;
          case 2: s.skipValue(); break;
          default: s.readBool(); break;
        }
        // A step from the end would leave the range and fail the offset check below.
        if (!s.atEnd()) ++s.pos;
      }
      EXPECT_LE(t.offset(s), n);
    }
  }
}

}  // namespace
