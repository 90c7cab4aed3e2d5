// A hidden window driven through its entry points with synthetic pointer,
// finger, wheel, key and text records, as the desktop would hand them in.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/shells/desktop/window/window_test_support.h"

#include <thread>
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"
#include "ui/home/home_view.h"
#include "ui/kit/kit_board_view.h"

namespace klshell {
namespace {

using test::ProbeProject;
using test::ProbeView;

// Every mouse record carries id 1, so a run of them reads as one pointer. Contact tells whether
// the button is down at that moment, so a release and a hover are both built with it false. The
// other fields of the record keep their defaults.
PointerRecord mouse(int x, int y, bool contact, bool secondary = false) {
  PointerRecord p;
  p.id = 1;
  p.kind = kRecordMouse;
  p.x = x;
  p.y = y;
  p.inContact = contact;
  p.secondary = secondary;
  return p;
}

// The caller picks the id, and it must stay the same over one finger's press, moves and lift.
// Different ids are what keep two or three fingers apart in the pinch test.
PointerRecord finger(int id, int x, int y, bool contact) {
  PointerRecord p;
  p.id = id;
  p.kind = kRecordTouch;
  p.x = x;
  p.y = y;
  p.inContact = contact;
  return p;
}

// The cast is unchecked, so this may only be called while the window shows its kit board. The
// tests that put a probe view in with setView never call it.
klu::KitBoardView& kitOf(AppWindow& window) {
  return *static_cast<klu::KitBoardView*>(klu::capi::viewOf(window.view()));
}

// The centre of the kit board's element with that command, in window pixels.
void centreOf(AppWindow& window, int command, int* x, int* y) {
  // The kit board must have had a frame before its elements are searched. The callers run
  // frameAndPump first for that reason.
  klu::KitBoardView& kit = kitOf(window);
  const klu::Element* e = nullptr;
  for (const klu::Element& each : kit.elements) {
    // The first match wins if several elements share the command.
    if (each.command == command && e == nullptr) e = &each;
  }
  // A failed ASSERT leaves only this helper, not the test that called it. The caller then goes on
  // with the x and y it started with, which are 0 here.
  ASSERT_NE(e, nullptr);
  // The scroll offset goes in so that the rectangle fits what is on screen now. The centre is cut
  // to whole pixels, so edges at 10 and 51 give 30.
  klu::Rect r = kit.elements.screenRect(*e, kit.scrollY);
  *x = int((r.left + r.right) / 2);
  *y = int((r.top + r.bottom) / 2);
}

// Press and release land on the same point with no frame between them. Whatever the click asks of
// the next frame, such as an edit box or a menu, shows only after the test runs frameAndPump.
void click(AppWindow& window, int x, int y) {
  window.onPointer(PointerMessage::down, mouse(x, y, true));
  window.onPointer(PointerMessage::up, mouse(x, y, false));
}

// Each test gets its own window and its own empty preferences folder, so nothing one test leaves
// in a view reaches the next.
struct WindowTest : ::testing::Test {
  // Declared before the window, so the folder is destroyed after it.
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window;
  void SetUp() override {
    window = test::hiddenWindow(false, prefs.path());
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // the window for null.
    ASSERT_TRUE(window);
    // With the override off, the window draws its own menus. A test that wants a menu answered
    // without drawing turns it on and names the row.
    window->menuOverride = false;
  }
  void TearDown() override {
    if (window) window->close();
    window.reset();
  }
  // A click on the kit board's name field, then the frame that opens its box.
  bool openNameBox() {
    test::frameAndPump(*window);
    int x = 0, y = 0;
    // 13 is the command of the name field.
    centreOf(*window, 13, &x, &y);
    click(*window, x, y);
    test::frameAndPump(*window);
    // The result is returned rather than asserted here, so the calling test can stop itself with
    // ASSERT_TRUE.
    return window->inlineEditOpen();
  }
};

TEST_F(WindowTest, AClickOnTheFieldOpensTheEditBoxAndEnterCommitsWhatWasTyped) {
  test::frameAndPump(*window);
  int x = 0, y = 0;
  centreOf(*window, 13, &x, &y);
  click(*window, x, y);
  EXPECT_FALSE(window->inlineEditOpen()) << "the box opens from the frame that asked for it";
  test::frameAndPump(*window);
  ASSERT_TRUE(window->inlineEditOpen());
  // All of the old name is selected, so typing replaces it.
  window->onText("Hero");
  // An exact match shows that the old name is gone. Had the text been added to it, the box would
  // hold both.
  EXPECT_EQ(window->editBox()->text(), "Hero");
  // Backspace takes the last letter, leaving "Her", and the next text makes it "Hero Quest".
  window->onKey(true, 0x08, 0, 0, 0, false);  // Backspace
  window->onText("o Quest");
  // Enter reports that it was handled, closes the box and puts the text into the view's
  // projectName.
  EXPECT_TRUE(window->onKey(true, 0x0D, 0, 0, 0, false));
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_STREQ(kitOf(*window).projectName, "Hero Quest");
}

TEST_F(WindowTest, EscapeCancelsTheEditBoxAndTheViewKeepsItsText) {
  test::frameAndPump(*window);
  // Copied into a string of its own, since the comparison comes after the edit and must not look
  // at the view's live buffer.
  std::string before = kitOf(*window).projectName;
  ASSERT_TRUE(openNameBox());
  window->onText("Other");
  // 0x1B is Escape. The typed "Other" is dropped with the box.
  window->onKey(true, 0x1B, 0, 0, 0, false);
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_EQ(kitOf(*window).projectName, before);
}

TEST_F(WindowTest, TheWindowLosingTheFocusCommitsTheEditBox) {
  ASSERT_TRUE(openNameBox());
  window->onText("Moss");
  WindowEvent lost;
  lost.kind = WindowEventKind::focusLost;
  // Losing the focus acts like Enter here: the box closes and its text is kept.
  window->handleEvent(lost);
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_STREQ(kitOf(*window).projectName, "Moss");
  // Asserted focus (the QA channel's) keeps the box.
  ASSERT_TRUE(openNameBox());
  window->setFocusOverride(true);
  // The same event as before, so the only thing that differs is the override.
  window->handleEvent(lost);
  EXPECT_TRUE(window->inlineEditOpen());
  // The override is taken back, although the box is still open. TearDown closes the window with
  // it.
  window->setFocusOverride(false);
}

TEST_F(WindowTest, AltGrTextReachesTheEditBoxWithoutCtrlOrAlt) {
  ASSERT_TRUE(openNameBox());
  // AltGr+E on a German layout: the key carries no Ctrl or Alt, its text comes as text.
  const unsigned altGr = modifierBits(false, true, true, false, true);
  EXPECT_EQ(altGr, 0u);
  // The box still holds the old name, all selected, so a key that typed something would replace it
  // and show up in the comparison.
  const std::string before = window->editBox()->text();
  window->onKey(true, 'E', 'e', 0, altGr, false);
  EXPECT_EQ(window->editBox()->text(), before) << "the key itself types nothing";
  // These three bytes are the euro sign in UTF-8. It replaces the selected name, so the box holds
  // this one character.
  window->onText("\xE2\x82\xAC");
  EXPECT_EQ(window->editBox()->text(), "\xE2\x82\xAC");
}

TEST_F(WindowTest, AClickOnTheMenuButtonShowsItsMenuAndTheChosenRowRuns) {
  test::frameAndPump(*window);
  // The state is remembered instead of assumed, so the test only asks that the row flipped it.
  const uint8_t grid = kitOf(*window).grid;
  int x = 0, y = 0;
  centreOf(*window, 5, &x, &y);
  // The override and its row must be in place before the next frame, because the menu is opened
  // from the frame and not from the click.
  window->menuOverride = true;
  window->menuOverrideRow = 1;  // "Show Grid"
  click(*window, x, y);
  test::frameAndPump(*window);
  EXPECT_EQ(window->menusShown, 1);
  EXPECT_EQ(window->lastMenuRow, 1);
  EXPECT_NE(kitOf(*window).grid, grid);
  // The same request on later frames is not shown again.
  test::frameAndPump(*window);
  EXPECT_EQ(window->menusShown, 1);
}

TEST_F(WindowTest, WithoutASystemMenuTheWindowDrawsItAndTheKeysChooseARow) {
  test::frameAndPump(*window);
  const uint8_t grid = kitOf(*window).grid;
  int x = 0, y = 0;
  centreOf(*window, 5, &x, &y);
  // The fixture left menuOverride off, so this click leads to a menu that the window draws and
  // steers itself.
  click(*window, x, y);
  test::frameAndPump(*window);
  ASSERT_TRUE(window->drawnMenuOpen());
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  // Drawing with the menu open must succeed. It also yields the window's width and height, which
  // the press outside the menu needs below.
  ASSERT_TRUE(window->renderOffscreen(&shown, &w, &h));
  // Down goes to "Show Grid", the first row; the separator is skipped by the next Down.
  window->onKey(true, 0x28, 0, 0, 0, false);
  window->onKey(true, 0x0D, 0, 0, 0, false);
  EXPECT_FALSE(window->drawnMenuOpen());
  EXPECT_NE(kitOf(*window).grid, grid);
  EXPECT_EQ(window->lastMenuRow, 1);
  // A press outside dismisses it: the view hears of no row.
  click(*window, x, y);
  test::frameAndPump(*window);
  ASSERT_TRUE(window->drawnMenuOpen());
  // Two pixels in from the bottom right corner is still inside the window but away from the menu.
  // The press alone dismisses it, without waiting for a release.
  window->onPointer(PointerMessage::down, mouse(w - 2, h - 2, true));
  EXPECT_FALSE(window->drawnMenuOpen());
  // 0 stands for no row chosen, and it replaces the 1 left by the first menu.
  EXPECT_EQ(window->lastMenuRow, 0);
  // The grid still differs from its first state because of the first choice. Had the dismissed
  // menu run the row again, it would have flipped back.
  EXPECT_NE(kitOf(*window).grid, grid);
}

TEST_F(WindowTest, ALetterTypedOnAFocusedFieldOpensTheBoxWithThatLetterInIt) {
  test::frameAndPump(*window);
  klu::KitBoardView& kit = kitOf(*window);
  for (const klu::Element& e : kit.elements) {
    // The focus is set directly because a click on the field would itself ask for the box. There
    // is no break, so the last element with the command would win.
    if (e.command == 13) kit.focusId = e.id;
  }
  // Id 0 means that no field was found, and the typing below would then have no target.
  ASSERT_NE(kit.focusId, 0u);
  window->onText("K");
  // The letter waits here because the box cannot take it before a frame has opened it. That frame
  // hands it over and empties the store.
  EXPECT_EQ(window->typedBeforeEdit, "K");
  test::frameAndPump(*window);
  ASSERT_TRUE(window->inlineEditOpen());
  EXPECT_EQ(window->editBox()->text(), "K") << "the letter replaced the selected name";
  EXPECT_TRUE(window->typedBeforeEdit.empty());
}

// The events of one batch, as the desktop hands them in before the next frame.
void keyEvent(AppWindow& window, unsigned vk, int character) {
  WindowEvent e;
  e.kind = WindowEventKind::keyDown;
  e.virtualKey = vk;
  e.character = character;
  window.handleEvent(e);
  e.kind = WindowEventKind::keyUp;
  window.handleEvent(e);
}

// Text comes as an event apart from the key that produced it. A typed space therefore takes a
// keyEvent and then a textEvent.
void textEvent(AppWindow& window, const std::string& text) {
  WindowEvent e;
  e.kind = WindowEventKind::textInput;
  e.text = text;
  window.handleEvent(e);
}

TEST_F(WindowTest, WhatIsTypedRightAfterEnterOnAFieldGoesIntoItsBoxInOrder) {
  test::frameAndPump(*window);
  klu::KitBoardView& kit = kitOf(*window);
  for (const klu::Element& e : kit.elements) {
    if (e.command == 13) kit.focusId = e.id;
  }
  ASSERT_NE(kit.focusId, 0u);
  // Enter asks for the box; a quick typist's words arrive before the next frame.
  keyEvent(*window, 0x0D, 0);
  for (const char* word : {"Moon", " ", "Base"}) {
    // The space is the one word that also sends its key. Only its text may count, or the name
    // would end up with two spaces.
    if (word[0] == ' ') keyEvent(*window, 0x20, ' ');
    textEvent(*window, word);
  }
  // The test runs no frame of its own before this Enter, so the box must open and take the waiting
  // words while the events are handled. This Enter then commits it.
  keyEvent(*window, 0x0D, 0);
  EXPECT_FALSE(window->inlineEditOpen());
  // The closed box alone would prove little, as it would also be closed if it had never opened.
  // The name shows that the words went in, in order.
  EXPECT_STREQ(kit.projectName, "Moon Base");
}

TEST_F(WindowTest, LettersTypedBeforeTheAskedForBoxOpensGoIntoItInOrder) {
  test::frameAndPump(*window);
  klu::KitBoardView& kit = kitOf(*window);
  for (const klu::Element& e : kit.elements) {
    if (e.command == 13) kit.focusId = e.id;
  }
  // Straight into the window, with no frame between: the first letter asks, the rest wait.
  window->onText("Mo");
  window->onKey(true, 0x20, ' ', 0, 0, false);
  window->onText(" ");
  window->onText("on");
  EXPECT_FALSE(window->inlineEditOpen());
  test::frameAndPump(*window);
  ASSERT_TRUE(window->inlineEditOpen());
  // "Mo", " " and "on" joined as they came. The Space key adds nothing beyond its text, so there
  // is one space.
  EXPECT_EQ(window->editBox()->text(), "Mo on");
  // A frame that opened no box ends the wait: a later letter asks afresh.
  window->closeEditBox(kEditCancel);
  test::frameAndPump(*window);
  window->onText("K");
  test::frameAndPump(*window);
  ASSERT_TRUE(window->inlineEditOpen());
  // Only the new letter is there, so nothing of the earlier "Mo on" was kept back.
  EXPECT_EQ(window->editBox()->text(), "K");
}

TEST_F(WindowTest, WheelStepsScrollAndZoomAsTheModifiersSay) {
  ProbeView* probe = nullptr;
  // The probe takes the place of the kit board and records the events it gets. The test reads them
  // through the pointer filled in here.
  window->setView(test::probeHandle(&probe));
  // The arguments are the steps, whether the wheel is a sideways one, the position and the
  // modifiers.
  window->onWheel(1, false, 10, 10, 0);
  window->onWheel(-2, false, 10, 10, klu::kModShift);
  window->onWheel(1, true, 10, 10, 0);
  window->onWheel(2, false, 10, 10, klu::kModPrimary);
  // Asserted, since the checks below index the four events directly.
  ASSERT_EQ(probe->events.size(), 4u);
  EXPECT_EQ(probe->events[0].type, klu::kEventScroll);
  // One step is 36 units. Two steps back with Shift give -72 sideways, and one step of the
  // sideways wheel gives -36, its sign turned round.
  EXPECT_FLOAT_EQ(probe->events[0].dy, 36);
  EXPECT_FLOAT_EQ(probe->events[1].dx, -72);
  EXPECT_FLOAT_EQ(probe->events[2].dx, -36);
  EXPECT_EQ(probe->events[3].type, klu::kEventZoom);
  // With the primary modifier two steps make a zoom of 0.2, so 0.1 a step, carried in dx.
  EXPECT_FLOAT_EQ(probe->events[3].dx, 0.2f);
}

TEST_F(WindowTest, TwoQuickClicksInPlaceCountAsADoubleClick) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  click(*window, 40, 40);
  // One pixel off still counts as the same place. The fourth click is 159 pixels away, so its
  // count starts again at 1 although it follows just as quickly.
  click(*window, 41, 40);
  click(*window, 41, 41);
  click(*window, 200, 41);
  std::vector<int> counts;
  for (const KLUEvent& e : probe->events) {
    if (e.type == klu::kEventPointerDown) counts.push_back(e.clickCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(WindowTest, ARightClickIsASecondaryPressWithoutCapture) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  window->onPointer(PointerMessage::down, mouse(30, 30, true, true));
  // The record says out of contact, yet a captured pointer would still turn this move into a drag.
  // The hover count below tells the two apart.
  window->onPointer(PointerMessage::update, mouse(35, 30, false));
  EXPECT_EQ(probe->count(klu::kEventSecondaryPress), 1);
  EXPECT_EQ(probe->count(klu::kEventPointerDown), 0);
  EXPECT_EQ(probe->count(klu::kEventHover), 1) << "nothing is captured, so the move hovers";
}

TEST_F(WindowTest, PointerEventsCarryTheModifierKeysHeldWhileThePointerActs) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  // Shift and Ctrl held on the keyboard, as its key events left them.
  SDL_SetModState(SDL_Keymod(KMOD_LSHIFT | KMOD_LCTRL));
  window->onPointer(PointerMessage::update, mouse(30, 30, false));
  window->onPointer(PointerMessage::down, mouse(30, 30, true));
  window->onPointer(PointerMessage::update, mouse(36, 30, true));
  window->onPointer(PointerMessage::up, mouse(36, 30, false));
  window->onPointer(PointerMessage::down, mouse(40, 30, true, true));
  // AltGr types; it is neither Ctrl nor Alt.
  SDL_SetModState(SDL_Keymod(KMOD_RALT | KMOD_LCTRL));
  window->onPointer(PointerMessage::update, mouse(44, 30, false));
  SDL_SetModState(KMOD_NONE);
  window->onPointer(PointerMessage::update, mouse(48, 30, false));
  std::vector<std::pair<int, unsigned>> seen;
  // Type and modifiers are compared together, so a missing, extra or misplaced event fails as
  // surely as wrong modifiers.
  for (const KLUEvent& e : probe->events) seen.emplace_back(e.type, e.modifiers);
  const unsigned shiftCtrl = klu::kModShift | klu::kModPrimary;
  EXPECT_EQ(seen, (std::vector<std::pair<int, unsigned>>{{klu::kEventHover, shiftCtrl},
                                                          {klu::kEventPointerDown, shiftCtrl},
                                                          {klu::kEventPointerDrag, shiftCtrl},
                                                          {klu::kEventPointerUp, shiftCtrl},
                                                          {klu::kEventSecondaryPress, shiftCtrl},
                                                          {klu::kEventHover, 0u},
                                                          {klu::kEventHover, 0u}}));
  // A test's or the QA channel's override wins over the keyboard.
  window->setModifierOverride(true, klu::kModAlt);
  SDL_SetModState(KMOD_LSHIFT);
  window->onPointer(PointerMessage::update, mouse(50, 30, false));
  EXPECT_EQ(probe->events.back().modifiers, unsigned(klu::kModAlt));
  window->setModifierOverride(false, 0);
  SDL_SetModState(KMOD_NONE);
}

TEST_F(WindowTest, ALongPressOpensTheViewsContextMenu) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  test::frameAndPump(*window);
  window->menuOverride = true;
  window->menuOverrideRow = 2;
  window->onPointer(PointerMessage::down, finger(7, 50, 60, true));
  EXPECT_TRUE(window->longPressArmed());
  // The desktop's 450 ms timer fires the long press.
  for (int i = 0; i < 100 && window->longPressArmed(); ++i) window->pumpEvent(20);
  EXPECT_FALSE(window->longPressArmed());
  const KLUEvent* press = probe->last(klu::kEventLongPress);
  ASSERT_NE(press, nullptr);
  EXPECT_FLOAT_EQ(press->x, 50);
  EXPECT_FLOAT_EQ(press->y, 60);
  EXPECT_EQ(press->pointerKind, klu::kPointerTouch);
  // The long press only asks for the menu, and this frame shows it. The override answers with row
  // 2, which the view hears as that row's value, 12.
  test::frameAndPump(*window);
  EXPECT_EQ(window->menusShown, 1);
  EXPECT_EQ(probe->menuValues, (std::vector<int>{12}));
  window->onPointer(PointerMessage::up, finger(7, 50, 60, false));
  EXPECT_TRUE(window->touchMode()) << "the last input was touch";
}

TEST_F(WindowTest, MovingTheFingerAwayDisarmsTheLongPress) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  window->onPointer(PointerMessage::down, finger(7, 50, 60, true));
  // Five pixels from the press keeps it armed and nine disarms it, so the slack for an unsteady
  // finger lies between the two.
  window->onPointer(PointerMessage::update, finger(7, 55, 60, true));
  EXPECT_TRUE(window->longPressArmed());
  window->onPointer(PointerMessage::update, finger(7, 59, 60, true));
  EXPECT_FALSE(window->longPressArmed());
  // Called by hand to stand for a timer that comes late. Once disarmed it must send nothing.
  window->fireLongPress();
  EXPECT_EQ(probe->count(klu::kEventLongPress), 0);
  // Both moves reach the view as drags, including the small one made while the long press was
  // still armed.
  EXPECT_EQ(probe->count(klu::kEventPointerDrag), 2);
}

TEST_F(WindowTest, ASecondFingerCancelsTheDragAndPinchesAThirdIsIgnored) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  window->onPointer(PointerMessage::down, finger(1, 100, 100, true));
  window->onPointer(PointerMessage::update, finger(1, 110, 100, true));
  window->onPointer(PointerMessage::down, finger(2, 210, 100, true));
  const KLUEvent* cancel = probe->last(klu::kEventPointerCancel);
  ASSERT_NE(cancel, nullptr);
  // The cancel carries the first finger's last place, 110, not its press at 100 or the second
  // finger's 210.
  EXPECT_FLOAT_EQ(cancel->x, 110);
  // Apart about the same midpoint: a zoom and no scroll.
  window->onPointer(PointerMessage::update, finger(2, 260, 100, true));
  window->onPointer(PointerMessage::update, finger(1, 60, 100, true));
  EXPECT_GE(probe->count(klu::kEventZoom), 1);
  window->onPointer(PointerMessage::down, finger(3, 5, 5, true));
  window->onPointer(PointerMessage::update, finger(3, 9, 5, true));
  const size_t before = probe->events.size();
  window->onPointer(PointerMessage::up, finger(3, 9, 5, false));
  EXPECT_EQ(probe->events.size(), before) << "the third finger is swallowed";
  window->onPointer(PointerMessage::up, finger(1, 60, 100, false));
  window->onPointer(PointerMessage::up, finger(2, 260, 100, false));
  // The drag was already cancelled, so lifting the fingers must not reach the view as the end of a
  // press.
  EXPECT_EQ(probe->count(klu::kEventPointerUp), 0);
}

TEST_F(WindowTest, TypedKeysBecomeCharactersAndNamedKeysTheirCodes) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  // No field takes text, so text input is off and the key carries its character.
  EXPECT_TRUE(window->onKey(true, 'A', 'a', '0', 0, false));
  // With Ctrl the key itself carries the character.
  window->onKey(true, 'S', 's', 0, klu::kModPrimary, false);
  window->onKey(true, 0x25, 0, 0, klu::kModShift, false);  // Left
  window->onKey(true, 0xA0, 0, 0, 0, false);               // Shift alone is not sent
  window->onKey(true, 0x20, ' ', 0, 0, false);             // Space, a named key
  std::vector<std::pair<int, int>> downs;
  for (const KLUEvent& e : probe->events) {
    if (e.type == klu::kEventKeyDown) downs.push_back({e.keyCode, e.character});
  }
  // Five keys went in and four come out. Characters travel under code 1, Left is code 2, and Space
  // is code 10 with no character although one was passed.
  EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{1, 'a'}, {1, 's'}, {2, 0}, {10, 0}}));
}

TEST_F(WindowTest, TheQaChannelsKeyCarriesItsModifiers) {
  ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  // The capital letter arrives as a small 'z', the bits 1 and 8 arrive as 9, and the one call
  // sends both the down and the up.
  window->sendQaKey('Z', 1 | 8);
  const KLUEvent* down = probe->last(klu::kEventKeyDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->character, 'z');
  EXPECT_EQ(down->modifiers, 9u);
  EXPECT_EQ(probe->count(klu::kEventKeyUp), 1);
  EXPECT_FALSE(window->sendKeyToEditBox(0x09)) << "no edit box is open";
}

TEST(HomeKeys, CtrlNOpensTheNewProjectSheetAndCtrlOTheOpenDialogAfterTheKey) {
  klu::testing::TempDir prefs;
  // The home library belongs to a main window, so this test makes its own instead of using the
  // fixture's.
  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  ASSERT_NE(window->homeLibrary(), nullptr);
  int asked = 0;
  // This stands in for the open dialog. It counts the requests, and false reports that nothing was
  // picked.
  window->homeLibrary()->pickProject = [&](std::string&) {
    ++asked;
    return false;
  };
  auto* home = static_cast<klu::home::HomeView*>(klu::capi::viewOf(window->homeLibrary()->homeView));
  ASSERT_EQ(home->openSheetKind, klu::home::kSheetNone);
  EXPECT_TRUE(window->onKey(true, 'N', 0, 0, klu::kModPrimary, false));
  EXPECT_EQ(home->openSheetKind, klu::home::kSheetNewProject);
  // The key counts as handled at once, but the dialog waits for a later turn of the event loop.
  // That is why the count is still 0 until the window is pumped.
  EXPECT_TRUE(window->onKey(true, 'O', 0, 0, klu::kModPrimary, false));
  EXPECT_EQ(asked, 0) << "no dialog inside the key's handling";
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_EQ(asked, 1);
  // Without Ctrl the letters are the home view's.
  window->onKey(true, 'O', 'o', 0, 0, false);
  // Pumped as before, so that a dialog wrongly asked for would have had its chance to show up in
  // the count.
  for (int i = 0; i < 20 && window->pumpEvent(5); ++i) {
  }
  EXPECT_EQ(asked, 1);
  window->close();
}

TEST_F(WindowTest, AJobPostedFromAnotherThreadRunsOnTheWindowThread) {
  bool ran = false;
  // The job captures ran by reference, and a plain bool is enough: the job runs inside pumpEvent
  // on this thread, not on the posting one.
  std::thread poster([&] { EXPECT_TRUE(window->postFunction([&] { ran = true; })); });
  poster.join();
  // Posting only queues the job. After the join it is in the queue and still has not run.
  EXPECT_FALSE(ran);
  for (int i = 0; i < 20 && !ran; ++i) window->pumpEvent(20);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace klshell
