// Undo groups: what joins, what starts afresh, the bounds on count and
// bytes, and undo and redo restoring text and selection.
#include "ui/code/undo_history.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/code/marked_text.h"
#include "ui/code/text_buffer.h"

namespace {

using klu::code::EditKind;
using klu::code::TextBuffer;
using klu::code::TextPos;
using klu::testing::setMarked;
using klu::testing::shownMarked;

void typeEach(TextBuffer& b, std::string_view text) {
  for (char c : text) b.insertText(std::string(1, c));
}

TEST(UndoHistory, TypingIsOneStepThatUndoAndRedoTakeWhole) {
  TextBuffer b;
  setMarked(b, "x|");
  typeEach(b, "abc");
  ASSERT_EQ(b.history.undoStack.size(), 1u);
  ASSERT_EQ(b.history.undoStack[0].edits.size(), 1u);
  EXPECT_EQ(b.history.undoStack[0].edits[0].inserted, "abc");
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(shownMarked(b), "x|");
  EXPECT_TRUE(b.redo());
  EXPECT_EQ(shownMarked(b), "xabc|");
}

TEST(UndoHistory, DeletionRunsJoinInDocumentOrder) {
  TextBuffer b;
  setMarked(b, "abcdef|");
  for (int i = 0; i < 3; ++i) b.backspace();
  ASSERT_EQ(b.history.undoStack.size(), 1u);
  ASSERT_EQ(b.history.undoStack[0].edits.size(), 1u);
  // Backspace takes f, e and d in that order, so the joined edit must put each newly removed
  // character in front and move its offset back from 5 to 3.
  EXPECT_EQ(b.history.undoStack[0].edits[0].offset, 3);
  EXPECT_EQ(b.history.undoStack[0].edits[0].removed, "def");
  // The count of one below needs setMarked to leave an empty history, or the backspace step would
  // still be there. Deleting forward keeps the offset at 0 and appends instead: a, ab, abc.
  setMarked(b, "|abcdef");
  for (int i = 0; i < 3; ++i) b.deleteForward();
  ASSERT_EQ(b.history.undoStack.size(), 1u);
  EXPECT_EQ(b.history.undoStack[0].edits[0].offset, 0);
  EXPECT_EQ(b.history.undoStack[0].edits[0].removed, "abc");
}

TEST(UndoHistory, RunsBreakAtTheRightPlaces) {
  TextBuffer b;
  typeEach(b, "ab");
  b.backspace();
  typeEach(b, "c");
  EXPECT_EQ(b.history.undoStack.size(), 3u);

  b.setText("");
  typeEach(b, "ab");
  // Left then right brings the caret back to where typing stopped, so it is the move itself, not
  // the position, that ends the run.
  b.moveLeft(false);
  b.moveRight(false);
  typeEach(b, "c");
  EXPECT_EQ(b.history.undoStack.size(), 2u);

  b.setText("");
  typeEach(b, "foo bar");
  EXPECT_EQ(b.history.undoStack.size(), 2u);
  EXPECT_EQ(b.history.undoStack[0].edits[0].inserted, "foo ");
}

TEST(UndoHistory, KeepsTheLastThousandSteps) {
  TextBuffer b;
  // Each replaceSelection is a step of its own, unlike typing. The 1001st pushes out the oldest,
  // so 1000 undos leave the first x, which no step can remove.
  for (int i = 0; i < 1001; ++i) b.replaceSelection("x");
  EXPECT_EQ(b.history.undoStack.size(), klu::code::kMaxUndoGroups);
  int undone = 0;
  while (b.undo()) ++undone;
  EXPECT_EQ(undone, 1000);
  EXPECT_EQ(b.lines.text(), "x");
}

TEST(UndoHistory, DroppingOldStepsForTheByteBoundKeepsLaterUndoIntact) {
  TextBuffer b;
  b.history.byteLimit = 1000;
  std::vector<std::string> texts{b.lines.text()};
  for (int i = 0; i < 40; ++i) {
    b.moveDocumentEnd(false);
    // Adds 101 bytes a step, 4040 over the loop, so a bound of 1000 must drop old steps. texts[n]
    // is the text after n steps, with the empty text at 0.
    b.replaceSelection(std::string(100, char('a' + i % 26)) + "\n");
    texts.push_back(b.lines.text());
  }
  EXPECT_LE(b.history.heldBytes(), 1000u);
  EXPECT_LT(b.history.undoStack.size(), 40u);
  size_t at = texts.size() - 1;
  while (b.undo()) {
    --at;
    ASSERT_EQ(b.lines.text(), texts[at]);
  }
  EXPECT_GT(at, 0u);
  while (b.redo()) ++at;
  EXPECT_EQ(b.lines.text(), texts.back());
  // One step larger than the bound is kept whole.
  b.replaceSelection(std::string(5000, 'z'));
  // The 5000 bytes push out all the older steps but not the newest one itself, so the last command
  // can be undone even when it alone exceeds the bound.
  EXPECT_EQ(b.history.undoStack.size(), 1u);
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.lines.text(), texts.back());
}

TEST(UndoHistory, EmptyStacksAndCommandsThatChangeNothing) {
  TextBuffer b;
  EXPECT_FALSE(b.undo());
  EXPECT_FALSE(b.redo());
  b.backspace();
  b.deleteSelection();
  b.deleteForward();
  b.toggleLineComment();
  b.outdent();
  EXPECT_TRUE(b.history.undoStack.empty());
  typeEach(b, "a");
  EXPECT_TRUE(b.undo());
  typeEach(b, "b");
  EXPECT_FALSE(b.redo());
}

TEST(UndoHistory, RestoresLinesHighlightingAndSelection) {
  TextBuffer b;
  setMarked(b, "x = ^1|\n");
  const auto spans = b.highlights;
  b.replaceSelection("\"\"\"\nstring\n\"\"\"");
  EXPECT_EQ(b.lines.lineCount(), 4);
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(shownMarked(b), "x = ^1|\n");
  ASSERT_EQ(b.highlights.size(), spans.size());
  for (size_t i = 0; i < spans.size(); ++i) EXPECT_EQ(b.highlights[i].spans.size(), spans[i].spans.size());

  setMarked(b, "    a|   b");
  b.insertNewline();
  // The newline drops the three spaces after the caret and adds four of indent; undo has to
  // reverse both.
  EXPECT_EQ(shownMarked(b), "    a\n    |b");
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(shownMarked(b), "    a|   b");
}

TEST(UndoHistory, APickerGroupDoesNotJoinWhileStepsWaitForRedo) {
  TextBuffer b;
  b.setText("v = 1");
  b.replaceWithPickerValue({{0, 4}, {0, 5}}, "2", true);
  b.moveDocumentEnd(false);
  b.replaceSelection("!");
  EXPECT_TRUE(b.undo());
  b.replaceWithPickerValue({{0, 4}, {0, 5}}, "3", true);
  // The 3 must open its own step here. Joined to the step that wrote 2, a single undo would go
  // straight to v = 1 and the value 2 would be lost.
  EXPECT_EQ(b.history.undoStack.size(), 2u);
  EXPECT_FALSE(b.redo());
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.lines.text(), "v = 2");
  EXPECT_TRUE(b.undo());
  EXPECT_EQ(b.lines.text(), "v = 1");
}

TEST(UndoHistory, CancellingAPickerTryDropsTheStepsMadeOnIt) {
  TextBuffer b;
  b.setText("v = 1");
  b.replaceWithPickerValue({{0, 4}, {0, 5}}, "22", true);
  b.moveDocumentEnd(false);
  b.replaceSelection("!");
  EXPECT_TRUE(b.undo());
  EXPECT_TRUE(b.cancelPickerEdit());
  EXPECT_EQ(b.lines.text(), "v = 1");
  // The undone ! sat at column 6 of v = 22, a place v = 1 does not have, so cancelling must clear
  // the redo stack too.
  EXPECT_FALSE(b.redo());
  EXPECT_EQ(b.lines.text(), "v = 1");
}

}  // namespace
