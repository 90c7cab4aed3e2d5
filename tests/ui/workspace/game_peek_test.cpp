// The game peek: a running game shown small over the Code pane while the
// on-screen keyboard folds the Preview away, kept off the caret's line, and
// a tap on it that brings the Preview back.
#include <gtest/gtest.h>

#include <string>

#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/code/code_view.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// Checks the small picture of the running game that lies over the Code pane while the keyboard
// leaves the Preview no room. Each test attaches a session, starts the game and calls
// codeOverPreview, which sizes the window so that the Code pane's content has the wanted size. The
// chrome decides on the peek during layout, so a changed setting, keyboard or caret shows after
// layOut(). The settings are shared by the process and are reset in TearDown.
struct GamePeek : ChromeLayoutFixture {
  game::Session session;
  void SetUp() override {
    ChromeLayoutFixture::SetUp();
    settings::set(settings::kTouchKeyboardLayout, 2);
    session.putText("main.py", "def update():\n    pass\n");
    chrome.setSession(&session);
  }
  void TearDown() override {
    // The session is a member of this struct and so is destroyed before the base fixture's chrome,
    // which has to let go of it here.
    chrome.setSession(nullptr);
    settings::resetAll();
  }
  // Code (1) above Preview (2); the Code pane's content is width x contentHeight
  // once the Preview folds to its header under it.
  void codeOverPreview(float width, float contentHeight) {
    fresh();
    chrome.keyboardInset = 300;
    chrome.keyboardShown = 1;
    // The height adds up the bar, the Code header, the content, the divider, the folded Preview's
    // header and the keyboard: for 600 points of content, 44 + 32 + 600 + 1 + 32 + 300 = 1009.
    use(v(0.5, {pane(kPaneCode), pane(kPanePreview)}), width, 44 + 32 + contentHeight + 1 + 32 + 300);
  }
  std::vector<float> peek() { return {chrome.peekRect[0], chrome.peekRect[1], chrome.peekRect[2], chrome.peekRect[3]}; }
};

TEST_F(GamePeek, TheRunningGameTakesTheCornerAtFullOrHalfSize) {
  session.start(0);
  ASSERT_EQ(session.runState(), 1);
  struct Case {
    float width, height, scale, gameWidth;
  };
  // The game is 320 by 180 at full size and 160 by 90 at half; the 400-wide pane gets no peek at
  // all.
  const Case cases[] = {{1000, 600, 1, 320}, {600, 300, 0.5f, 160}, {400, 300, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    codeOverPreview(c.width, c.height);
    const PaneRecord& code = record(1);
    ASSERT_TRUE(record(2).folded);
    ASSERT_EQ(code.contentRect[2] - code.contentRect[0], c.width);
    ASSERT_EQ(code.contentRect[3] - code.contentRect[1], c.height);
    EXPECT_EQ(chrome.peekScale, c.scale);
    if (c.scale == 0) {
      EXPECT_EQ(chrome.peekPane, 0u);
      EXPECT_EQ(element("chrome.peek"), nullptr);
      continue;
    }
    const float right = code.contentRect[2] - 12, bottom = code.contentRect[3] - 12;
    // The peek sits 12 points in from the right and bottom edges of the content, and its size is
    // worked back from that corner.
    EXPECT_EQ(peek(), (std::vector<float>{right - c.gameWidth, bottom - 180 * c.scale, right, bottom}));
    EXPECT_EQ(chrome.peekPane, 2u);
    EXPECT_TRUE(chrome.peekShown());
    EXPECT_TRUE(chrome.wantsFrame());
    const Element* e = element("chrome.peek");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(chrome.elements.text(e->label), "Show the Preview");
  }
}

TEST_F(GamePeek, NoPeekWithoutTheSettingTheKeyboardOrARunningGame) {
  codeOverPreview(1000, 600);
  EXPECT_EQ(chrome.peekPane, 0u) << "the game is not running";
  session.start(0);
  // One condition at a time is taken away and given back. The peek's return at the end shows that
  // each absence had its own cause and was not left over from the step before.
  settings::set(settings::kTouchKeyboardLayout, 0);
  layOut();
  EXPECT_EQ(chrome.peekPane, 0u);
  settings::set(settings::kTouchKeyboardLayout, 2);
  chrome.keyboardShown = 0;
  layOut();
  EXPECT_EQ(chrome.peekPane, 0u);
  chrome.keyboardShown = 1;
  layOut();
  EXPECT_EQ(chrome.peekPane, 2u);
  // The Preview focused: the Code pane folds and nothing peeks.
  chrome.focusPane(2);
  layOut();
  EXPECT_EQ(chrome.peekPane, 0u);
}

TEST_F(GamePeek, ThePeekMovesToTheTopWhenTheCaretLineIsUnderIt) {
  session.start(0);
  codeOverPreview(1000, 600);
  auto* code = static_cast<code::CodeView*>(record(1).view);
  ASSERT_EQ(record(1).viewKind, kViewCodeEditor);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "x = " + std::to_string(i) + "\n";
  code->setText(text);
  const float c0 = record(1).contentRect[1];
  auto caretTo = [&](int line) {
    code->buffer.caret = code->buffer.anchor = code::TextPos{line, 0};
    // Unscrolled, the caret's place depends on its line alone; adding c0 turns it into window
    // coordinates.
    code->scrollY = 0;
  };
  caretTo(0);
  layOut();
  EXPECT_EQ(chrome.peekRect[3], record(1).contentRect[3] - 12) << "the caret is at the top";
  // Find a line whose caret lies under the bottom place.
  bool moved = false;
  for (int line = 1; line < 60 && !moved; ++line) {
    caretTo(line);
    const KLUTextState* t = code->textInputState();
    if (c0 + t->caretY + t->caretHeight + 4 <= chrome.peekRect[1] || c0 + t->caretY - 4 >= record(1).contentRect[3] - 12)
      continue;
    layOut();
    moved = true;
    EXPECT_EQ(chrome.peekRect[1], c0 + 12);
    EXPECT_EQ(chrome.peekRect[3], c0 + 12 + 180);
  }
  // Without this the test would pass even if no line had ever met the peek.
  EXPECT_TRUE(moved);
}

TEST_F(GamePeek, TappingThePeekFocusesThePreview) {
  session.start(0);
  codeOverPreview(1000, 600);
  ASSERT_TRUE(click("chrome.peek"));
  EXPECT_EQ(chrome.layout.focused, 2u);
  EXPECT_EQ(chrome.peekPane, 0u) << "the Preview unfolds; the Code pane folds";
}

TEST_F(GamePeek, TheOverlayAsksTheShellForTheGameInThePeek) {
  session.start(0);
  codeOverPreview(1000, 600);
  const KLUFrame* f = chrome.overlay.frame(0);
  EXPECT_EQ(f->showsGame, 2);
  EXPECT_EQ(f->gameValue, session.sessionNumber());
  EXPECT_EQ(f->gameRect[0], chrome.peekRect[0]);
  EXPECT_EQ(f->gameRect[1], chrome.peekRect[1]);
  // gameRect holds a width and a height in its last two places, where peekRect holds the right and
  // bottom edges.
  EXPECT_EQ(f->gameRect[2], 320);
  EXPECT_EQ(f->gameRect[3], 180);
  chrome.keyboardShown = 0;
  layOut();
  f = chrome.overlay.frame(1);
  EXPECT_EQ(f->showsGame, 0);
}

}  // namespace
}  // namespace klu
