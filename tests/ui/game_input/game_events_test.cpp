// UI events offered to the game: which the game takes in which run state,
// and what they leave in the session's pending input.
#include "ui/game_input/game_events.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/ui/test_support/test_view.h"

namespace {

using klu::game::handleEvent;
using klu::game::Session;

// The scene (320 x 180 by default) is shown at (100, 50), twice its size.
constexpr float kLeft = 100, kTop = 50, kWidth = 640, kHeight = 360;
// Indexes into the pending input's keyDown, in the engine's numbering and not the shell's key
// codes.
constexpr unsigned kKeyA = 1, kKeyR = 18, kKeySpace = 45, kLeftShift = 37, kLeftMeta = 43;

KLUEvent pointer(int32_t type, float x, float y, int32_t kind = klu::kPointerMouse, int32_t id = 0) {
  KLUEvent e = klu::test::pointerEvent(type, x, y, kind);
  e.pointerId = id;
  return e;
}

// The helper makes a key press; the type is set afterwards so that releases can be built the same
// way.
KLUEvent key(int32_t type, int32_t keyCode, int32_t character, uint32_t modifiers = 0) {
  KLUEvent e = klu::test::keyEvent(keyCode, modifiers);
  e.type = type;
  e.character = character;
  return e;
}

// The rectangle is the same for each event, so a point (x, y) of the view is ((x - 100) / 2, (y -
// 50) / 2) in the scene.
bool offer(Session& s, const KLUEvent& e) { return handleEvent(s, &e, kLeft, kTop, kWidth, kHeight); }

void startGame(Session& s) {
  s.putText("main.py", "def update():\n    pass\n");
  s.start(0);
  // A failed assertion leaves only this helper, not the test that called it, so the script's error
  // is printed here, where it is known.
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
}

TEST(GameEvents, APressInTheSceneIsTheGamesUntilReleased) {
  Session s;
  startGame(s);
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerDown, 120, 70)));
  // A reference to the session's live input: each event offered later shows through it without
  // being fetched again.
  const auto& in = s.pendingInput();
  EXPECT_EQ(in.pendingPointerX, 10);  // (120 - 100) / 2
  EXPECT_EQ(in.pendingPointerY, 10);
  EXPECT_EQ(in.buttonsHeld, 1u);
  EXPECT_EQ(in.pendingPointerInside, 1);
  // Dragged out of the scene: still the game's, the point outside.
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerDrag, 60, 30)));
  // (60 - 100) / 2 is -20 and (30 - 50) / 2 is -10. The point is not held to the scene's edges, so
  // a script can follow a drag beyond them.
  EXPECT_EQ(in.pendingPointerX, -20);
  EXPECT_EQ(in.pendingPointerY, -10);
  EXPECT_EQ(in.pendingPointerInside, 0);
  EXPECT_EQ(in.buttonsHeld, 1u);
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerUp, 60, 30)));
  EXPECT_EQ(in.buttonsHeld, 0u);
  EXPECT_FALSE(s.eventPress().eventPressInside);
  // A second release is no longer the game's.
  EXPECT_FALSE(offer(s, pointer(klu::kEventPointerUp, 60, 30)));
}

TEST(GameEvents, APressOutsideTheSceneAndItsReleaseAreNotTheGames) {
  Session s;
  startGame(s);
  // The rectangle's right and bottom edges lie outside it.
  for (const auto& [x, y] : {std::pair{99.0f, 70.0f}, std::pair{740.0f, 70.0f}, std::pair{120.0f, 410.0f}}) {
    SCOPED_TRACE(x);
    EXPECT_FALSE(offer(s, pointer(klu::kEventPointerDown, x, y)));
    EXPECT_FALSE(offer(s, pointer(klu::kEventPointerUp, x, y)));
  }
  EXPECT_EQ(s.pendingInput().buttonsPressed, 0u);
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerDown, 100, 50)));  // the top left corner is inside
}

// A paused or stopped game takes no new presses or drags, but the end of a press it already had
// must reach it. Otherwise the button or finger would still count as held when the game goes on.
TEST(GameEvents, AReleaseAfterPausingStillEndsThePress) {
  Session s;
  startGame(s);
  ASSERT_TRUE(offer(s, pointer(klu::kEventPointerDown, 200, 100)));
  s.setPaused(true);
  EXPECT_FALSE(offer(s, pointer(klu::kEventPointerDrag, 210, 100)));
  EXPECT_FALSE(offer(s, pointer(klu::kEventPointerDown, 200, 100)));
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerUp, 210, 110)));
  EXPECT_EQ(s.eventPress().eventButtons, 0u);
  EXPECT_FALSE(s.eventPress().eventPressInside);
  // A cancelled touch ends its finger the same way.
  s.setPaused(false);
  ASSERT_TRUE(offer(s, pointer(klu::kEventPointerDown, 300, 200, klu::kPointerTouch, 4)));
  // Stopping while the finger is down leaves its end still to come, and the cancel is accepted
  // though nothing runs.
  s.stop();
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerCancel, 300, 200, klu::kPointerTouch, 4)));
  EXPECT_FALSE(s.eventPress().eventPressInside);
}

TEST(GameEvents, FingersBecomeTouchesInSceneUnits) {
  Session s;
  startGame(s);
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerDown, 140, 90, klu::kPointerTouch, 11)));
  // The list is read by reference, and the same entry is followed from press to release by its
  // place in it.
  const auto& touches = s.pendingInput().pendingTouches;
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].id, 11u);
  EXPECT_EQ(touches[0].x, 20);
  EXPECT_EQ(touches[0].y, 20);
  EXPECT_EQ(s.eventPress().eventButtons, 0u);  // a finger is no mouse button
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerDrag, 160, 90, klu::kPointerTouch, 11)));
  EXPECT_EQ(touches[0].x, 30);
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerUp, 170, 90, klu::kPointerTouch, 11)));
  // A lifted finger is marked as ended and keeps its place in the list, with its last point: (170
  // - 100) / 2 is 35. A script can thus still see where the touch finished.
  EXPECT_EQ(touches[0].ended, 1);
  EXPECT_EQ(touches[0].x, 35);
  EXPECT_EQ(s.pendingInput().buttonsHeld, 0u);
}

TEST(GameEvents, ScrollHoverAndLeavingTheScene) {
  Session s;
  KLUEvent scroll = pointer(klu::kEventScroll, 150, 60);
  scroll.dy = -3;
  EXPECT_FALSE(offer(s, scroll));  // not running
  // Leaving is accepted in any case, as it only resets the pointer; the scroll before it needs a
  // running game.
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerLeft, 0, 0)));
  startGame(s);
  EXPECT_TRUE(offer(s, scroll));
  EXPECT_TRUE(offer(s, scroll));
  // Scrolling adds up until the game reads it: -3 twice gives -6. Replacing the value would lose
  // the first event.
  EXPECT_EQ(s.pendingInput().pendingWheel, -6);
  scroll.x = 50;
  EXPECT_FALSE(offer(s, scroll));
  // The bottom right corner is outside, yet a hover there is taken and moves the pointer to 320,
  // while a scroll outside the scene is refused.
  EXPECT_TRUE(offer(s, pointer(klu::kEventHover, 740, 410)));
  EXPECT_EQ(s.pendingInput().pendingPointerX, 320);
  EXPECT_EQ(s.pendingInput().pendingPointerInside, 0);
  EXPECT_TRUE(offer(s, pointer(klu::kEventHover, 420, 230)));
  EXPECT_EQ(s.pendingInput().pendingPointerInside, 1);
  EXPECT_TRUE(offer(s, pointer(klu::kEventPointerLeft, 420, 230)));
  // The event's own position would be (160, 90), but leaving puts the pointer at the origin and
  // marks it as outside.
  EXPECT_EQ(s.pendingInput().pendingPointerX, 0);
  EXPECT_EQ(s.pendingInput().pendingPointerY, 0);
  EXPECT_EQ(s.pendingInput().pendingPointerInside, 0);
}

TEST(GameEvents, EventsTheGameNeverTakes) {
  Session s;
  startGame(s);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const KLUEvent down = pointer(klu::kEventPointerDown, 120, 70);
  EXPECT_FALSE(handleEvent(s, nullptr, kLeft, kTop, kWidth, kHeight));
  EXPECT_FALSE(handleEvent(s, &down, kLeft, kTop, 0, kHeight));
  EXPECT_FALSE(handleEvent(s, &down, kLeft, kTop, kWidth, -1));
  // Every comparison with NaN is false, so a plain test for a width of zero or less would let it
  // through to the division.
  EXPECT_FALSE(handleEvent(s, &down, kLeft, kTop, nan, kHeight));
  for (int32_t type : {int32_t(klu::kEventZoom), int32_t(klu::kEventSecondaryPress), int32_t(klu::kEventLongPress), 12, 99, -1}) {
    SCOPED_TRACE(type);
    // The point is one where a press would be taken, so only the type can be the reason for the
    // refusal.
    EXPECT_FALSE(offer(s, pointer(type, 120, 70)));
  }
  EXPECT_EQ(s.pendingInput().buttonsPressed, 0u);
  EXPECT_FALSE(s.eventPress().eventPressInside);
}

TEST(GameEvents, KeysReachARunningGameWithTheirModifiersAndText) {
  Session s;
  EXPECT_FALSE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'a')));  // not running
  EXPECT_EQ(s.pendingInput().keyDown[kKeyA], 0);
  startGame(s);
  const auto& in = s.pendingInput();
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'A', klu::kModShift)));
  EXPECT_EQ(in.keyDown[kKeyA], 1);
  // The modifier keys have no events of their own here; their state comes from the flags of each
  // key event. The release below carries no Shift, and that alone lets it go.
  EXPECT_EQ(in.keyDown[kLeftShift], 1);
  EXPECT_EQ(in.typedText, "A");
  EXPECT_TRUE(offer(s, key(klu::kEventKeyUp, klu::kKeyCharacter, 'a')));
  EXPECT_EQ(in.keyDown[kKeyA], 0);
  EXPECT_EQ(in.keyDown[kLeftShift], 0);
  EXPECT_EQ(in.typedText, "A");  // a release types nothing
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeySpace, ' ')));
  EXPECT_EQ(in.keyDown[kKeySpace], 1);
  EXPECT_EQ(in.typedText, "A ");
  // Held with Ctrl or the primary modifier, a key is the game's but types nothing.
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'z', klu::kModControl)));
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'z', klu::kModPrimary)));
  EXPECT_EQ(in.keyDown[kLeftMeta], 1);
  EXPECT_EQ(in.typedText, "A ");
  // No engine key: not taken, though its character is typed.
  EXPECT_FALSE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, '?', klu::kModShift)));
  EXPECT_EQ(in.typedText, "A ?");
  EXPECT_FALSE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 0xE9)));
  EXPECT_EQ(in.typedText, "A ?");
}

TEST(GameEvents, TheRestartAndStopShortcutsWorkInEveryRunState) {
  Session s;
  s.putText("main.py", "def update():\n    pass\n");
  ASSERT_EQ(s.runState(), 0);
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'r', klu::kModPrimary)));
  EXPECT_EQ(s.runState(), 1);
  // The number of run records tells a new run from one that merely went on, since the run state is
  // 1 in both cases.
  EXPECT_EQ(s.runRecords().size(), 1u);
  // The shortcut is not the game's key r.
  EXPECT_EQ(s.pendingInput().keyDown[kKeyR], 0);
  s.setPaused(true);
  // The game is paused at this point. A third way to read the shortcut would be to resume it,
  // which the second record rules out.
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyReturn, 0, klu::kModPrimary)));
  EXPECT_EQ(s.runState(), 1);
  EXPECT_EQ(s.runRecords().size(), 2u);
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, '.', klu::kModPrimary)));
  EXPECT_EQ(s.runState(), 0);
  EXPECT_TRUE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'R', klu::kModPrimary | klu::kModShift)));
  EXPECT_EQ(s.runState(), 1);
  EXPECT_EQ(s.runRecords().size(), 3u);
  // Without the primary modifier, or on a release, they are plain keys.
  s.stop();
  // The game is stopped, so an event that is not a shortcut has nobody to take it and must not
  // start a run.
  EXPECT_FALSE(offer(s, key(klu::kEventKeyDown, klu::kKeyCharacter, 'r', klu::kModControl)));
  EXPECT_FALSE(offer(s, key(klu::kEventKeyUp, klu::kKeyCharacter, 'r', klu::kModPrimary)));
  EXPECT_EQ(s.runState(), 0);
}

}  // namespace
