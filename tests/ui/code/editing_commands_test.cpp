// The editing commands over tables of texts with the caret and selection
// written in: brackets, indentation, the delete family and comments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/text/utf8.h"
#include "tests/ui/code/marked_text.h"
#include "ui/code/text_buffer.h"

namespace {

using klu::code::TextBuffer;
using klu::testing::setMarked;
using klu::testing::shownMarked;

// One row of the table. In both texts "|" is the caret and "^" the other end of the selection, and
// a text without "^" has no selection. Bracket closing is on unless a row ends with false.
struct Case {
  const char* before;
  std::function<void(TextBuffer&)> command;
  const char* after;
  bool closeBrackets = true;
};

// Goes through insertText, as typed keys do, so pairing, stepping over and wrapping all apply.
void type(TextBuffer& b, const char* text) { b.insertText(text); }

// The rows also pin the limits of each command. A selection that ends at column 0 leaves that last
// line alone, both for Tab and for comments. Blank lines are not indented. At the start or end of
// the text, deleting changes nothing.
TEST(EditingCommands, MatchTheirDescriptions) {
  // Indent stops are four columns apart. Tab at column 5 adds three spaces to reach 8, and
  // Backspace in eight leading spaces goes back to 4, but in six it removes just one. Enter after
  // return or pass steps one level out, so 8 becomes 4. Replacing ranges accepts them in any order
  // and merges overlaps: columns 2 to 4 and 0 to 3 of "abab" become a single "x". The caret ends
  // after the first replacement in the text, not the first in the list.
  const std::vector<Case> cases = {
      // Bracket pairs, stepping over closers and wrapping the selection.
      {"f| x", [](TextBuffer& b) { type(b, "("); }, "f(|) x"},
      {"|x", [](TextBuffer& b) { type(b, "("); }, "(|x"},
      {"f(|)", [](TextBuffer& b) { type(b, ")"); }, "f()|"},
      {"s = |\"", [](TextBuffer& b) { type(b, "\""); }, "s = \"|"},
      {"s = \\|\"", [](TextBuffer& b) { type(b, "\""); }, "s = \\\"|\""},
      {"s = |", [](TextBuffer& b) { type(b, "\""); }, "s = \"|"},
      {"^foo|", [](TextBuffer& b) { type(b, "("); }, "(^foo|)"},
      {"f| x", [](TextBuffer& b) { type(b, "("); }, "f(| x", false},
      {"f(|)", [](TextBuffer& b) { type(b, ")"); }, "f()|)", false},
      {"^foo|", [](TextBuffer& b) { type(b, "("); }, "(|", false},
      // Enter with automatic indentation.
      {"    if x:|", [](TextBuffer& b) { b.insertNewline(); }, "    if x:\n        |"},
      {"        return x  # done|", [](TextBuffer& b) { b.insertNewline(); }, "        return x  # done\n    |"},
      {"    returned = 1|", [](TextBuffer& b) { b.insertNewline(); }, "    returned = 1\n    |"},
      {"    pass|", [](TextBuffer& b) { b.insertNewline(); }, "    pass\n|"},
      {"f(|)", [](TextBuffer& b) { b.insertNewline(); }, "f(\n    |\n)"},
      {"  f(|)", [](TextBuffer& b) { b.insertNewline(); }, "  f(\n      |\n  )"},
      {"a|   b", [](TextBuffer& b) { b.insertNewline(); }, "a\n|b"},
      {"  |  x", [](TextBuffer& b) { b.insertNewline(); }, "  \n  |x"},
      {"x = [|", [](TextBuffer& b) { b.insertNewline(); }, "x = [\n    |"},
      {"a^bc|d", [](TextBuffer& b) { b.insertNewline(); }, "a\n|d"},
      // Tab and outdent.
      {"abcde|", [](TextBuffer& b) { b.insertTab(); }, "abcde   |"},
      {"|", [](TextBuffer& b) { type(b, "\t"); }, "    |"},
      {"a\n^b\nc\nd\n|e", [](TextBuffer& b) { b.insertTab(); }, "a\n^    b\n    c\n    d\n|e"},
      {"a\nb^b\n\nc|c", [](TextBuffer& b) { b.insertTab(); }, "a\n    b^b\n\n    c|c"},
      {"  x|", [](TextBuffer& b) { b.outdent(); }, "x|"},
      {"      x|", [](TextBuffer& b) { b.outdent(); }, "  x|"},
      {"x|", [](TextBuffer& b) { b.outdent(); }, "x|"},
      // Backspace and Delete.
      {"        |x", [](TextBuffer& b) { b.backspace(); }, "    |x"},
      {"      |x", [](TextBuffer& b) { b.backspace(); }, "     |x"},
      {"f(|)", [](TextBuffer& b) { b.backspace(); }, "f|"},
      {"f(|)", [](TextBuffer& b) { b.backspace(); }, "f|)", false},
      {"a\n|b", [](TextBuffer& b) { b.backspace(); }, "a|b"},
      {"|ab", [](TextBuffer& b) { b.backspace(); }, "|ab"},
      {"e\xCC\x81|x", [](TextBuffer& b) { b.backspace(); }, "|x"},
      {"|e\xCC\x81x", [](TextBuffer& b) { b.deleteForward(); }, "|x"},
      {"a|\nb", [](TextBuffer& b) { b.deleteForward(); }, "a|b"},
      {"ab|", [](TextBuffer& b) { b.deleteForward(); }, "ab|"},
      {"a^bc|d", [](TextBuffer& b) { b.backspace(); }, "a|d"},
      // Word and line deletion.
      {"foo bar|", [](TextBuffer& b) { b.deleteWordBackward(); }, "foo |"},
      {"foo\n|bar", [](TextBuffer& b) { b.deleteWordBackward(); }, "foo|bar"},
      {"|foo, bar", [](TextBuffer& b) { b.deleteWordForward(); }, "|, bar"},
      {"foo|\n  bar", [](TextBuffer& b) { b.deleteWordForward(); }, "foo|bar"},
      {"foo|", [](TextBuffer& b) { b.deleteWordForward(); }, "foo|"},
      {"  foo b|ar", [](TextBuffer& b) { b.deleteToLineStart(); }, "|ar"},
      {"a\n|b", [](TextBuffer& b) { b.deleteToLineStart(); }, "a|b"},
      // Comments.
      {"^    a\n        b|", [](TextBuffer& b) { b.toggleLineComment(); }, "^    # a\n    #     b|"},
      {"^    # a\n    #     b|", [](TextBuffer& b) { b.toggleLineComment(); }, "^    a\n        b|"},
      {"#x|", [](TextBuffer& b) { b.toggleLineComment(); }, "x|"},
      {"|x", [](TextBuffer& b) { b.toggleLineComment(); }, "^# |x"},
      {"  \n|", [](TextBuffer& b) { b.toggleLineComment(); }, "  \n|"},
      {"a\n^b\n|c", [](TextBuffer& b) { b.toggleLineComment(); }, "a\n^# b\n|c"},
      // Paste and replace.
      {"a^bc|d", [](TextBuffer& b) { b.replaceSelection("X\r\nY"); }, "aX\nY|d"},
      {"abcd|", [](TextBuffer& b) { b.replace({{0, 3}, {0, 1}}, "Z"); }, "aZ|d"},
      {"abab|", [](TextBuffer& b) { b.replaceRanges({{{0, 0}, {0, 2}}, {{0, 2}, {0, 4}}}, "x"); }, "x|x"},
      {"abab|", [](TextBuffer& b) { b.replaceRanges({{{0, 2}, {0, 4}}, {{0, 0}, {0, 3}}}, "x"); }, "x|"},
      {"ab|", [](TextBuffer& b) { b.replaceRanges({}, "x"); }, "ab|"},
      {"a-a-a\na|", [](TextBuffer& b) { b.replaceRanges({{{0, 2}, {0, 3}}, {{1, 0}, {1, 1}}, {{0, 0}, {0, 1}}, {{0, 4}, {0, 5}}}, "bc\n"); },
       "bc\n|-bc\n-bc\n\nbc\n"},
      {"ab|ab", [](TextBuffer& b) { b.replaceRanges({{{0, 1}, {0, 1}}, {{0, 3}, {0, 3}}}, ""); }, "a|bab"},
      {"abab|", [](TextBuffer& b) { b.replaceRanges({{{0, 1}, {0, 1}}, {{0, 2}, {0, 3}}}, ""); }, "a|bb"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its starting text. Several rows share one, such as "f(|)", so the
    // expected text in the failure tells them apart.
    SCOPED_TRACE(c.before);
    // A new buffer for each row, so no setting, selection or undo step carries over from the row
    // before.
    TextBuffer b;
    b.closeBrackets = c.closeBrackets;
    setMarked(b, c.before);
    c.command(b);
    // The caret and anchor are written into the string, so one comparison checks the text, the
    // caret and the selection.
    EXPECT_EQ(shownMarked(b), c.after);
  }
}

TEST(EditingCommands, ManyRangesOnALineChangeTheLineOnceAndUndoAsOne) {
  // Replace All on a long line rebuilds and lays the line out once, not once
  // a match, and one undo gives the line back.
  std::string line;
  for (int i = 0; i < 2000; ++i) line += "a,";
  TextBuffer b;
  // setText leaves nothing to undo, which the failed second undo below relies on.
  b.setText(line + "\nna");
  std::vector<klu::code::TextRange> ranges;
  // Match i is the "a" at columns 2i to 2i + 1, with its comma left outside the range. All columns
  // refer to the text before any replacement, although each one makes the line a byte longer.
  for (int32_t i = 0; i < 2000; ++i) ranges.push_back({{0, 2 * i}, {0, 2 * i + 1}});
  ranges.push_back({{1, 1}, {1, 2}});
  // Drops what setText recorded, so that the count below covers the replacement alone.
  b.lineChanges.clear();
  b.replaceRanges(ranges, "bb");
  std::string replaced;
  for (int i = 0; i < 2000; ++i) replaced += "bb,";
  EXPECT_EQ(b.lines.text(), replaced + "\nnbb");
  // One change for each of the two lines touched, not one for each of the 2001 ranges.
  EXPECT_EQ(b.lineChanges.size(), 2u);
  // Just after the first "bb", although the last range is on the second line.
  EXPECT_EQ(b.caret, (klu::code::TextPos{0, 2}));
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.lines.text(), line + "\nna");
  // The first undo took back every range, so no step is left. The failed call must not disturb the
  // redo that follows.
  EXPECT_FALSE(b.undo());
  EXPECT_TRUE(b.redo());
  EXPECT_EQ(b.lines.text(), replaced + "\nnbb");
}

TEST(EditingCommands, TextFromOutsideNeverLeavesIllFormedUtf8) {
  TextBuffer b;
  // 0xC3 opens a two-byte character that never continues. It is stored as U+FFFD, the three bytes
  // EF BF BD.
  b.insertText("a\xC3");
  EXPECT_EQ(b.lines.text(), "a\xEF\xBF\xBD");
  // The cut-off pair E4 B8 becomes one replacement character, not two. The space after it
  // survives, and FF becomes another.
  b.replaceSelection("\xE4\xB8 \xFF");
  const std::string pasted = b.lines.text();
  EXPECT_EQ(pasted, "a\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD");
  // Both ends lie outside the one-line text and are clamped to its end, so this appends. The
  // literal is split because "b" is a hex digit and would otherwise be read as part of the escape.
  b.replace({{0, 99}, {5, 99}}, "\x80" "b");
  // Marked text goes through the same repair, and the insertText below replaces it as the commit
  // of the composition.
  b.setMarkedText("\xF0\x9F\x98", 0, 9);
  b.insertText("\xED\xA0\x80");  // an encoded surrogate
  EXPECT_TRUE(klu::isValidUtf8(b.lines.text()));
  // Compares up to the "b" only: three bytes for the replacement character and one for the letter.
  // How many replacements the surrogate turns into is left open.
  EXPECT_EQ(b.lines.text().substr(0, pasted.size() + 4), pasted + "\xEF\xBF\xBD" "b");
  // Clamping must change nothing, which shows that the caret is already at a valid position after
  // the repairs.
  EXPECT_EQ(b.lines.clampPosition(b.caret), b.caret);
  // The first undo takes back the composition and the second the replace before it.
  EXPECT_TRUE(b.undo());
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.lines.text(), pasted);
}

TEST(EditingCommands, AFileWithBytesThatAreNotUtf8OpensWithReplacementsAndUndoesInPlace) {
  TextBuffer b;
  // A stray continuation byte and a cut-off lead byte each become one replacement character when
  // the file is loaded.
  b.setText("\xA9x\xC3");
  EXPECT_EQ(b.lines.text(), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  b.moveCaret({0, 0}, false);
  b.insertText("cep");
  // Takes the "p" just typed. The forward delete then removes the whole three-byte replacement
  // character, not a single byte of it.
  b.backspace();
  b.deleteForward();
  EXPECT_EQ(b.lines.text(), "cex\xEF\xBF\xBD");
  // Runs until nothing is left to undo, so the test does not depend on how the edits are grouped
  // into steps.
  while (b.undo()) {
  }
  // Undo leads back to the repaired text. The repair belongs to loading and is not a step, so the
  // original bytes do not return.
  EXPECT_EQ(b.lines.text(), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(EditingCommands, APickerTryingValuesLeavesOneStepAndCancelLeavesNothingToRedo) {
  TextBuffer b;
  b.setText("c = 1");
  // Covers the "1" in "c = 1".
  klu::code::TextRange value{{0, 4}, {0, 5}};
  for (const char* v : {"22", "333", "4"}) {
    b.replaceWithPickerValue(value, v, true);
    // The values differ in length, so the range has to follow the caret: columns 4 to 6 after
    // "22", 4 to 7 after "333" and 4 to 5 after "4". A stale range would leave digits behind or
    // reach too far.
    value = {{0, 4}, b.caret};
  }
  EXPECT_EQ(b.lines.text(), "c = 4");
  // Each try joins the step of the one before, so a single undo would bring back the 1.
  EXPECT_EQ(b.history.undoStack.size(), 1u);
  EXPECT_TRUE(b.cancelPickerEdit());
  EXPECT_EQ(b.lines.text(), "c = 1");
  // A cancelled value is dropped for good, unlike an undone one. The second cancel finds no picker
  // edit open and reports false.
  EXPECT_FALSE(b.redo());
  EXPECT_FALSE(b.cancelPickerEdit());
}

TEST(EditingCommands, AnIndentWidthOfZeroDoesNotDivideByZero) {
  TextBuffer b;
  // With no width there are no indent stops to round to, so each of the three commands below has
  // to cope without dividing by it.
  b.indentWidth = 0;
  b.setText("x");
  b.moveLineEnd(false);
  b.insertTab();
  b.backspace();
  b.outdent();
  // The tab must have added something that one Backspace takes away. Had it added nothing,
  // Backspace would have deleted the "x". Outdent then finds no leading space to remove.
  EXPECT_EQ(b.lines.text(), "x");
}

}  // namespace
