// The line layout: x of columns with tabs, measured characters and gaps,
// the way back from x to a column, and blocks below lines.
#include "ui/code/line_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using klu::code::InlineGap;
using klu::code::LineBlock;
using klu::code::LineLayout;
using klu::code::TextLines;
using klu::code::TextPos;

TextLines linesOf(std::string_view text) {
  TextLines lines;
  lines.setText(text);
  return lines;
}

// A measure hook that counts its calls and makes every character of more
// than one byte 11 points wide.
struct Counting {
  int calls = 0;
};

void measureWide(KLUTextMetrics* out, void* user, uint64_t, float, const char*, uint32_t length) {
  static_cast<Counting*>(user)->calls++;
  out->width = length == 1 ? 8.0f : 11.0f;
  out->ascent = 9;
  out->descent = 2;
}

TEST(LineLayout, PlainLinesRoundHalvesUp) {
  const TextLines text = linesOf("\nab");
  LineLayout layout;
  layout.rebuild(text);
  EXPECT_EQ(layout.lines[0].width, 0);
  EXPECT_TRUE(layout.lines[0].xOfByte.empty());
  EXPECT_EQ(layout.columnAtX(text, 0, 50), 0);
  EXPECT_EQ(layout.lines[1].width, 14);
  EXPECT_EQ(layout.columnAtX(text, 1, 3.4f), 0);
  EXPECT_EQ(layout.columnAtX(text, 1, 3.5f), 1);
  EXPECT_EQ(layout.columnAtX(text, 1, 100), 2);
}

TEST(LineLayout, TabsEndOnStops) {
  const TextLines text = linesOf("\tx\na\tx\nabcd\tx");
  LineLayout layout;
  layout.rebuild(text);
  EXPECT_EQ(layout.xForPosition(text, {0, 1}), 28);
  EXPECT_EQ(layout.xForPosition(text, {1, 2}), 28);
  EXPECT_EQ(layout.xForPosition(text, {2, 5}), 56);
}

TEST(LineLayout, CharactersAreMeasuredOnceAsClusters) {
  const std::string e = "e\xCC\x81", flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
  const TextLines text = linesOf("\xC3\xA9" + e + flag + "\xE4\xB8\xAD");
  LineLayout layout;
  EXPECT_EQ(layout.layOutLine("\xE4\xB8\xAD").width, 21);  // no hook: 3 advances
  Counting counting;
  const klu::TextMeasure hook{&counting, measureWide};
  layout.measureHook = &hook;
  layout.setMetrics(0, 20);
  EXPECT_EQ(layout.advance, 8);
  layout.rebuild(text);
  const auto& xs = layout.lines[0].xOfByte;
  EXPECT_EQ(xs[0], xs[1]);  // both bytes of é
  EXPECT_EQ(xs[2], 11);
  EXPECT_EQ(xs[5], 22);     // e and its mark are one width
  EXPECT_EQ(xs[13], 33);    // the flag is one width
  EXPECT_EQ(layout.lines[0].width, 44);
  EXPECT_EQ(layout.columnAtX(text, 0, 5), 0);
  EXPECT_EQ(layout.columnAtX(text, 0, 6), 2);  // never the second byte of é
  const int calls = counting.calls;
  layout.rebuild(text);
  EXPECT_EQ(counting.calls, calls);
}

TEST(LineLayout, GapsShiftLaterColumns) {
  const TextLines text = linesOf("abcdef");
  LineLayout layout;
  layout.rebuild(text);
  EXPECT_EQ(layout.maxWidth(), 42);
  layout.setGaps(0, {InlineGap{3, 20}});
  EXPECT_EQ(layout.xForPosition(text, {0, 2}), 14);
  EXPECT_EQ(layout.xForPosition(text, {0, 3}), 41);
  EXPECT_EQ(layout.gapX(text, 0, 3), 21);
  EXPECT_EQ(layout.gapX(text, 0, 2), -1);
  EXPECT_EQ(layout.gapX(text, 5, 3), -1);
  EXPECT_EQ(layout.columnAtX(text, 0, 30), 3);
  EXPECT_EQ(layout.columnAtX(text, 0, 48), 4);
  EXPECT_EQ(layout.maxWidth(), 62);
  layout.setGaps(0, {InlineGap{3, 20}});
  EXPECT_EQ(layout.lines[0].width, 62);
}

TEST(LineLayout, BlocksBelowLines) {
  const TextLines text = linesOf("a\nb\nc\nd\ne");
  LineLayout layout;
  layout.rebuild(text);
  layout.setBlocks({LineBlock{2, 24}});
  EXPECT_EQ(layout.lineTop(3), 84);
  EXPECT_EQ(layout.lineAtY(65, 5), 2);
  EXPECT_EQ(layout.lineAtY(85, 5), 3);
  EXPECT_EQ(layout.lineAtY(-3, 5), 0);
  EXPECT_EQ(layout.lineAtY(1000, 5), 4);
  EXPECT_EQ(layout.contentHeight(5), 124);
  EXPECT_EQ(layout.blockHeight(2), 24);
  EXPECT_EQ(layout.blockHeight(3), 0);
}

TEST(LineLayout, ChangesMoveBlocksAndTheWidestLine) {
  TextLines text = linesOf("a\nlongest line\nb\nc\nd");
  LineLayout layout;
  layout.rebuild(text);
  layout.setBlocks({LineBlock{1, 10}, LineBlock{3, 10}});
  EXPECT_EQ(layout.maxWidth(), 12 * 7);
  klu::code::TextRange range{{1, 0}, {2, 1}};
  klu::code::LineChange change;
  text.replace(range, "", &change);
  layout.applyChange(text, change);
  ASSERT_EQ(layout.lines.size(), 4u);
  // The block of the removed line 2 goes, the one of line 3 moves up.
  ASSERT_EQ(layout.blocks.size(), 2u);
  EXPECT_EQ(layout.blocks[0].line, 1);
  EXPECT_EQ(layout.blocks[1].line, 2);
  EXPECT_EQ(layout.blockTops[2], 20);
  EXPECT_EQ(layout.maxWidth(), 7);
  range = {{0, 0}, {0, 1}};
  text.replace(range, "x", &change);
  layout.applyChange(text, change);
  EXPECT_EQ(layout.blocks[1].line, 2);
}

}  // namespace
