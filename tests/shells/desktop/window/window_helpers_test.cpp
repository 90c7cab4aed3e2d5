// The window's small pieces on their own: the caption bar's hit test and
// colours, the two-finger gesture, the touch rule, the edit box's keys, the
// editing-command table and request bookkeeping, names and reveal targets.
#include <gtest/gtest.h>

#include "shells/desktop/base/folder_display.h"
#include "shells/desktop/window/caption_bar.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/desktop/window/inline_edit_box.h"
#include "shells/desktop/input/input_helpers.h"
#include "shells/desktop/window/window_hooks.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/library/library_files.h"

namespace klshell {
namespace {

// Runs the window's helpers on plain values, with no window created. The caption bar, the gesture,
// the touch state and the edit box keep state between calls, so later lines of their tests depend
// on the calls above them. The command, name and link helpers are checked from input to result.
// The desktop hooks are only checked for being set; none is called.
TEST(TitleBar, HitTestFindsButtonsCaptionAndTheResizeBand) {
  TitleBar bar;
  bar.width = 600;
  struct Case {
    float x, y;
    bool maximized;
    int hit;
  };
  // Each button is 46 wide, counted from the right edge, and owns its left edge: at width 600
  // close covers 554 up to but not including 600, maximise starts at 508 and minimise at 462. The
  // bar is 32 high, so y = 32 is already outside. A button wins over the resize band, as 590,2
  // shows.
  const Case cases[] = {
      {599, 10, false, TitleBar::kClose},     {554, 10, false, TitleBar::kClose},
      {553.5f, 10, false, TitleBar::kMaximise}, {508, 10, false, TitleBar::kMaximise},
      {507.5f, 10, false, TitleBar::kMinimise}, {462, 10, false, TitleBar::kMinimise},
      {461, 10, false, TitleBar::kCaption},
      {100, 3, false, TitleBar::kResizeTop},  {100, 3, true, TitleBar::kCaption},
      {100, 32, false, TitleBar::kOutside},   {-1, 10, false, TitleBar::kOutside},
      {600, 10, false, TitleBar::kOutside},   {590, 2, false, TitleBar::kClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // A maximised window has no top resize band: the point 100,3 becomes plain caption.
    bar.maximized = c.maximized;
    EXPECT_EQ(bar.hitTest(c.x, c.y), c.hit);
  }
}

TEST(TitleBar, TheCloseGlyphTurnsWhiteOnHoverInBothThemes) {
  for (bool dark : {false, true}) {
    TitleBar bar;
    bar.width = 400;
    // draw() takes the hover from the bar's own field, so it is set first.
    bar.hovered = TitleBar::kClose;
    klu::CommandBuffer list;
    list.init(nullptr);
    bar.draw(list, "Kelto", dark, false, 0);
    // The last two commands are the close glyph's lines.
    ASSERT_GE(list.count(), 2u);
    EXPECT_EQ(list.commands()[list.count() - 1].colour, 0xffffffffu);
    EXPECT_EQ(list.commands()[list.count() - 2].colour, 0xffffffffu);
    EXPECT_EQ(captionColours(dark)[6], 0xc42b1cffu);
  }
  EXPECT_EQ(captionColours(true)[0], 0x111611ffu);
  EXPECT_EQ(captionColours(false)[3], 0x0000000fu);
}

TEST(Gesture, FingersApartZoomWithoutScrollingAndAPanScrollsInPhases) {
  Gesture g;
  g.begin(1, 100, 100, 2, 200, 100);
  KLUEvent zoom{}, scroll{};
  // The distance grows from 100 to 150, and dx is the relative change: 150 / 100 - 1 = 0.5.
  g.move(2, 250, 100, zoom, scroll);  // midpoint moves: 150 -> 175
  EXPECT_EQ(zoom.type, klu::kEventZoom);
  EXPECT_NEAR(zoom.dx, 0.5f, 1e-5);
  g.move(1, 50, 100, zoom, scroll);  // midpoint back to 150, distance 200
  EXPECT_EQ(zoom.type, klu::kEventZoom);
  // Both fingers moved apart about a fixed midpoint: zoom only.
  Gesture still;
  still.begin(1, 100, 100, 2, 200, 100);
  // This move alone shifts the midpoint from 150 to 145; the next one returns it to 150, which is
  // why a scroll is reported too.
  still.move(1, 90, 100, zoom, scroll);
  still.move(2, 210, 100, zoom, scroll);
  EXPECT_EQ(zoom.type, klu::kEventZoom);
  EXPECT_EQ(scroll.type, klu::kEventScroll) << "the second move brings the midpoint back";
  // A pure pan: phases 1, then 2, then one end.
  Gesture pan;
  pan.begin(1, 0, 0, 2, 100, 0);
  pan.move(1, 10, 10, zoom, scroll);
  EXPECT_EQ(scroll.scrollPhase, 1);
  pan.move(2, 110, 10, zoom, scroll);
  EXPECT_EQ(scroll.scrollPhase, 2);
  KLUEvent end{};
  // The first finger lifted ends the scroll with phase 3 but returns false, as one finger is still
  // down. The second returns true and writes type -1, no event, so the end isn't sent twice.
  EXPECT_FALSE(pan.lift(1, end));
  EXPECT_EQ(end.scrollPhase, 3);
  EXPECT_TRUE(pan.lift(2, end));
  EXPECT_EQ(end.type, -1) << "one end only";
  EXPECT_FALSE(pan.running());
  // Less than 0.01 % is no zoom.
  Gesture tiny;
  tiny.begin(1, 0, 0, 2, 1000, 0);
  // 1000.05 / 1000 is a change of 0.005 %, under the limit. The event still holds the zoom of the
  // pan above, so -1 shows that move() clears it.
  tiny.move(2, 1000.05f, 0, zoom, scroll);
  EXPECT_EQ(zoom.type, -1);
}

TEST(TouchRule, TouchModeFollowsTheRequestTheTabletOrTheLastInput) {
  TouchState s;
  EXPECT_FALSE(wantedTouchMode(s));
  noteInputKind(s, 1);
  EXPECT_TRUE(wantedTouchMode(s));
  noteInputKind(s, 2);  // a pen leaves it
  EXPECT_TRUE(wantedTouchMode(s));
  noteInputKind(s, 0);
  EXPECT_FALSE(wantedTouchMode(s));
  // Slate mode counts only together with a touch screen; here the last input, kind 0, still
  // decides.
  s.slateMode = true;
  EXPECT_FALSE(wantedTouchMode(s));
  s.touchScreen = true;
  EXPECT_TRUE(wantedTouchMode(s));
  TouchState asked;
  // A request is enough by itself, with no touch input and no tablet.
  asked.requested = true;
  EXPECT_TRUE(wantedTouchMode(asked));
}

TEST(InlineEditBox, KeysEditMoveAndEndTheBox) {
  InlineEditBox box("hello", 10, 20, 200, 30, false);
  // The text is inset by 8 on each side: 10 + 8 = 18 and 200 - 16 = 184. The touch box below uses
  // 12, so 100 - 24 = 76.
  EXPECT_FLOAT_EQ(box.x(), 18);
  EXPECT_FLOAT_EQ(box.width(), 184);
  EXPECT_FLOAT_EQ(box.fontSize(), 13);
  // The box opens with its whole text selected, so typing replaces "hello"; the line break becomes
  // a space to keep one line.
  box.type("new\nline");
  EXPECT_EQ(box.text(), "new line");
  EXPECT_EQ(box.key(klu::kKeyBackspace, 0, 0), InlineEditBox::KeyResult::changed);
  EXPECT_EQ(box.key(klu::kKeyHome, 0, 0), InlineEditBox::KeyResult::handled);
  box.type(">");
  EXPECT_EQ(box.text(), ">new lin");
  // Selecting everything changes no text, hence handled rather than changed; the next typed text
  // replaces it all.
  EXPECT_EQ(box.key(klu::kKeyCharacter, 'a', klu::kModPrimary), InlineEditBox::KeyResult::handled);
  box.type("x");
  EXPECT_EQ(box.text(), "x");
  EXPECT_EQ(box.key(klu::kKeyCharacter, 'z', klu::kModPrimary), InlineEditBox::KeyResult::changed);
  EXPECT_EQ(box.key(klu::kKeyTab, 0, 0), InlineEditBox::KeyResult::leave);
  EXPECT_EQ(box.key(klu::kKeyReturn, 0, 0), InlineEditBox::KeyResult::commit);
  EXPECT_EQ(box.key(klu::kKeyEscape, 0, 0), InlineEditBox::KeyResult::cancel);
  // A plain character key is left alone because its text arrives through type().
  EXPECT_EQ(box.key(klu::kKeyCharacter, 'q', 0), InlineEditBox::KeyResult::ignored);
  InlineEditBox touch("", 0, 0, 100, 40, true);
  EXPECT_FLOAT_EQ(touch.fontSize(), 16);
  EXPECT_FLOAT_EQ(touch.x(), 12);
  EXPECT_FLOAT_EQ(touch.width(), 76);
  // moveTo() returns true only when the rectangle differs from the one held.
  EXPECT_FALSE(touch.moveTo(0, 0, 100, 40));
  EXPECT_TRUE(touch.moveTo(0, -10, 100, 40));
}

TEST(CommandRouting, TheEditingTableAndRequestIds) {
  const EditCommand* all = findEditCommand("edit.select-all");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->codeAction, 3);
  EXPECT_EQ(all->canvasAction, 2);
  // -1 marks a command that has no canvas action.
  EXPECT_EQ(findEditCommand("edit.show-picker")->canvasAction, -1);
  EXPECT_EQ(findEditCommand("edit.copy"), nullptr);
  uint32_t stored = 0;
  // Id 0 means no request. Another id is taken once and stored, so seeing 5 again does nothing
  // until 6 arrives.
  EXPECT_FALSE(takeNewRequest(stored, 0));
  EXPECT_TRUE(takeNewRequest(stored, 5));
  EXPECT_FALSE(takeNewRequest(stored, 5));
  EXPECT_TRUE(takeNewRequest(stored, 6));
  EXPECT_EQ(stored, 6u);
}

TEST(CommandRouting, ScreenshotNamesAndStems) {
  EXPECT_EQ(screenshotName("Game", 2026, 3, 2, 9, 5, 7), "Game 2026-03-02 090507.png");
  // The stem drops the extension and a trailing slash; the second argument is used when the path
  // is empty.
  EXPECT_EQ(placeStem("/home/ann/Games/Game.kelto", "x"), "Game");
  EXPECT_EQ(placeStem("/home/ann/Games/My Game/", "x"), "My Game");
  EXPECT_EQ(placeStem("", "Untitled"), "Untitled");
}

TEST(WindowSystem, RevealTargetsFileUrlsAndLinks) {
  // With true the path is a file to be shown, so its parent folder is the target; a file directly
  // under the root gives "/", not an empty path.
  EXPECT_EQ(revealTarget("/home/ann/a b/Game.kelto", true), "/home/ann/a b");
  EXPECT_EQ(revealTarget("/home/ann/Games", false), "/home/ann/Games");
  EXPECT_EQ(revealTarget("/Game.kelto", true), "/");
  // Slashes stay as separators, while other reserved characters and each UTF-8 byte are
  // percent-encoded: é is two bytes, %C3%A9.
  EXPECT_EQ(fileUrl("/home/ann/a b/é;x"), "file:///home/ann/a%20b/%C3%A9%3Bx");
  EXPECT_TRUE(isOpenableLink("https://example.org"));
  EXPECT_TRUE(isOpenableLink("mailto:a@example.org"));
  EXPECT_FALSE(isOpenableLink("file:///etc/passwd"));
  EXPECT_FALSE(isOpenableLink("javascript:alert(1)"));
  WindowSystem s = defaultWindowSystem();
  EXPECT_TRUE(s.reveal && s.setClipboardText && s.clipboardText && s.openLink);
  EXPECT_TRUE(s.pickOpenFile && s.pickOpenFiles && s.pickSavePath && s.setClipboardPng && s.clipboardPng);
  EXPECT_TRUE(s.trash);
  // popupMenu is empty by default, so a caller has to test it before calling.
  EXPECT_FALSE(s.popupMenu);
}

}  // namespace
}  // namespace klshell
