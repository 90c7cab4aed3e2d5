/*
 * Checks how text is broken into lines, shortened with an ellipsis and drawn in the room given.
 * wrapLines finds the breaks, ellipsize shortens a single text, and wrapAndFit gives the result of
 * both: whole lines first, then a last line that stands for the rest. Text costs 7 points a byte,
 * so an ellipsis of 3 bytes takes 21 points and an accented letter 14.
 */
#include "ui/paint/text_wrapping.h"

#include <gtest/gtest.h>

#include "tests/ui/test_support/draw_list_text.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::test {
namespace {

using Lines = std::vector<std::string>;

struct WrapFixture : ::testing::Test {
  CommandBuffer list;
  Painter p{&list, builtinTheme(false), TextMeasure{}, false};  // 7 points a byte
  FontSpec font = uiFont(3, false);

  // The arrays hold 16 lines, so max must not be larger. wrapLines returns offsets and lengths
  // into the text, and the strings are copied from there.
  Lines wrap(const char* text, float width, unsigned max = 16) {
    uint32_t starts[16], lengths[16];
    unsigned n = wrapLines(p, font, text, width, starts, lengths, max);
    Lines out;
    for (unsigned i = 0; i < n; ++i) out.emplace_back(text + starts[i], lengths[i]);
    return out;
  }
};

TEST_F(WrapFixture, WrapLinesTable) {
  struct Case {
    const char* text;
    float width;
    unsigned max;
    Lines lines;
  };
  // A width that is met exactly still fits: 11 bytes in 77 points. An ideograph is 21 points, so
  // in 14 each one overflows, yet it still gets its own line.
  const Case cases[] = {
      {"", 100, 4, {""}},
      {"a\n\nb", 100, 4, {"a", "", "b"}},
      {"hello world", 35, 4, {"hello", "world"}},          // 5 bytes fit 35 points
      {"hello world", 77, 4, {"hello world"}},
      {"abcdefghij k", 35, 4, {"abcdefghij", "k"}},        // an over-long word stays whole
      {"one   two", 35, 4, {"one", "two"}},                 // leading spaces of a later line are skipped
      {"end  ", 100, 4, {"end  "}},                         // trailing spaces stay
      {"a b c d e", 7, 3, {"a", "b", "c"}},                 // the limit
      {"\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97", 14, 4,  // ideographs break between characters
       {"\xe6\xbc\xa2", "\xe5\xad\x97", "\xe6\xbc\xa2", "\xe5\xad\x97"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap(c.text, c.width, c.max), c.lines);
  }
  uint32_t s[1], l[1];
  // A null text has no lines, while the empty text in the table has one empty line.
  EXPECT_EQ(wrapLines(p, font, nullptr, 100, s, l, 1), 0u);
  EXPECT_EQ(wrapLines(p, font, "x", 100, s, l, 0), 0u);
}

TEST_F(WrapFixture, EllipsizeTable) {
  struct Case {
    const char* text;
    float width;
    const char* result;
  };
  // In 30 points "a" and the ellipsis take 28, and a second letter would make 35. In 5 points the
  // ellipsis is kept though it needs 21.
  const Case cases[] = {
      {"abcdef", 30, "a\xe2\x80\xa6"},
      {"abcdef", 42, "abcdef"},
      {"ab cdef", 35, "ab\xe2\x80\xa6"},                 // no space before the ellipsis
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 40, "\xc3\xa9\xe2\x80\xa6"},  // never inside a character
      {"abcdef", 5, "\xe2\x80\xa6"},
      {nullptr, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    char buffer[64];
    EXPECT_STREQ(ellipsize(p, font, c.text, c.width, buffer, sizeof buffer), c.result);
  }
  char small[6];
  // Here the buffer is the limit, not the width: 5 bytes and the end mark, with no ellipsis.
  EXPECT_STREQ(ellipsize(p, font, "abcdefgh", 1000, small, sizeof small), "abcde");
  // A size of 0 still returns a readable empty string, so callers should use the result and not
  // the buffer.
  EXPECT_STREQ(ellipsize(p, font, "abc", 1000, small, 0), "");
}

TEST_F(WrapFixture, WrapAndFitEndsTheLastKeptLineInAnEllipsis) {
  Lines lines = wrapAndFit(p, font, "one\ntwo\nthree\nfour\nfive\nsix", 70, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "one");
  // The rest is shortened as one text, line break included: 3 + 1 + 3 + 3 bytes are the 70 points.
  EXPECT_EQ(lines[1], "two\nthr\xe2\x80\xa6");  // the text of lines 2 to 6, shortened
  EXPECT_EQ(wrapAndFit(p, font, "short", 70, 2), Lines{"short"});
  // Empty text gives no lines here, unlike wrapLines.
  EXPECT_TRUE(wrapAndFit(p, font, "", 70, 2).empty());
  EXPECT_TRUE(wrapAndFit(p, font, "x", 70, 0).empty());
}

TEST_F(WrapFixture, WrapSeparatedPlacesWholeItems) {
  const char* text = "AAAA \xc2\xb7 BBBB \xc2\xb7 CCCC";  // items of 4, separators of 4 bytes
  // Two items and their separator are 12 bytes and fill the width exactly. The separator at a
  // break is dropped, and in 7 points the items overflow but stay whole.
  EXPECT_EQ(wrapSeparated(p, font, text, 12 * 7), (Lines{"AAAA \xc2\xb7 BBBB", "CCCC"}));
  EXPECT_EQ(wrapSeparated(p, font, text, 1000), Lines{text});
  EXPECT_EQ(wrapSeparated(p, font, text, 7), (Lines{"AAAA", "BBBB", "CCCC"}));
}

TEST_F(WrapFixture, WrappedTextDrawsUpToTwoCentredLines) {
  EXPECT_EQ(p.wrappedText(font, 100, 50, 200, "fits", 0xFF), 1u);
  // The last line keeps the given baseline of 50 and the first moves up 11. The third word is left
  // out without an ellipsis.
  EXPECT_EQ(p.wrappedText(font, 100, 50, 35, "first second third", 0xFF), 2u);
  EXPECT_EQ(drawListText(list),
            "text 100 50 style0 size13 #000000FF centre \"fits\"\n"
            "text 100 39 style0 size13 #000000FF centre \"first\"\n"
            "text 100 50 style0 size13 #000000FF centre \"second\"\n");
}

}  // namespace
}  // namespace klu::test
