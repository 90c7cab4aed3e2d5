// The code view's lifecycle: text replaced in place, reveals, problems that
// follow edits and hide on request, the debounced check, wake times, large
// files, the settings text, the C interface's copies and the touch keys.
#include <gtest/gtest.h>

#include <cstring>

#include "code_view_support.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/code/touch_keys.h"

namespace klu::code {
namespace {

using testing::marked;
using testing::setMarked;

// Checks the code view over its whole life: setting and replacing text, checking it, waking for
// timers, and serving the C interface, touch keys, symbol jumps and scrolling. Edits change the
// buffer and its revision, and a later frame call with a given time runs the check, applies
// waiting reveals and publishes requests to the shell. Time comes only from those frame calls and
// event times, so their order and values matter in each test. Positions are zero-based lines and
// byte columns, except in the caret's status text.
TEST(CodeViewText, ReplacingWithTheSameTextChangesNothing) {
  testing::ViewFixture f;
  f.view.setText("a\r\nb\n");
  const uint64_t revision = f.view.buffer.revision;
  // The two texts differ only in where their line endings are \r\n. Both are read to the same
  // lines, so there is no edit, no new revision and nothing to undo.
  f.view.replaceText("a\nb\r\n");
  EXPECT_EQ(f.view.buffer.revision, revision);
  EXPECT_TRUE(f.view.buffer.history.undoStack.empty());
}

TEST(CodeViewText, ReplacingKeepsTheCaretAndIsOneUndo) {
  testing::ViewFixture f;
  setMarked(f.view, "x = 1\ny = 2\nz = |3\n");
  // The change lies on the first line, before the caret, which therefore stays on its line and
  // column instead of jumping to the top.
  f.view.replaceText("x = 100\ny = 2\nz = 3\n");
  EXPECT_EQ(marked(f.view), "x = 100\ny = 2\nz = |3\n");
  ASSERT_EQ(f.view.buffer.history.undoStack.size(), 1u);
  EXPECT_TRUE(f.view.editAction(0));
  EXPECT_EQ(f.view.text(), "x = 1\ny = 2\nz = 3\n");
}

TEST(CodeViewText, ReplacingAMultiByteCharacterTakesItWhole) {
  testing::ViewFixture f;
  f.view.setText("s = \"\xC3\xA9\"");  // é
  // Both characters begin with the byte C3 and differ in the second one. A comparison by bytes
  // alone would replace only A9 with A8 and leave an edit that starts in the middle of a
  // character.
  f.view.replaceText("s = \"\xC3\xA8\"");  // è: same first byte
  ASSERT_EQ(f.view.buffer.history.undoStack.size(), 1u);
  const TextEdit& edit = f.view.buffer.history.undoStack[0].edits[0];
  EXPECT_EQ(edit.removed, "\xC3\xA9");
  EXPECT_EQ(edit.inserted, "\xC3\xA8");
}

TEST(CodeViewText, RevealGoesToTheLineOfItsOwnModuleOnly) {
  testing::ViewFixture f;
  f.view.setModuleName("player");
  f.view.reveal("player.py", "line:12");
  // The line is remembered until there is a text to show it in; the frame after setText then moves
  // the caret there.
  EXPECT_EQ(f.view.pendingRevealLine, 12) << "no text yet: kept for later";
  std::string text;
  for (int i = 0; i < 40; ++i) text += "x = " + std::to_string(i) + "\n";
  f.view.setText(text);
  f.view.frame(1);
  EXPECT_EQ(f.view.buffer.caret.line, 12);
  f.view.reveal("player.py", "line:20");
  EXPECT_EQ(f.view.buffer.caret.line, 20);
  // The file name without .py has to equal the module name. A reveal for another module is
  // dropped, not kept waiting, so the pending line stays at -1.
  f.view.reveal("enemy.py", "line:3");
  f.view.frame(2);
  EXPECT_EQ(f.view.buffer.caret.line, 20);
  EXPECT_EQ(f.view.pendingRevealLine, -1);
}

TEST(CodeViewProblems, AreCheckedHalfASecondAfterTheLastEdit) {
  testing::ViewFixture f;
  f.view.setText("def update():\n    x = undefined_name\n");
  f.view.frame(0.0);
  EXPECT_EQ(f.view.checks, 1u) << "a new text is checked on the next frame";
  EXPECT_FALSE(f.view.problems.empty());
  // Column 22 is the end of the second line, so the edit turns undefined_name into
  // undefined_names.
  f.view.buffer.moveCaret({1, 22}, false);
  f.view.insertText("s", 1);
  f.view.frame(0.2);
  EXPECT_EQ(f.view.checks, 1u);
  // The edit came after the frame at 0.0, so the check is due at 0.0 + 0.5. The frame at 0.2 does
  // not push it back.
  EXPECT_DOUBLE_EQ(f.view.nextWakeTime(), 0.5);
  f.view.frame(0.6);
  EXPECT_EQ(f.view.checks, 2u);
}

TEST(CodeViewProblems, FollowEditsAndStayInsideTheText) {
  testing::ViewFixture f;
  f.view.setText("a\nb\nc = zz\n");
  f.view.frame(0);
  Problem p;
  p.start = {2, 4};
  p.end = {2, 6};
  p.isError = true;
  p.code = 7;
  p.message = "Unknown name";
  f.view.problems = {p};
  f.view.buffer.moveCaret({0, 0}, false);
  f.view.insertText("\n", 1);
  ASSERT_EQ(f.view.problems.size(), 1u);
  EXPECT_EQ(f.view.problems[0].start.line, 3) << "moved down with its line";
  // Select all and a typed q leave a text of one character, far shorter than the old problem's
  // position. What remains of the problems must fit inside it, because they are drawn until the
  // next check replaces them.
  f.view.editAction(3);
  f.view.insertText("q", 1);
  for (const Problem& q : f.view.problems) {
    EXPECT_LE(q.start.line, f.view.buffer.lines.lineCount() - 1);
    EXPECT_LE(q.end.column, int32_t(f.view.buffer.lines.lines()[size_t(q.end.line)].size()));
  }
  f.view.frame(0.1);  // drawing an old problem reads nothing past the text
}

TEST(CodeViewProblems, HideMessageRemovesTheGapUntilTheTextIsReplaced) {
  testing::ViewFixture f;
  f.view.setText("a\nb\nc\nd\ne\nf\n");
  Problem p;
  p.start = {4, 0};
  p.end = {4, 1};
  p.isError = true;
  p.code = 3;
  p.message = "Broken";
  // Problems set directly bring no gap with them; updateMessageGaps has to be called to make room
  // below their lines.
  f.view.problems = {p};
  f.view.updateMessageGaps();
  EXPECT_GT(f.view.buffer.layout.blockHeight(4), 0);
  f.view.frame(0);
  // Elements belong to a frame, so the close button can be found only after one was made. The 4 is
  // the line of the message it closes.
  const Element* close = f.view.findElement(11, 4);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(f.view.onAction(*close, 1));
  EXPECT_EQ(f.view.buffer.layout.blockHeight(4), 0);
  // Setting the text forgets which messages were hidden, even though the text is the same, so the
  // same problem gets its gap back.
  f.view.setText("a\nb\nc\nd\ne\nf\n");
  f.view.problems = {p};
  f.view.updateMessageGaps();
  EXPECT_GT(f.view.buffer.layout.blockHeight(4), 0);
}

TEST(CodeViewProblems, TheWordBeingCompletedIsNotFlagged) {
  testing::ViewFixture f;
  setMarked(f.view, "x = wor|");
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  f.view.checkScript();
  // Column 4 is where wor begins. It is an unknown name, but one still being typed.
  for (const Problem& p : f.view.problems) EXPECT_FALSE(p.start.line == 0 && p.start.column == 4);
  // The flag remembers that a problem was held back, so that closing the list leads to another
  // check, which the next frame runs.
  EXPECT_TRUE(f.view.hiddenAtCaret);
  f.view.closeCompletions();
  const uint32_t before = f.view.checks;
  f.view.frame(0);
  EXPECT_EQ(f.view.checks, before + 1);
}

TEST(CodeViewText, AFileTooLargeOpensReadOnlyAndKeepsItsText) {
  testing::ViewFixture f;
  // The first line is four times the limit for an editable line. The view shows a cut line, while
  // text() still returns the whole file, so saving it loses nothing.
  std::string huge(kMaxEditableLineBytes * 4, 'a');
  huge += "\nprint(1)\n";
  f.view.setText(huge);
  EXPECT_TRUE(f.view.readOnly);
  f.view.insertText("x", 1);
  EXPECT_FALSE(f.view.editAction(0));
  EXPECT_EQ(f.view.text(), huge) << "nothing of the file is lost";
  EXPECT_LE(f.view.buffer.lines.lines()[0].size(), kMaxEditableLineBytes);
  f.view.frame(0);
  bool message = false;
  for (const Element& e : f.view.elements)
    message = message || std::string(f.view.elements.text(e.idText)) == "code.readonly";
  EXPECT_TRUE(message);
}

// The problems of a text too large to edit are those of the whole text, as
// the game and MCP's check read it, not of the cut part the view shows.
TEST(CodeViewText, AFileTooLargeToEditIsCheckedWhole) {
  std::string items;
  while (items.size() < kMaxEditableLineBytes * 8) items += "0, ";
  // The closing bracket and the last line lie far behind the point where the shown line is cut.
  // The first case would fail if only the shown part were checked, and the third would miss its
  // unknown y.
  struct Case {
    std::string text;
    bool clean;
  } cases[] = {
      {"x = [" + items + "1]\nprint(x)\n", true},
      {"x = [" + items + "1\nprint(x)\n", false},
      {"x = [" + items + "1]\nprint(y)\n", false},
  };
  for (const Case& c : cases) {
    // The trace takes just the last 20 characters, because the cases differ at their ends and the
    // texts are huge.
    SCOPED_TRACE(c.text.substr(c.text.size() - 20));
    testing::ViewFixture f;
    f.view.setText(c.text);
    ASSERT_TRUE(f.view.readOnly);
    f.view.checkScript();
    int errors = 0;
    for (const Problem& p : f.view.problems) {
      if (!p.isError) continue;
      ++errors;
      // An error found behind the cut still needs a place inside the shown lines, or drawing it
      // would read past them.
      EXPECT_LT(p.start.line, f.view.buffer.lines.lineCount());
      EXPECT_LE(size_t(p.start.column), f.view.buffer.lines.lines()[size_t(p.start.line)].size());
    }
    EXPECT_EQ(errors == 0, c.clean) << errors;
  }
}

TEST(CodeViewText, SettingsTextMustBeOneJsonValue) {
  testing::ViewFixture f;
  EXPECT_TRUE(f.view.setSettingsText(""));
  EXPECT_TRUE(f.view.setSettingsText("{} \n"));
  // White space may follow the value, as in the case above, but a second token makes the text
  // invalid. An empty text is accepted as no settings.
  EXPECT_FALSE(f.view.setSettingsText("{} x"));
  EXPECT_TRUE(f.view.setSettingsText("{\"mechanics\": [{\"id\": \"jump\", \"module\": \"jumping\"}]}"));
}

TEST(CodeViewWake, TheCaretBlinksEveryHalfSecond) {
  testing::ViewFixture f;
  f.view.setText("x");
  f.view.frame(0);
  // The wake time is the next multiple of half a second counted from the blink's start, not from
  // now: 10.2 gives 10.5 and 10.7 gives 11.0. Without focus there is no blink, and 0 means nothing
  // to wake for.
  f.view.caretBlinkStart = 10;
  f.view.now = 10.2;
  EXPECT_DOUBLE_EQ(f.view.nextWakeTime(), 10.5);
  f.view.now = 10.7;
  EXPECT_DOUBLE_EQ(f.view.nextWakeTime(), 11.0);
  f.view.setFocused(false);
  EXPECT_DOUBLE_EQ(f.view.nextWakeTime(), 0.0);
}

TEST(CodeViewCInterface, CopiesCutAtACharacter) {
  KLUView* view = klu_view_create(1, nullptr);
  ASSERT_NE(view, nullptr);
  klu_view_code_set_text(view, "a\xC3\xA9", 3);
  char buffer[8] = {};
  // The return value is the full length of 3 even when the copy is cut, so a caller can tell that
  // its buffer was too small. Two bytes have room for the a and the ending zero but not for the
  // two-byte é.
  EXPECT_EQ(klu_view_code_text(view, buffer, 2), 3u);
  EXPECT_EQ(std::string(buffer), "a");
  EXPECT_EQ(klu_view_code_text(view, buffer, 8), 3u);
  EXPECT_EQ(std::string(buffer, 3), "a\xC3\xA9");
  klu_view_code_set_module(view, nullptr);
  klu_view_code_go_to(view, 0, 1);
  EXPECT_EQ(klu_view_code_selection(view, buffer, 8), 0u);
  // Action 3 selects everything, so the selection grows from 0 to all 3 bytes.
  EXPECT_EQ(klu_view_edit_action(view, 3), 1);
  EXPECT_EQ(klu_view_code_selection(view, buffer, 8), 3u);
  EXPECT_EQ(klu_view_edit_state(view) & 4, 4);
  EXPECT_EQ(klu_view_code_color_chosen(view, 5, 0xFF0000FF, 1), 0) << "no request pending";
  klu_view_code_color_cancelled(view, 5);
  EXPECT_EQ(klu_view_code_text(nullptr, buffer, 8), 0u);
  klu_view_destroy(view);
  // Kind 0 makes a view that is not a code view. The code calls have to notice this and do nothing
  // rather than treat it as one.
  KLUView* kit = klu_view_create(0, nullptr);
  klu_view_code_set_text(kit, "x", 1);
  EXPECT_EQ(klu_view_code_text(kit, buffer, 8), 0u) << "another kind does nothing";
  klu_view_destroy(kit);
}

TEST(CodeViewCInterface, ChecksAsMainWithoutAModuleName) {
  KLUView* view = klu_view_create(1, nullptr);
  klu_view_code_set_module(view, "enemy");
  klu_view_code_set_module(view, nullptr);
  // The cast relies on the handle beginning with its View pointer, and on kind 1 having made a
  // CodeView.
  auto* code = static_cast<CodeView*>(*reinterpret_cast<View**>(view));
  EXPECT_EQ(code->moduleName, "main");
  klu_view_destroy(view);
}

// Touch keys.

const TouchKey& keyNamed(const char* name) {
  uint32_t count = 0;
  const TouchKey* keys = touchKeys(&count);
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(keys[i].name, name) == 0) return keys[i];
  // A missing name marks the test as failed but still returns a key, since the function has to
  // return a reference to something.
  ADD_FAILURE() << name;
  return keys[0];
}

TEST(TouchKeys, TheTableHasItsKeysInOrder) {
  uint32_t count = 0;
  const TouchKey* keys = touchKeys(&count);
  ASSERT_EQ(count, kTouchKeyCount);
  EXPECT_EQ(keys[0].kind, kKeyTrackpad);
  // Tests below name keys by their place in the table, so moving a key means changing those
  // numbers too.
  EXPECT_EQ(keys[14].alternateCount, 3u);
  EXPECT_STREQ(keys[14].alternates[2].text, "!=");
  EXPECT_STREQ(keys[29].text, "@");
  EXPECT_EQ(keys[34].kind, kKeyPaste);
}

TEST(TouchKeys, PairsWrapTheSelection) {
  testing::ViewFixture f(true);
  setMarked(f.view, "^ab|");
  EXPECT_TRUE(f.view.pressTouchKey(keyNamed("Parentheses")));
  // The selection stays on the wrapped text, inside the new parentheses.
  EXPECT_EQ(marked(f.view), "(^ab|)");
  setMarked(f.view, "|");
  EXPECT_TRUE(f.view.pressTouchKey(keyNamed("Parentheses")));
  EXPECT_EQ(marked(f.view), "(|)");
}

TEST(TouchKeys, AlternatesComeFromTheMenu) {
  testing::ViewFixture f(true);
  setMarked(f.view, "a |");
  // Both numbers count from one: 14 + 1 stands for keys[14], and command 3 for its alternates[2],
  // the "!=". A value of 0 is left free for no open menu.
  f.view.pendingKeyMenu = 14 + 1;
  f.view.onMenuCommand(3);
  EXPECT_EQ(marked(f.view), "a !=|");
  setMarked(f.view, "    x|");
  f.view.pendingKeyMenu = 6 + 1;
  f.view.onMenuCommand(2);
  EXPECT_EQ(marked(f.view), "x|");
  // The first answer cleared the pending key, so a second command finds no menu to belong to.
  f.view.onMenuCommand(1);
  EXPECT_EQ(marked(f.view), "x|") << "the menu's answer is taken once";
}

TEST(TouchKeys, SelectModeExtendsUntilAnEdit) {
  testing::ViewFixture f(true);
  setMarked(f.view, "|one two three");
  f.view.pressTouchKey(keyNamed("Select"));
  // With select mode on, each move keeps the anchor: the caret goes from 0 to 4 and then to 8.
  // Typing replaces the selection and ends the mode, so the next move selects nothing.
  f.view.pressTouchKey(keyNamed("Next Word"));
  f.view.pressTouchKey(keyNamed("Next Word"));
  EXPECT_EQ(marked(f.view), "^one two |three");
  f.view.insertText("x", 1);
  f.view.pressTouchKey(keyNamed("Next Word"));
  EXPECT_FALSE(f.view.buffer.hasSelection());
  setMarked(f.view, "ab|");
  EXPECT_FALSE(f.view.pressTouchKey(keyNamed("Undo")));
}

TEST(TouchKeys, CaretStatusCountsCharacters) {
  testing::ViewFixture f(true);
  setMarked(f.view, "\xC3\xA9|x");
  // The é takes two bytes but one column. The caret stands behind one character, and the status
  // counts from one, which gives column 2.
  EXPECT_EQ(f.view.caretStatusText(false), "Ln 1 \xC2\xB7 Col 2");
  EXPECT_EQ(f.view.caretStatusText(true), "Line 1, column 2");
}

TEST(Trackpad, DecidesTheAxisThenStepsWithARemainder) {
  TrackpadGesture g;
  // Three units are too few to choose an axis, so nothing moves yet. One more unit settles it as
  // horizontal.
  TrackpadSteps s = g.step(3, 0, 0.0);
  EXPECT_EQ(s.characters, 0);
  s = g.step(1, 0, 0.5);
  EXPECT_EQ(g.axis, 1);
  s = g.step(25, 0, 1.0);  // 25 units in half a second: slow
  EXPECT_EQ(s.characters, 2);
  // One character takes 10 units, so 25 units make 2 steps and leave 0.5 of a step for the next
  // move. The 4 units spent on choosing the axis are not counted.
  EXPECT_NEAR(g.remainder, 0.5f, 1e-4f);
  TrackpadGesture fast;
  fast.step(10, 0, 0.0);
  // 36 units in a hundredth of a second is fast, and fast moves step by words instead of
  // characters.
  s = fast.step(36, 0, 0.01);
  EXPECT_EQ(fast.fast, 1);
  EXPECT_EQ(s.words, 1);
}

TEST(Trackpad, AHugeMoveIsCapped) {
  testing::ViewFixture f(true);
  std::string text(2000, 'a');
  f.view.setText(text);
  f.view.trackpad(0, 0, 0, 0);
  f.view.trackpad(1, 5, 0, 0.5);
  // 100000 units over 1000 seconds is 100 a second, which is still slow. At 10 units a character
  // that would be 10000 steps, yet the caret stops at 400, well before the line's end at 2000, so
  // the cap and not the text stops it.
  f.view.trackpad(1, 100000, 0, 1000.5);  // slow: by characters
  EXPECT_EQ(f.view.buffer.caret.column, 400);
  EXPECT_GT(f.view.buffer.caret.column, 0);
}

}  // namespace
}  // namespace klu::code

namespace klu::code {
namespace {

// A click count of 1 makes it a single click; modifiers stay 0 unless the caller sets them.
KLUEvent press(int type, float x, float y) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.clickCount = 1;
  return e;
}

TEST(JumpToSymbol, AClickOutsideThePanelClosesIt) {
  testing::ViewFixture f(false, 640, 480);
  f.view.setText("def update():\n    pass\n");
  f.view.openSymbolsPanel("");
  f.view.frame(0);
  // The panel's rectangle is read after a frame has laid it out. Two points below its top edge
  // there is no row to choose, so the click tests the panel itself.
  const Rect panel = f.view.symbolPanelRect();
  KLUEvent down = press(kEventPointerDown, panel.left + 20, panel.top + 2), up = press(kEventPointerUp, panel.left + 20, panel.top + 2);
  f.view.handleEvent(&down);
  f.view.handleEvent(&up);
  EXPECT_TRUE(f.view.symbolsPanel.open) << "a press on the panel's edge keeps it";
  down = press(kEventPointerDown, 4, 470);
  up = press(kEventPointerUp, 4, 470);
  f.view.handleEvent(&down);
  f.view.handleEvent(&up);
  EXPECT_FALSE(f.view.symbolsPanel.open);
}

TEST(JumpToSymbol, EnterJumpsToTheSymbolsLine) {
  testing::ViewFixture f;
  f.view.setText("x = 1\n\ndef update():\n    pass\n");
  f.view.openSymbolsPanel("upd");
  // Enter reaches an open panel as inserted text, and the panel takes it as its choice.
  f.view.insertText("\n", 1);
  EXPECT_FALSE(f.view.symbolsPanel.open);
  EXPECT_EQ(f.view.buffer.caret.line, 2);
}

TEST(JumpToSymbol, AnotherScriptsSymbolAsksTheShellToOpenIt) {
  testing::ViewFixture f;
  f.view.setProjectFile("enemy.py", "x = 0\n\ndef chase(e):\n    pass\n");
  f.view.setText("x = 1\n");
  f.view.openSymbolsPanel("chase");
  ASSERT_FALSE(f.view.symbolsPanel.matches.empty());
  const Symbol& s = f.view.symbolsPanel.candidates[f.view.symbolsPanel.matches[0].index];
  EXPECT_EQ(s.module, "enemy");
  // The 0 is a place in matches, not in candidates.
  EXPECT_TRUE(f.view.chooseSymbol(0));
  const KLUFrame* fr = f.view.frame(0);
  // The view cannot open another script itself. It puts a numbered request into the frame, with
  // the module name and a zero-based line, and leaves its own caret alone.
  EXPECT_EQ(fr->sourceRequest, 1u);
  EXPECT_STREQ(fr->sourceModule, "enemy");
  EXPECT_EQ(fr->sourceLine, 2);
  EXPECT_EQ(fr->sourceColumn, 0);
  EXPECT_EQ(fr->shellRequest, 0u) << "the chrome has nothing to open";
  EXPECT_EQ(f.view.buffer.caret.line, 0) << "this script's caret stays";
}

// Jump to Definition from the keyboard and from a Ctrl-click, into another script.
struct TwoScripts : ::testing::Test {
  testing::ViewFixture f;
  void SetUp() override {
    f.view.setProjectFile("follow.py", "# mechanics\n\ndef camera(x):\n    return x\n\nSPEED = 3\n");
    f.view.setText("def update():\n    follow.camera(1)\n    camera = 2\n");
    f.view.frame(0);
  }
  const KLUFrame* ctrlJ() {
    KLUEvent e{};
    e.type = kEventKeyDown;
    e.keyCode = kKeyCharacter;
    e.character = 'j';
    e.modifiers = kModPrimary;
    EXPECT_TRUE(f.view.handleEvent(&e));
    return f.view.frame(1);
  }
};

// The frame's source request: its number, follow.py and the line, column 0.
void expectFollowAt(const KLUFrame* fr, uint32_t number, int line) {
  EXPECT_EQ(fr->sourceRequest, number);
  EXPECT_STREQ(fr->sourceModule, "follow");
  EXPECT_EQ(fr->sourceLine, line);
  EXPECT_EQ(fr->sourceColumn, 0);
}

TEST_F(TwoScripts, CtrlJOnAQualifiedNameAsksForTheOtherScriptsLine) {
  // In "    follow.camera(1)" follow takes columns 4 to 9 and camera 11 to 16.
  f.view.goToLine(1, 12);  // inside camera
  expectFollowAt(ctrlJ(), 1, 2);
  EXPECT_FALSE(f.view.symbolsPanel.open);
  // The same place asked again is a new request; a frame alone repeats the old one.
  EXPECT_EQ(f.view.frame(2)->sourceRequest, 1u);
  // The number rises with each jump, which lets the shell tell a new request for the same place
  // from a frame that repeats the last one.
  EXPECT_EQ(ctrlJ()->sourceRequest, 2u);
}

TEST_F(TwoScripts, CtrlJOnTheModuleNameAsksForItsTop) {
  f.view.goToLine(1, 6);  // inside follow
  expectFollowAt(ctrlJ(), 1, 0);
}

TEST_F(TwoScripts, ANameOfThisScriptStaysHere) {
  // follow.py defines camera too; this file's own name wins.
  f.view.setText("camera = 2\n\ndef update():\n    return camera\n");
  f.view.goToLine(3, 12);
  const KLUFrame* fr = ctrlJ();
  EXPECT_EQ(fr->sourceRequest, 0u);
  EXPECT_EQ(f.view.buffer.caret.line, 0);
}

TEST_F(TwoScripts, ACtrlClickOnTheCallAsksForTheScript) {
  f.view.goToLine(1, 7);
  const Rect caret = f.view.caretRect();
  KLUEvent down = press(kEventPointerDown, caret.left + 2, (caret.top + caret.bottom) * 0.5f);
  down.modifiers = kModPrimary;
  KLUEvent up = down;
  up.type = kEventPointerUp;
  f.view.handleEvent(&down);
  f.view.handleEvent(&up);
  expectFollowAt(f.view.frame(1), 1, 0);
}

// A two-finger pan down at the top of a long text: the text follows with a
// rubber band while the fingers hold it, and springs back to the top after.
TEST(CodeViewScroll, APullPastTheTopBandsWhileHeldAndSpringsBack) {
  testing::ViewFixture f(true);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "x = " + std::to_string(i) + "\n";
  f.view.setText(text);
  f.view.frame(1);
  auto pan = [&](int phase, float dy, double time) {
    KLUEvent e{};
    e.type = kEventScroll;
    e.pointerKind = 1;
    e.x = 300;
    e.y = 200;
    e.dy = dy;
    e.scrollPhase = phase;
    e.time = time;
    f.view.handleEvent(&e);
  };
  // Phase 1 begins the pan, 2 continues it and 3 lifts the fingers. The pull adds up to 100, of
  // which the band shows only a part, as a negative scroll offset.
  pan(1, 50, 1.0);
  pan(2, 50, 1.1);
  f.view.frame(1.2);
  const float held = f.view.textScrollY;
  EXPECT_LT(held, -10) << "the text shows past its top";
  EXPECT_GT(held, -100) << "by less than the pull";
  f.view.frame(1.3);
  EXPECT_EQ(f.view.textScrollY, held) << "held still, the band holds";
  pan(3, 0, 1.4);
  f.view.frame(1.4 + 1.0 / 60);
  EXPECT_LT(f.view.textScrollY, -1) << "springs back, not snapped";
  // The frames run on to 1.5 seconds after the release, by when the offset must be exactly 0 and
  // not merely close to it.
  for (int k = 2; k <= 90; ++k) f.view.frame(1.4 + k / 60.0);
  EXPECT_EQ(f.view.textScrollY, 0);
}

}  // namespace
}  // namespace klu::code
