// Each key and chord of the code view against the text and caret it leaves,
// with the completion list closed and open, and the edit actions.
#include <gtest/gtest.h>

#include "code_view_support.h"

namespace klu::code {
namespace {

using testing::key;
using testing::marked;
using testing::setMarked;

// Drives the code view through key events and edit actions and compares the text, caret and
// selection it leaves. A test writes its starting state as marked text, sends events to onInput or
// text to insertText, and reads the state back in the same marks. Typed characters and the Enter
// that accepts a completion go through insertText, while chords, arrows, Tab and Escape go through
// onInput. Layers that can be open at once, such as the list, the parameter card and the find bar,
// decide who gets a key first.
constexpr uint32_t S = kModShift, A = kModAlt, P = kModPrimary, C = kModControl;

// character matters only with kKeyCharacter and is 0 for the other keys. handled is the value
// onInput returns; in the cases where it is false the text and caret stay as they were.
struct KeyCase {
  const char* before;
  int code;
  uint32_t modifiers;
  int character;
  const char* after;
  bool handled;
};

TEST(CodeViewKeys, EachKeyMovesOrEditsAsItSays) {
  // Home goes to the first character after the indent, and from there to column 0. Tab fills up to
  // the next multiple of four, so after x in column 1 it adds three spaces. A plain 'a' is not
  // handled, because typed text comes in through insertText and would otherwise be entered twice.
  const KeyCase cases[] = {
      {"ab|c", kKeyLeft, 0, 0, "a|bc", true},
      {"ab|c", kKeyRight, 0, 0, "abc|", true},
      {"ab|c", kKeyLeft, S, 0, "a|b^c", true},
      {"one two|", kKeyLeft, A, 0, "one |two", true},
      {"one| two", kKeyRight, A, 0, "one |two", true},
      {"  ab|c", kKeyLeft, P, 0, "  |abc", true},
      {"a|bc", kKeyRight, P, 0, "abc|", true},
      {"a\nb|c", kKeyUp, 0, 0, "a|\nbc", true},
      {"a|\nbc", kKeyDown, 0, 0, "a\nb|c", true},
      {"a\nb|c", kKeyUp, P, 0, "|a\nbc", true},
      {"a|\nbc", kKeyDown, P, 0, "a\nbc|", true},
      {"ab|c", kKeyBackspace, 0, 0, "a|c", true},
      {"a^bc|", kKeyBackspace, 0, 0, "a|", true},
      {"x = one two|", kKeyBackspace, A, 0, "x = one |", true},
      {"    abc|", kKeyBackspace, P, 0, "|", true},
      {"a|bc", kKeyDelete, 0, 0, "a|c", true},
      {"a|b cd", kKeyDelete, A, 0, "a|cd", true},
      {"  ab|c", kKeyHome, 0, 0, "  |abc", true},
      {"  |abc", kKeyHome, 0, 0, "|  abc", true},
      {"a|bc", kKeyEnd, 0, 0, "abc|", true},
      {"a\nb|c", kKeyHome, P, 0, "|a\nbc", true},
      {"a|\nbc", kKeyEnd, P, 0, "a\nbc|", true},
      {"a|bc", kKeyEnd, S, 0, "a^bc|", true},
      {"def f():|", kKeyReturn, 0, 0, "def f():\n    |", true},
      {"ab|", kKeyReturn, P, 0, "ab|", false},
      {"ab|", kKeyReturn, C, 0, "ab|", false},
      {"x|", kKeyTab, 0, 0, "x   |", true},
      {"    x|", kKeyTab, S, 0, "x|", true},
      {"x|", kKeyTab, P, 0, "x|", false},
      {"a^b|", kKeyEscape, 0, 0, "ab|", true},
      {"ab|", kKeyEscape, 0, 0, "ab|", false},
      {"ab|c", kKeyCharacter, P, 'a', "^abc|", true},
      {"ab|", kKeyCharacter, 0, 'a', "ab|", false},
      {"^a\nb|", kKeyCharacter, P, '/', "^# a\n# b|", true},
      {"^a|", kKeyCharacter, P, ']', "^    a|", true},
      {"^    a|", kKeyCharacter, P, '[', "^a|", true},
      {"ab|", kKeyCharacter, P, 'q', "ab|", false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " key " + std::to_string(c.code) + " mods " + std::to_string(c.modifiers));
    // A fresh view for each case keeps undo history, open lists and selections from leaking into
    // the next one.
    testing::ViewFixture f;
    setMarked(f.view, c.before);
    const KLUEvent e = key(c.code, c.modifiers, c.character);
    EXPECT_EQ(f.view.onInput(&e), c.handled);
    EXPECT_EQ(marked(f.view), c.after);
  }
}

TEST(CodeViewKeys, UndoAndRedoChords) {
  testing::ViewFixture f;
  setMarked(f.view, "ab|");
  f.view.insertText("c", 1);
  EXPECT_EQ(marked(f.view), "abc|");
  KLUEvent undo = key(kKeyCharacter, P, 'z');
  EXPECT_TRUE(f.view.onInput(&undo));
  EXPECT_EQ(marked(f.view), "ab|");
  // Redo has two chords, shift with z and plain y. The character stays a lower-case z, and the
  // shift is told by the modifier alone.
  KLUEvent redo = key(kKeyCharacter, P | S, 'z');
  EXPECT_TRUE(f.view.onInput(&redo));
  EXPECT_EQ(marked(f.view), "abc|");
  EXPECT_TRUE(f.view.onInput(&undo));
  KLUEvent redoY = key(kKeyCharacter, P, 'y');
  EXPECT_TRUE(f.view.onInput(&redoY));
  EXPECT_EQ(marked(f.view), "abc|");
}

TEST(CodeViewKeys, AnOpenListTakesArrowsEnterTabAndEscape) {
  testing::ViewFixture f;
  setMarked(f.view, "world.|");
  f.view.updateCompletions();
  // The two presses of Down below must be able to reach index 2, which takes at least three items.
  ASSERT_GE(f.view.completions.size(), 3u);
  KLUEvent up = key(kKeyUp), down = key(kKeyDown);
  EXPECT_TRUE(f.view.onInput(&up));
  EXPECT_EQ(f.view.selectedCompletion, 0u) << "stops at the first item";
  EXPECT_TRUE(f.view.onInput(&down));
  EXPECT_TRUE(f.view.onInput(&down));
  EXPECT_EQ(f.view.selectedCompletion, 2u);
  for (size_t i = 0; i < f.view.completions.size() + 3; ++i) f.view.onInput(&down);
  EXPECT_EQ(f.view.selectedCompletion, f.view.completions.size() - 1) << "stops at the last item";
  // The label is copied before Tab, since accepting the item changes the state it is read from.
  const std::string label = f.view.completions[f.view.selectedCompletion].label;
  KLUEvent tab = key(kKeyTab);
  EXPECT_TRUE(f.view.onInput(&tab));
  // The comparison stops after the label, as accepting a function may add parentheses behind it.
  // The 6 is the length of "world.".
  EXPECT_EQ(f.view.buffer.lines.lines()[0].substr(0, 6 + label.size()), "world." + label);

  setMarked(f.view, "world.sp|");
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  // While the list is open a newline accepts the selected item instead of breaking the line, and
  // the caret lands between the parentheses.
  f.view.insertText("\n", 1);
  EXPECT_EQ(marked(f.view), "world.spawn(|)");

  setMarked(f.view, "world.|");
  f.view.updateCompletions();
  KLUEvent escape = key(kKeyEscape);
  EXPECT_TRUE(f.view.onInput(&escape));
  EXPECT_TRUE(f.view.completions.empty());
  EXPECT_EQ(marked(f.view), "world.|");
}

TEST(CodeViewKeys, EscapeClosesOneThingAtATime) {
  testing::ViewFixture f;
  KLUEvent escape = key(kKeyEscape);
  // Three things are open at once: a selection, the find bar and the parameter card. Escape takes
  // them in the order card, bar, selection, one for each press.
  setMarked(f.view, "^draw.rect(|");
  f.view.find.barOpen = true;
  ASSERT_TRUE(f.view.editAction(14)) << "Show Parameters";
  ASSERT_TRUE(f.view.parameterCardVisible());
  EXPECT_TRUE(f.view.onInput(&escape));
  EXPECT_FALSE(f.view.parameterCardVisible());
  EXPECT_TRUE(f.view.find.barOpen);
  EXPECT_TRUE(f.view.onInput(&escape));
  EXPECT_FALSE(f.view.find.barOpen);
  EXPECT_TRUE(f.view.buffer.hasSelection());
  EXPECT_TRUE(f.view.onInput(&escape));
  EXPECT_FALSE(f.view.buffer.hasSelection());
}

TEST(CodeViewKeys, PagingMovesByTheVisibleLines) {
  testing::ViewFixture f(false, 640, 200);  // 10 lines of 20
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line\n";
  f.view.setText(text);
  KLUEvent down = key(kKeyPageDown), up = key(kKeyPageUp, S);
  EXPECT_TRUE(f.view.onInput(&down));
  // A page is the visible lines less one, 10 - 1 = 9, so one line of the old page stays in sight.
  EXPECT_EQ(f.view.buffer.caret.line, 9);
  EXPECT_TRUE(f.view.onInput(&up));
  EXPECT_EQ(f.view.buffer.caret.line, 0);
  EXPECT_TRUE(f.view.buffer.hasSelection());
}

TEST(CodeViewEditActions, JumpToSymbolTakesAOneLineSelection) {
  testing::ViewFixture f;
  // The spaces around the selected word are trimmed before it becomes the query. A selection over
  // two lines is not used, so the second part starts with an empty query.
  setMarked(f.view, "^  spawn  |\nx = 1\n");
  EXPECT_TRUE(f.view.editAction(12));
  EXPECT_TRUE(f.view.symbolsPanel.open);
  EXPECT_EQ(f.view.symbolsPanel.query, "spawn");
  f.view.closeSymbolsPanel();
  setMarked(f.view, "^a\nb|");
  EXPECT_TRUE(f.view.editAction(12));
  EXPECT_EQ(f.view.symbolsPanel.query, "");
}

TEST(CodeViewEditActions, CommandStateSaysWhyNot) {
  testing::ViewFixture f;
  setMarked(f.view, "x = y|");
  const char* reason = nullptr;
  // The state is 1 for a command that can run, 0 for one that cannot, with the reason filled in,
  // and -1 for a command the view does not know.
  EXPECT_EQ(f.view.commandState("edit.copy", &reason), 0);
  EXPECT_STREQ(reason, "Nothing is selected");
  EXPECT_EQ(f.view.commandState("edit.undo", &reason), 0);
  EXPECT_STREQ(reason, "Nothing to undo");
  // The caret stands just behind y, and touching the end of a name is enough to count as being on
  // it.
  EXPECT_EQ(f.view.commandState("edit.jump-to-definition", &reason), 1);
  setMarked(f.view, "x = 1 |");
  EXPECT_EQ(f.view.commandState("edit.jump-to-definition", &reason), 0);
  EXPECT_STREQ(reason, "No name at the caret");
  EXPECT_EQ(f.view.commandState("edit.show-picker", &reason), 1);
  EXPECT_EQ(f.view.commandState("file.save", &reason), -1);
}

TEST(CodeViewEditActions, CutDeletesTheSelectionOnly) {
  testing::ViewFixture f;
  setMarked(f.view, "a^bc|d");
  EXPECT_TRUE(f.view.editAction(2));
  EXPECT_EQ(marked(f.view), "a|d");
  // The first cut removed the selection, so the second has nothing to take and reports false, as
  // does a number that is no action.
  EXPECT_FALSE(f.view.editAction(2));
  EXPECT_FALSE(f.view.editAction(99));
}

// The parameter card follows the call it opened for: the argument being
// written, Escape for that call only, and the caret leaving the call.
TEST(CodeViewKeys, TheParameterCardFollowsItsCall) {
  testing::ViewFixture f;
  KLUEvent escape = key(kKeyEscape), right = key(kKeyRight), left = key(kKeyLeft);
  setMarked(f.view, "|");
  testing::type(f.view, "draw.rect(");
  ASSERT_TRUE(f.view.parameterCardVisible());
  EXPECT_EQ(f.view.activeParameter, 0);
  testing::type(f.view, "1,");
  EXPECT_EQ(f.view.activeParameter, 1);
  testing::type(f.view, " 2, 3, 4, fill=");
  // A keyword argument chooses its parameter by name, not by position. The index has to be checked
  // against -1 before use elsewhere, since -1 means that no parameter is active.
  EXPECT_EQ(f.view.parameterSignature.params[size_t(f.view.activeParameter)].name, "fill");
  // An open completion list would take the Escape meant for the card.
  f.view.closeCompletions();
  EXPECT_TRUE(f.view.onInput(&escape));
  EXPECT_FALSE(f.view.parameterCardVisible()) << "dismissed for this call";
  // Typing the '(' put its ')' behind the caret, so one step to the right leaves the call.
  EXPECT_TRUE(f.view.onInput(&right));
  testing::type(f.view, "\ndraw.line(");
  EXPECT_TRUE(f.view.parameterCardVisible()) << "the next call shows it again";
  EXPECT_TRUE(f.view.onInput(&right));
  EXPECT_FALSE(f.view.parameterCardVisible()) << "the caret left the call";
  EXPECT_TRUE(f.view.onInput(&left));
  EXPECT_FALSE(f.view.parameterCardVisible()) << "back inside without a new request";
  testing::type(f.view, "1, 2, 3, 4, 5");
  EXPECT_TRUE(f.view.parameterCardVisible()) << "a typed comma asks again";
  // draw.line takes four plain values, so the fifth one matches no parameter.
  EXPECT_EQ(f.view.activeParameter, -1) << "past the last plain parameter";
}

}  // namespace
}  // namespace klu::code
