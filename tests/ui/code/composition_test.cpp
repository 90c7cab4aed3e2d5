// Input-method composition: marked text shown in place, its selection in
// UTF-16 units, and only the commit recorded, over kana and hanzi, emoji
// outside the Basic Multilingual Plane and combining marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/code/marked_text.h"
#include "ui/code/text_buffer.h"

namespace {

using klu::code::EditKind;
using klu::code::TextBuffer;
using klu::code::TextPos;
using klu::testing::setMarked;
using klu::testing::shownMarked;

const std::string kKa = "\xE3\x81\x8B";                 // か
const std::string kKanji = "\xE6\xBC\xA2\xE5\xAD\x97";  // 漢字
const std::string kEmoji = "\xF0\x9F\x98\x80";          // U+1F600, two UTF-16 units
const std::string kVoicing = "\xE3\x82\x99";            // combining voicing mark
const std::string kDiaeresis = "\xCC\x88";              // combining diaeresis

struct Update {
  std::string text;
  uint32_t start, length;
  std::string shown;  // the buffer after the update, caret and anchor marked
};

struct Sequence {
  const char* name;
  const char* before;
  std::vector<Update> updates;
  enum End { Commit, Unmark, Cancel, Undo } end;
  std::string committed;  // for Commit: the text committed with insertText
  std::string after;
  size_t steps;  // undo steps left
  std::string undone;  // after one undo, when there is a step
};

TEST(Composition, SequencesOverKanaEmojiAndCombiningMarks) {
  const std::vector<Sequence> cases = {
      {"kana to kanji over a selection", "x^ab|y",
       {{kKa, 1, 0, ("x" + kKa + "|y")}, {kKa + kVoicing, 2, 0, ("x" + kKa + kVoicing + "|y")},
        {kKanji, 0, 2, ("x^" + kKanji + "|y")}},
       Sequence::Commit, kKanji, ("x" + kKanji + "|y"), 1, "x^ab|y"},
      {"cancelled without a selection", "ab|",
       {{kEmoji, 2, 0, ("ab" + kEmoji + "|")}, {"", 0, 0, "ab|"}}, Sequence::Cancel, "", "ab|", 0, ""},
      {"emptied over a selection", "^ab|c", {{kKa, 1, 0, (kKa + "|c")}, {"", 0, 0, "|c"}},
       Sequence::Cancel, "", "|c", 1, "^ab|c"},
      {"a selection inside a surrogate pair", "|",
       {{"a" + kEmoji, 2, 0, ("a|" + kEmoji)}, {"a" + kEmoji, 1, 2, ("a^" + kEmoji + "|")}},
       Sequence::Unmark, "", ("a^" + kEmoji + "|"), 1, "|"},
      {"a selection beyond the marked text", "q|",
       {{"u" + kDiaeresis, 7, 9, ("qu" + kDiaeresis + "|")}}, Sequence::Unmark, "",
       ("qu" + kDiaeresis + "|"), 1, "q|"},
      {"undo while composing", "z|", {{kKanji, 2, 0, ("z" + kKanji + "|")}}, Sequence::Undo, "", "z|", 0,
       ""},
      {"line breaks in the marked text", "|", {{"a\r\nb", 3, 0, "a\nb|"}}, Sequence::Commit, "c", "c|", 1, "|"},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuffer b;
    setMarked(b, c.before);
    for (const Update& u : c.updates) {
      SCOPED_TRACE(u.shown);
      const uint64_t revision = b.revision;
      b.setMarkedText(u.text, u.start, u.length);
      EXPECT_EQ(shownMarked(b), u.shown);
      EXPECT_GT(b.revision, revision);
    }
    switch (c.end) {
      case Sequence::Commit: b.insertText(c.committed); break;
      case Sequence::Unmark: b.unmarkText(); break;
      case Sequence::Cancel: break;
      case Sequence::Undo: EXPECT_TRUE(b.undo()); break;
    }
    EXPECT_FALSE(b.composing);
    EXPECT_EQ(shownMarked(b), c.after);
    ASSERT_EQ(b.history.undoStack.size(), c.steps);
    if (c.steps == 0) continue;
    EXPECT_EQ(b.history.undoStack.back().kind, EditKind::Composition);
    const std::string committedText = b.lines.text();
    EXPECT_TRUE(b.undo());
    EXPECT_EQ(shownMarked(b), c.undone);
    EXPECT_TRUE(b.redo());
    EXPECT_EQ(b.lines.text(), committedText);
  }
}

TEST(Composition, NothingBeforeTheCommitIsRecorded) {
  TextBuffer b;
  b.insertText("a");
  b.setMarkedText(kKa, 1, 0);
  b.setMarkedText(kKa + kKa, 2, 0);
  EXPECT_EQ(b.history.undoStack.size(), 1u);
  b.insertText("b");  // a key that commits with its own text
  ASSERT_EQ(b.history.undoStack.size(), 2u);
  EXPECT_EQ(b.history.undoStack.back().edits[0].inserted, "b");
  EXPECT_EQ(b.lines.text(), "ab");
  b.insertText("c");  // typing after the commit starts afresh
  EXPECT_EQ(b.history.undoStack.size(), 3u);
}

TEST(Composition, CommandsCommitAtTheEndOfTheMarkedText) {
  TextBuffer b;
  setMarked(b, "(|)");
  b.setMarkedText(kKanji, 0, 0);
  EXPECT_EQ(b.caret, (TextPos{0, 1}));
  b.backspace();  // commits, then deletes the character before the marked text's end
  EXPECT_EQ(b.lines.text(), "(" + kKanji.substr(0, 3) + ")");
  EXPECT_EQ(b.history.undoStack.size(), 2u);
  b.setMarkedText(kEmoji, 2, 0);
  b.setText("fresh");
  EXPECT_FALSE(b.composing);
  EXPECT_TRUE(b.history.undoStack.empty());
}

TEST(Composition, MarkedSelectionIsInPositions) {
  TextBuffer b;
  setMarked(b, "ab\nc|");
  b.setMarkedText(kEmoji + "x" + kKa, 2, 2);
  const klu::code::TextRange sel = b.markedSelection();
  EXPECT_EQ(sel.start, (TextPos{1, 5}));
  EXPECT_EQ(sel.end, (TextPos{1, 9}));
  EXPECT_EQ(b.markedSelectionStart, 2);
  EXPECT_EQ(b.markedSelectionLength, 2);
}

}  // namespace
