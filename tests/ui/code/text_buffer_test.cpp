// The text buffer's state, its replacement and its caret moves.
#include "ui/code/text_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/code/marked_text.h"

namespace {

using klu::code::TextBuffer;
using klu::code::TextPos;
using klu::code::TextRange;
using klu::testing::setMarked;
using klu::testing::shownMarked;

// A fresh buffer already has one empty line and revision 1. setText counts as a change even when
// the text stays the same, so setting "" over "" still moves the revision to 2.
TEST(TextBuffer, StartsAsOneEmptyLineAndSetTextMovesTheRevision) {
  TextBuffer b;
  EXPECT_EQ(b.lines.lines(), std::vector<std::string>{""});
  EXPECT_EQ(b.caret, TextPos{});
  EXPECT_EQ(b.revision, 1u);
  EXPECT_TRUE(b.history.undoStack.empty());
  EXPECT_TRUE(b.history.breakMerge);
  b.setText("");
  EXPECT_EQ(b.lines.text(), "");
  EXPECT_EQ(b.revision, 2u);
  EXPECT_EQ(b.lastChangeEnd, 1);
}

TEST(TextBuffer, ReplaceRangeOrdersTheRangeAndSkipsEmptyChanges) {
  TextBuffer b;
  b.setText("hello");
  // An empty range with empty text changes nothing: the position comes back and the revision stays
  // at the 2 that setText left.
  TextRange nothing{{0, 2}, {0, 2}};
  EXPECT_EQ(b.replaceRange(nothing, ""), (TextPos{0, 2}));
  EXPECT_EQ(b.revision, 2u);
  b.beginGroup(klu::code::EditKind::Command, false);
  // The range is given backwards. replaceRange orders the caller's own variable, so swapped reads
  // 1 to 4 afterwards; "ell" goes out, "X" goes in, and the returned column 2 is just past the
  // "X".
  TextRange swapped{{0, 4}, {0, 1}};
  EXPECT_EQ(b.replaceRange(swapped, "X"), (TextPos{0, 2}));
  b.endGroup();
  EXPECT_EQ(swapped.start, (TextPos{0, 1}));
  EXPECT_EQ(swapped.end, (TextPos{0, 4}));
  EXPECT_EQ(b.lines.text(), "hXo");
  EXPECT_EQ(b.revision, 3u);
  // A single step whose removed text is "ell" shows that neither setText nor the empty replacement
  // left anything to undo.
  ASSERT_EQ(b.history.undoStack.size(), 1u);
  EXPECT_EQ(b.history.undoStack[0].edits[0].removed, "ell");
}

TEST(TextBuffer, LineChangesStopAtTheirBound) {
  TextBuffer b;
  // Each insertion adds to the text, but the list of line changes stops growing at
  // kMaxLineChanges, so the text reaches 5000 bytes while the list stays at its bound.
  for (int i = 0; i < 5000; ++i) b.applyReplacement({{0, 0}, {0, 0}}, "x");
  EXPECT_EQ(b.lineChanges.size(), klu::code::kMaxLineChanges);
  EXPECT_EQ(b.lines.text().size(), 5000u);
}

// In both strings '|' stands for the caret and '^' for the anchor. A string without '^' has no
// selection, so a move that drops the selection must also lose the mark.
struct Move {
  const char* before;
  std::function<void(TextBuffer&)> move;
  const char* after;
};

TEST(TextBuffer, MovesLandWhereDescribed) {
  // Columns count bytes, but a move must not split a cluster: the two code points of the flag row
  // are crossed in one step. The word rows cross at most one line break, and a vertical move that
  // would leave the text lands at its start or end.
  const std::vector<Move> cases = {
      {"ab^cde|f", [](TextBuffer& b) { b.moveLeft(false); }, "ab|cdef"},
      {"ab^cde|f", [](TextBuffer& b) { b.moveLeft(true); }, "ab^cd|ef"},
      {"ab^cde|f", [](TextBuffer& b) { b.moveRight(false); }, "abcde|f"},
      {"a\nb\nc\n|d", [](TextBuffer& b) { b.moveLeft(false); }, "a\nb\nc|\nd"},
      {"ab|", [](TextBuffer& b) { b.moveRight(false); }, "ab|"},
      {"x\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7|", [](TextBuffer& b) { b.moveLeft(false); }, "x|\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
      {"foo  bar|", [](TextBuffer& b) { b.moveWordLeft(false); }, "foo  |bar"},
      {"foo  |bar", [](TextBuffer& b) { b.moveWordLeft(false); }, "|foo  bar"},
      {"foo  bar\n|x", [](TextBuffer& b) { b.moveWordLeft(false); }, "foo  |bar\nx"},
      {"a\n\n|x", [](TextBuffer& b) { b.moveWordLeft(false); }, "a\n|\nx"},
      {"|foo, bar", [](TextBuffer& b) { b.moveWordRight(false); }, "foo|, bar"},
      {"foo|, bar", [](TextBuffer& b) { b.moveWordRight(false); }, "foo, |bar"},
      {"foo|\n   bar", [](TextBuffer& b) { b.moveWordRight(false); }, "foo\n   |bar"},
      {"foo|\n   ", [](TextBuffer& b) { b.moveWordRight(false); }, "foo\n   |"},
      {"foo|", [](TextBuffer& b) { b.moveWordRight(false); }, "foo|"},
      {"|\xE6\xBC\xA2\xE5\xAD\x97 x", [](TextBuffer& b) { b.moveWordRight(false); }, "\xE6\xBC\xA2\xE5\xAD\x97 |x"},
      {"    x|y", [](TextBuffer& b) { b.moveLineStart(false); }, "    |xy"},
      {"    |xy", [](TextBuffer& b) { b.moveLineStart(false); }, "|    xy"},
      {"  |  ", [](TextBuffer& b) { b.moveLineStart(false); }, "|    "},
      {"a|b\ncd", [](TextBuffer& b) { b.moveLineEnd(true); }, "a^b|\ncd"},
      {"ab|c", [](TextBuffer& b) { b.moveUp(false, 1); }, "|abc"},
      {"ab\nc|d", [](TextBuffer& b) { b.moveDown(false, 1); }, "ab\ncd|"},
      {"abcd\nx\nab|cd", [](TextBuffer& b) { b.moveUp(false, 2); }, "ab|cd\nx\nabcd"},
      {"ab^cd\n|xyz", [](TextBuffer& b) { b.moveUp(false, 1); }, "|abcd\nxyz"},
      {"a|bc\nxyz", [](TextBuffer& b) { b.moveDocumentEnd(true); }, "a^bc\nxyz|"},
      {"abc\nx|yz", [](TextBuffer& b) { b.moveDocumentStart(false); }, "|abc\nxyz"},
      {"abc\nxyz|", [](TextBuffer& b) { b.selectAll(); }, "^abc\nxyz|"},
      {"x = fo|o + 1", [](TextBuffer& b) { b.selectWord(b.caret); }, "x = ^foo| + 1"},
      {"x  |  y", [](TextBuffer& b) { b.selectWord(b.caret); }, "x^    |y"},
      {"f(|))", [](TextBuffer& b) { b.selectWord(b.caret); }, "f^())|"},
      {"x abc|", [](TextBuffer& b) { b.selectWord(b.caret); }, "x ^abc|"},
      {"ab\xC3\xA9|", [](TextBuffer& b) { b.moveCaret({0, 3}, false); }, "ab|\xC3\xA9"},
      {"abc", [](TextBuffer& b) { b.select({-5, -5}, {7, 99}); }, "^abc|"},
  };
  for (const Move& c : cases) {
    // The rows share the same two checks, so the trace is what tells which row failed.
    SCOPED_TRACE(c.before);
    TextBuffer b;
    setMarked(b, c.before);
    // Read after setMarked has filled the buffer, so the comparison covers the move alone: moving
    // the caret must not count as a change of the text.
    const uint64_t revision = b.revision;
    c.move(b);
    EXPECT_EQ(shownMarked(b), c.after);
    EXPECT_EQ(b.revision, revision);
  }
}

TEST(TextBuffer, VerticalMovesKeepTheirXAcrossShortLines) {
  TextBuffer b;
  b.setText("abcdef\nab\nabcdefgh");
  // Column 5 is cut to 2 on the short line "ab" but comes back on the next line, because the
  // remembered x and not the current column picks the target.
  b.moveCaret({0, 5}, false);
  b.moveDown(false, 1);
  EXPECT_EQ(b.caret, (TextPos{1, 2}));
  b.moveDown(false, 1);
  EXPECT_EQ(b.caret, (TextPos{2, 5}));
  // There is no line below, so the caret goes to the end of the text at column 8.
  b.moveDown(false, 1);
  EXPECT_EQ(b.caret, (TextPos{2, 8}));
  // A sideways move forgets the remembered x, and -1 stands for none.
  b.moveLeft(false);
  EXPECT_EQ(b.preferredX, -1);
}

TEST(TextBuffer, WordRangeAndLineRange) {
  TextBuffer b;
  b.setText("x abc\n\nlast");
  // Column 5 is past the last character, so the word that ends there is taken.
  const TextRange atEnd = b.wordRangeAt({0, 5});
  EXPECT_EQ(atEnd.start, (TextPos{0, 2}));
  EXPECT_EQ(atEnd.end, (TextPos{0, 5}));
  const TextRange empty = b.wordRangeAt({1, 3});
  EXPECT_EQ(empty.start, (TextPos{1, 0}));
  EXPECT_EQ(empty.end, (TextPos{1, 0}));
  EXPECT_EQ(b.lineRange(0).end, (TextPos{1, 0}));
  EXPECT_EQ(b.lineRange(9).start, (TextPos{2, 0}));
  EXPECT_EQ(b.lineRange(9).end, (TextPos{2, 4}));
}

}  // namespace
