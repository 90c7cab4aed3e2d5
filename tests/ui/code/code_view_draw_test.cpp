// The code view's frames as draw-list goldens of a fixture script at desktop
// and touch metrics, and the chunk rule: typing redraws the chunk of its
// line, caret moves and scrolling redraw none.
// Regenerate the goldens with KELTO_UPDATE_GOLDEN=1 and review the diff.
#include <gtest/gtest.h>

#include "code_view_support.h"
#include "help_fixture.h"
#include "tests/ui/test_support/draw_list_text.h"

namespace klu::code {
namespace {

using testing::setMarked;

// Compares whole frames of the code view with stored text goldens and counts how many text chunks
// a frame redraws. prepare loads this script and plants one known problem, so the goldens do not
// depend on what the checker reports. Times are passed in by hand, which makes the caret's blink
// and the delayed check repeatable. Columns in the tests refer to this text, so changing it moves
// selections and problems as well as goldens.
const char* kScript =
    "# Bouncing ball\n"
    "SPEED = 120\n"
    "\n"
    "def start():\n"
    "    world.spawn(name=\"ball\", x=10, y=\"20\")\n"
    "\n"
    "def update():\n"
    "\tball = world.get(\"ball\")\n"
    "    ball.x += SPEED * time.dt\n";

// The end column is exclusive: errorAt(8, 4, 8, ...) marks columns 4 to 7, the word ball on the
// last line of the script.
Problem errorAt(int line, int start, int end, const char* message) {
  Problem p;
  p.start = {line, start};
  p.end = {line, end};
  p.isError = true;
  p.code = 12;
  p.message = message;
  return p;
}

std::string frameOf(CodeView& v, double time) {
  const KLUFrame* f = v.frame(time);
  return klu::test::frameText(*f);
}

void prepare(CodeView& v) {
  v.setText(kScript);
  // This frame has to come before the problem is planted, as its check replaces the list of
  // problems.
  v.frame(0.0);  // the first check
  v.problems = {errorAt(8, 4, 8, "Unknown name \xE2\x80\x9C" "ball\xE2\x80\x9D")};
  // Marking the current revision as checked keeps the next frame from running the checker and
  // overwriting the planted problem.
  v.checkedRevision = v.buffer.revision;
  v.updateMessageGaps();
  // The problem was set directly and not through an edit, so the view has to be told to lay out
  // and draw again.
  v.relayout = v.redraw = 1;
}

TEST(CodeViewDraw, DesktopFrameWithSelectionAndProblems) {
  testing::ViewFixture f(false, 520, 360);
  prepare(f.view);
  f.view.buffer.select({4, 4}, {4, 15});
  klu::test::expectGolden("code_view_desktop.txt", frameOf(f.view, 0.1));
}

TEST(CodeViewDraw, TouchFrameWithCompletionsAndTray) {
  testing::ViewFixture f(true, 520, 640);
  Insets tray{1, 360, 410, 0, 0};
  f.view.setInsets(&tray);
  prepare(f.view);
  f.view.buffer.moveCaret({4, 15}, false);
  // Column 11 is just after the s of world.spawn, so the list completes a member of world that
  // begins with s.
  f.view.buffer.moveCaret({4, 11}, false);
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  klu::test::expectGolden("code_view_touch.txt", frameOf(f.view, 0.1));
}

TEST(CodeViewDraw, JumpToSymbolPalette) {
  testing::FixturePages help;
  help.toc = {{"Kelto Modules", true,
               {{"world", "reference/kelto/world", false},
                {"world.update_all()", "reference/kelto/world/update_all", true},
                {"Gamepad", "reference/kelto/gamepad", false},
                {"Gamepad.up", "reference/kelto/gamepad/up", true}}}};
  testing::ViewFixture f(false, 520, 360);
  prepare(f.view);
  f.view.openSymbolsPanel("up");
  ASSERT_FALSE(f.view.symbolsPanel.matches.empty());
  // matches holds indexes into candidates, best first. The script's update has to come before the
  // help entries world.update_all() and Gamepad.up, which contain "up" too.
  EXPECT_EQ(f.view.symbolsPanel.candidates[f.view.symbolsPanel.matches[0].index].name, "update");
  klu::test::expectGolden("code_view_symbols.txt", frameOf(f.view, 0.1));
}

TEST(CodeViewDraw, TypingRedrawsOnlyTheChunkOfItsLine) {
  testing::ViewFixture f(false, 520, 2000);
  std::string text;
  for (int i = 0; i < 80; ++i) text += "value_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  f.view.setText(text);
  f.view.frame(0);
  // The first frame draws the new text; the second one has nothing left to do and gives the count
  // of zero. chunksRedrawn tells of the latest frame, not of a running total.
  f.view.frame(0.01);
  EXPECT_EQ(f.view.chunksRedrawn, 0u) << "a still frame redraws nothing";
  f.view.buffer.moveCaret({40, 3}, false);
  f.view.caretMoved();
  f.view.frame(0.02);
  EXPECT_EQ(f.view.chunksRedrawn, 0u) << "a caret move redraws no chunk";
  f.view.insertText("x", 1);
  f.view.frame(0.03);
  EXPECT_EQ(f.view.chunksRedrawn, 1u);
  f.view.textScrollY = 60;
  f.view.frame(0.04);
  EXPECT_EQ(f.view.chunksRedrawn, 0u) << "scrolling only moves the layers";
}

TEST(CodeViewDraw, TheCaretBlinks) {
  testing::ViewFixture f;
  f.view.setText("x = 1");
  f.view.frame(0);
  f.view.caretBlinkStart = 0;
  auto caretShown = [&](double t) {
    const KLUFrame* fr = f.view.frame(t);
    // The caret has layer 4 to itself, and the layer without commands means the caret is in the
    // hidden half of its blink. With the start at 0 it shows until 0.5, hides until 1.0 and shows
    // again.
    for (uint32_t i = 0; i < fr->layerCount; ++i)
      if (fr->layers[i].id == 4) return fr->layers[i].commandCount > 0;
    return false;
  };
  EXPECT_TRUE(caretShown(0.4));
  EXPECT_FALSE(caretShown(0.7));
  EXPECT_TRUE(caretShown(1.2));
}

TEST(CodeViewDraw, AKeywordInAFindMatchTakesThePlainColour) {
  testing::ViewFixture f;
  f.view.setText("def f(): pass\n");
  f.view.find.open(f.view.buffer, false);
  f.view.find.setQuery(f.view.buffer, "def");
  CommandBuffer list;
  list.init(nullptr);
  // The chunk is drawn straight into a list of its own, so its first command is the first run of
  // text, which here is the matched def.
  f.view.drawTextChunk(0, &list);
  ASSERT_GE(list.count(), 1u);
  EXPECT_EQ(list.commands()[0].colour, f.view.codeTheme().text);
  EXPECT_EQ(std::string(list.textPool() + list.commands()[0].textOffset, list.commands()[0].textLength), "def");
}

}  // namespace
}  // namespace klu::code
