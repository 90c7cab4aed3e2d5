// The session's game input: the pending state the setters gather between
// frames and the snapshot a step takes from it, before and through a run.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::globalNumber;
using project_test::putText;

constexpr unsigned kSpace = 45, kA = 1, kLeftShift = 37, kLeftCtrl = 39, kLeftAlt = 41, kLeftMeta = 43;
constexpr int kTriggerLt = 11;

// Each call stands for one frame. takeInput fills the given snapshot and returns the same pointer,
// and it uses up presses, wheel turns and typed text, so a second call in a test shows the next
// frame, not the same one again.
InputSnapshot take(Session& s) {
  InputSnapshot out;
  EXPECT_EQ(s.takeInput(&out), &out);
  return out;
}

GamepadState padWith(float buttonValue, int button = 0) {
  GamepadState state{};
  state.connected = 1;
  state.buttons[button] = buttonValue;
  return state;
}

// The whole pad is replaced: padWith leaves the other buttons and the sticks at zero, so a later
// call for the same pad also lets go of what an earlier one held. The state is a local that dies
// on return, yet tests read the values afterwards, so the session must keep its own copy.
void setPad(Session& s, unsigned pad, float buttonValue, int button) {
  const GamepadState state = padWith(buttonValue, button);
  s.setGamepad(pad, &state);
}

// The frame holds finger 7 alone, with the session's fields as given and
// the three the session never fills at zero.
void expectOneTouch(const InputSnapshot& in, float x, float y, uint8_t began, uint8_t ended) {
  // A failed ASSERT leaves this helper but not the test that called it. It stands first so that
  // touches[0] is not judged when the frame has no finger.
  ASSERT_EQ(in.touchCount, 1);
  const TouchState& t = in.touches[0];
  EXPECT_EQ(t.id, 7u);
  EXPECT_EQ(t.x, x);
  EXPECT_EQ(t.y, y);
  EXPECT_EQ(t.began, began);
  EXPECT_EQ(t.ended, ended);
  EXPECT_EQ(t.dx, 0);
  EXPECT_EQ(t.dy, 0);
  EXPECT_EQ(t.pressure, 0);
}

TEST(GameInput, AKeyPressedAndReleasedBetweenFramesIsDownForOneFrame) {
  Session s;
  // The press is remembered apart from the held state. Releasing clears the held state at once,
  // but the remembered press keeps the key down, with value 1, in the next snapshot. Taking that
  // snapshot uses the press up, so the second shows 0.
  s.setKey(kSpace, true);
  s.setKey(kSpace, false);
  InputSnapshot first = take(s);
  EXPECT_EQ(first.keys[kSpace].down, 1);
  EXPECT_EQ(first.keys[kSpace].value, 1.0f);
  InputSnapshot second = take(s);
  EXPECT_EQ(second.keys[kSpace].down, 0);
  EXPECT_EQ(second.keys[kSpace].value, 0.0f);

  // A held key stays down frame after frame.
  s.setKey(kA, true);
  EXPECT_EQ(take(s).keys[kA].down, 1);
  EXPECT_EQ(take(s).keys[kA].down, 1);
  s.setKey(kA, false);
  EXPECT_EQ(take(s).keys[kA].down, 0);
}

TEST(GameInput, KeyCodesOutsideOneTo255AreIgnored) {
  Session s;
  // Code 0 is refused just as the codes past 255 are, and the largest unsigned value must not wrap
  // round to a valid index. The whole table is checked because a stray write could land on another
  // key.
  for (unsigned key : {0u, 256u, 1000u, 0xFFFFFFFFu}) s.setKey(key, true);
  const InputSnapshot in = take(s);
  for (int k = 0; k < kKeyCodes; ++k) EXPECT_EQ(in.keys[k].down, 0) << k;
  s.setKey(255, true);
  EXPECT_EQ(take(s).keys[255].down, 1);
}

TEST(GameInput, AClickBetweenFramesShowsTheButtonDownForOneFrame) {
  Session s;
  // The third argument is a mask with bit 0 for button 0. The first call presses it at (5, 6) and
  // the second lifts it at (7, 8): the press is kept for the frame, while the position is the
  // latest one.
  s.setPointer(5, 6, 1, true);
  s.setPointer(7, 8, 0, true);
  InputSnapshot first = take(s);
  EXPECT_EQ(first.mouseButtons[0].down, 1);
  EXPECT_EQ(first.mouseButtons[0].value, 1.0f);
  EXPECT_EQ(first.pointerX, 7);
  EXPECT_EQ(first.pointerY, 8);
  EXPECT_EQ(first.pointerInside, 1);
  EXPECT_EQ(take(s).mouseButtons[0].down, 0);

  // Buttons 1 and 2 come through; 3 and 4 stay zero.
  s.setPointer(0, 0, 0x1E, false);
  // 0x1E sets bits 1 to 4 and clears bit 0. The inside flag comes with the same call, so the
  // pointer now counts as outside.
  const InputSnapshot in = take(s);
  EXPECT_EQ(in.mouseButtons[1].down, 1);
  EXPECT_EQ(in.mouseButtons[2].down, 1);
  EXPECT_EQ(in.mouseButtons[3].down, 0);
  EXPECT_EQ(in.mouseButtons[4].down, 0);
  EXPECT_EQ(in.pointerInside, 0);
}

TEST(GameInput, WheelTurnsAddUpForTheFrameThatTakesThem) {
  Session s;
  // 1.5 - 0.25 = 1.25, and these values are exact in binary, so plain equality works. Taking the
  // frame sets the sum back to 0.
  s.addWheel(1.5f);
  s.addWheel(-0.25f);
  EXPECT_EQ(take(s).wheel, 1.25f);
  EXPECT_EQ(take(s).wheel, 0.0f);
}

TEST(GameInput, ThePointerDeltaIsAgainstTheLastStepsSnapshot) {
  Session s;
  putText(s, "main.py", "def update():\n    pass\n");
  // The position is given before the run because start itself takes a frame: the delta of (30, 40)
  // is visible without a step.
  s.setPointer(30, 40, 0, true);
  s.start(0);
  ASSERT_EQ(s.runState(), 1);
  // The previous snapshot is zero after start.
  EXPECT_EQ(s.engine()->input.pointerDeltaX, 30);
  EXPECT_EQ(s.engine()->input.pointerDeltaY, 40);
  s.setPointer(35, 38, 0, true);
  s.step();
  // 35 - 30 = 5 and 38 - 40 = -2: the snapshot that start took is the one this delta is measured
  // from, and after the step the new snapshot takes its place.
  EXPECT_EQ(s.engine()->input.pointerDeltaX, 5);
  EXPECT_EQ(s.engine()->input.pointerDeltaY, -2);
  EXPECT_EQ(s.previousInput().pointerX, 35);
  // A restart starts from zero again; the pointer position survives it.
  s.start(0);
  EXPECT_EQ(s.engine()->input.pointerDeltaX, 35);
  EXPECT_EQ(s.engine()->input.pointerDeltaY, 38);
}

TEST(GameInput, TypedTextIsRefusedOnceTwentyFourBytesArePending) {
  Session s;
  // The limit is tested against what is pending before a call, not against the result. 23 bytes
  // are below 24, so "abc" is taken whole and makes 26; now the limit is passed and "d" is
  // refused.
  s.typeText(std::string(23, 'x').c_str());
  s.typeText("abc");
  EXPECT_EQ(s.pendingInput().typedText.size(), 26u);
  s.typeText("d");
  EXPECT_EQ(s.pendingInput().typedText, std::string(23, 'x') + "abc");
  // A null text adds nothing and leaves the pending text as it was. The frame then takes all 26
  // bytes, and the pending text is emptied.
  s.typeText(nullptr);
  const InputSnapshot in = take(s);
  EXPECT_EQ(std::string(in.text), std::string(23, 'x') + "abc");
  EXPECT_EQ(in.textLength, 26);
  EXPECT_EQ(s.pendingInput().typedText, "");
  EXPECT_EQ(take(s).textLength, 0);
}

TEST(GameInput, AFrameCarriesAtMost31BytesCutBetweenCharacters) {
  Session s;
  // One call may carry the pending text past 24 bytes; the frame keeps the
  // whole characters that fit in 31.
  s.typeText((std::string(29, 'a') + "\u20ac" + "tail").c_str());
  // The euro sign takes three bytes in UTF-8, so it would end at byte 32. It is left out whole and
  // the text stops there: the letters of "tail" do not move up into the two free bytes.
  InputSnapshot in = take(s);
  EXPECT_EQ(in.textLength, 29);
  EXPECT_EQ(std::string(in.text), std::string(29, 'a'));
  // Ten letters and eleven two-byte characters make 32 bytes, one too many. Dropping a single byte
  // would split the last character, so the cut falls at 30 and the terminating zero follows it.
  s.typeText((std::string(10, 'b') + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9").c_str());
  in = take(s);
  EXPECT_EQ(in.textLength, 30);  // ten letters and ten two-byte characters
  EXPECT_EQ(in.text[30], 0);
  // Bytes past the frame's text are not kept for the next.
  EXPECT_EQ(take(s).textLength, 0);
}

TEST(GameInput, TouchesBeginMoveAndEndOnce) {
  Session s;
  // Moving or ending a finger never seen does nothing.
  s.setTouch(7, 1, 1, 1);
  s.setTouch(7, 1, 1, 2);
  EXPECT_TRUE(s.pendingInput().pendingTouches.empty());
  // The last argument is the phase: 0 begins a touch, 1 moves it, 2 ends it. The first frame uses
  // up the began flag, so the move after it reports began as 0.
  s.setTouch(7, 10, 20, 0);
  expectOneTouch(take(s), 10, 20, 1, 0);
  s.setTouch(7, 12, 22, 1);
  expectOneTouch(take(s), 12, 22, 0, 0);
  s.setTouch(7, 13, 23, 2);
  // Once ended, the finger can no longer be moved.
  s.setTouch(7, 99, 99, 1);
  // An ended finger stays pending until a frame has carried it, so the game can see the lift at
  // its last place, (13, 23). The next frame no longer holds it.
  expectOneTouch(take(s), 13, 23, 0, 1);
  EXPECT_EQ(take(s).touchCount, 0);
}

TEST(GameInput, OnlyTheFirstTenFingersReachAFrame) {
  Session s;
  for (uint32_t id = 1; id <= 12; ++id) s.setTouch(id, float(id), 0, 0);
  s.setTouch(12, 0, 0, 2);  // ends beyond the tenth: dropped unseen
  InputSnapshot in = take(s);
  ASSERT_EQ(in.touchCount, 10);
  for (int t = 0; t < 10; ++t) EXPECT_EQ(in.touches[t].id, uint32_t(t + 1));
  // Finger 12 is gone at once, which leaves 11. Finger 11 stays pending although the frame has no
  // slot for it.
  ASSERT_EQ(s.pendingInput().pendingTouches.size(), 11u);
  // Finger 1 was in a frame, so its end has to be reported once, in slot 0. Then it is removed,
  // the others move down a slot, and finger 11 takes the last one, index 9.
  s.setTouch(1, 0, 0, 2);
  in = take(s);
  EXPECT_EQ(in.touches[0].ended, 1);
  EXPECT_EQ(take(s).touches[9].id, 11u);
  EXPECT_EQ(s.pendingInput().pendingTouches.size(), 10u);
}

TEST(GameInput, TriggerEdgesAndClampedValues) {
  Session s;
  // 0.3 is below the half that counts as pressed: the value comes through but down stays 0.
  setPad(s, 0, 0.3f, kTriggerLt);
  InputSnapshot in = take(s);
  EXPECT_EQ(in.pads[0].connected, 1);
  EXPECT_EQ(in.pads[0].buttons[kTriggerLt].down, 0);
  EXPECT_FLOAT_EQ(in.pads[0].buttons[kTriggerLt].value, 0.3f);
  // 0.3 to 0.7 crosses the half: a press, even when let go before the frame.
  setPad(s, 0, 0.7f, kTriggerLt);
  setPad(s, 0, 0.1f, kTriggerLt);
  in = take(s);
  // The press seen at 0.7 outlives the drop to 0.1, and the frame reports it with the full value
  // 1, not the current 0.1.
  EXPECT_EQ(in.pads[0].buttons[kTriggerLt].down, 1);
  EXPECT_EQ(in.pads[0].buttons[kTriggerLt].value, 1.0f);
  EXPECT_EQ(take(s).pads[0].buttons[kTriggerLt].down, 0);
  // 0.7 to 0.9 stays pressed and sets no new edge.
  setPad(s, 0, 0.7f, kTriggerLt);
  // This take uses up the edge that the rise from 0.1 to 0.7 set. Without it that edge would still
  // be pending, and the check after 0.9 could not tell whether the new report had set one.
  take(s);
  setPad(s, 0, 0.9f, kTriggerLt);
  EXPECT_EQ(s.pendingInput().pendingPads[0].pressedEdges[kTriggerLt], 0);

  struct Case {
    float given, stored;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Buttons are held between 0 and 1, and the sticks below between -1 and 1. An infinity goes to
  // the nearer end, while NaN, which has no nearer end, becomes 0.
  const Case buttons[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {nan, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {0.5f, 0.5f}};
  for (const Case& c : buttons) {
    SCOPED_TRACE(c.given);
    setPad(s, 1, c.given, 3);
    EXPECT_EQ(s.pendingInput().pendingPads[1].values[3], c.stored);
  }
  const Case sticks[] = {{-3.0f, -1.0f}, {nan, 0.0f}, {0.25f, 0.25f}, {2.0f, 1.0f}, {-inf, -1.0f}};
  for (const Case& c : sticks) {
    SCOPED_TRACE(c.given);
    GamepadState state{};
    // A value other than 1 still counts as connected: the stick reaches the frame, whereas a pad
    // reported with 0 comes out all zero.
    state.connected = 5;
    state.sticks[2] = c.given;
    s.setGamepad(2, &state);
    EXPECT_EQ(s.pendingInput().pendingPads[2].sticks[2], c.stored);
    EXPECT_EQ(take(s).pads[2].sticks[2], c.stored);
  }
}

TEST(GameInput, ADisconnectedPadIsAllZeroAndPadsAboveThreeAreIgnored) {
  Session s;
  GamepadState state = padWith(1.0f, 0);
  state.sticks[0] = 0.5f;
  s.setGamepad(3, &state);
  s.setGamepad(4, &state);
  s.setGamepad(0xFFFFFFFFu, &state);
  InputSnapshot in = take(s);
  EXPECT_EQ(in.pads[3].connected, 1);
  EXPECT_EQ(in.pads[3].buttons[0].down, 1);
  // Indexes 4 and 0xFFFFFFFF must not wrap round onto a lower pad.
  for (int p = 0; p < 3; ++p) EXPECT_EQ(in.pads[p].connected, 0) << p;
  // The state still holds the pressed button and the half-pushed stick, so the zeros below come
  // from the connected flag alone.
  state.connected = 0;
  s.setGamepad(3, &state);
  in = take(s);
  EXPECT_EQ(in.pads[3].connected, 0);
  EXPECT_EQ(in.pads[3].sticks[0], 0);
  EXPECT_EQ(in.pads[3].buttons[0].down, 0);
  // Reconnected with the button held: a new press.
  setPad(s, 3, 1.0f, 0);
  // A null state disconnects the pad, and the press made just before is dropped with it instead of
  // waiting for the next frame.
  s.setGamepad(3, nullptr);
  EXPECT_EQ(s.pendingInput().pendingPads[3].pressedEdges[0], 0);
  EXPECT_EQ(s.pendingInput().pendingPads[3].connected, 0);
}

TEST(GameInput, ModifierBitsHoldTheLeftModifierKeys) {
  Session s;
  struct Case {
    uint32_t bits;
    bool shift, ctrl, alt, meta;
  };
  const Case cases[] = {
      {0, false, false, false, false}, {1, true, false, false, false}, {2, false, true, false, false},
      {4, false, false, true, false},  {8, false, false, false, true}, {15, true, true, true, true},
      {0xF0, false, false, false, false},
  };
  // The cases share one session, so each call has to set all four keys and release those whose bit
  // is clear: 2 after 1 lifts shift and holds ctrl. 0xF0 after 15 lifts all four, as bits above
  // the lowest four have no key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    s.setModifierKeys(c.bits);
    const auto& down = s.pendingInput().keyDown;
    EXPECT_EQ(down[kLeftShift], c.shift);
    EXPECT_EQ(down[kLeftCtrl], c.ctrl);
    EXPECT_EQ(down[kLeftAlt], c.alt);
    EXPECT_EQ(down[kLeftMeta], c.meta);
    EXPECT_EQ(down[kLeftShift + 1], 0);  // the right keys are not touched
  }
}

TEST(GameInput, ClearInputReleasesHeldInputAndKeepsTheRest) {
  Session s;
  s.setKey(kA, true);
  s.setPointer(4, 5, 1, true);
  s.setTouch(3, 1, 2, 0);
  setPad(s, 0, 0.9f, 2);
  s.typeText("hi");
  s.addWheel(2);
  // Held keys and mouse buttons are let go, but their untaken presses stay, so a short tap is not
  // lost. For the pad it is the other way round: the edge goes and the value 0.9 stays.
  s.clearInput();
  const auto& pending = s.pendingInput();
  EXPECT_EQ(pending.keyDown[kA], 0);
  EXPECT_EQ(pending.keyPressed[kA], 1);
  EXPECT_EQ(pending.buttonsHeld, 0u);
  EXPECT_EQ(pending.buttonsPressed, 1u);
  EXPECT_EQ(pending.pendingPads[0].pressedEdges[2], 0);
  EXPECT_EQ(pending.pendingPads[0].values[2], 0.9f);
  EXPECT_EQ(pending.typedText, "hi");
  EXPECT_EQ(pending.pendingWheel, 2);
  EXPECT_EQ(pending.pendingPointerX, 4);
  InputSnapshot in = take(s);
  // The press still shows once; the finger is reported ended, then dropped.
  EXPECT_EQ(in.keys[kA].down, 1);
  EXPECT_EQ(in.mouseButtons[0].down, 1);
  ASSERT_EQ(in.touchCount, 1);
  EXPECT_EQ(in.touches[0].ended, 1);
  EXPECT_EQ(take(s).keys[kA].down, 0);
  EXPECT_EQ(s.pendingInput().pendingTouches.size(), 0u);
}

TEST(GameInput, StopPauseAndScriptErrorsReleaseHeldInput) {
  struct Case {
    const char* name;
    const char* script;
    void (*end)(Session&);
    int state;
  };
  const Case cases[] = {
      {"stop", "def update():\n    pass\n", [](Session& s) { s.stop(); }, 0},
      {"pause", "def update():\n    pass\n", [](Session& s) { s.setPaused(true); }, 2},
      {"error", "n = 0\ndef update():\n    global n\n    n += 1\n    if n > 2:\n        n = [0][n]\n",
       [](Session& s) {
         // The list has one element, so the index fails in the update that raises n to 3. Earlier
         // updates end normally, which lets the step shared by all cases run with the input held;
         // these two steps bring the count to the failure.
         s.step();
         s.step();
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    putText(s, "main.py", c.script);
    s.start(0);
    ASSERT_EQ(s.runState(), 1) << s.lastError().message;
    s.setKey(kA, true);
    s.setPointer(1, 1, 1, true);
    s.setTouch(9, 0, 0, 0);
    // The step uses up the new presses and the began flag, so what is left for the end of the run
    // to release is plain held input.
    s.step();
    c.end(s);
    EXPECT_EQ(s.runState(), c.state);
    EXPECT_EQ(s.pendingInput().keyDown[kA], 0);
    EXPECT_EQ(s.pendingInput().buttonsHeld, 0u);
    // The finger is marked as ended rather than erased, so a later frame can still report the
    // lift.
    ASSERT_EQ(s.pendingInput().pendingTouches.size(), 1u);
    EXPECT_EQ(s.pendingInput().pendingTouches[0].ended, 1);
  }
}

TEST(GameInput, TouchSeenSurvivesRunsAndReachesTheRunSettings) {
  Session s;
  RunSettings settings;
  s.runSettings(&settings);
  EXPECT_FALSE(settings.touchSeen);
  s.setTouch(1, 0, 0, 1);  // a move of an unknown finger adds none
  s.runSettings(&settings);
  EXPECT_FALSE(settings.touchSeen);
  // The flag is raised before the first run and must still be set after a start, a stop and
  // another start.
  s.setTouch(1, 0, 0, 0);
  putText(s, "main.py", "def update():\n    pass\n");
  s.start(0);
  s.stop();
  s.start(0);
  s.runSettings(&settings);
  EXPECT_TRUE(settings.touchSeen);
}

TEST(GameInput, GamepadReportsAreThePadAsTheEngineSawIt) {
  Session s;
  GamepadReport report;
  EXPECT_FALSE(s.gamepadReport(0, &report));  // no Engine yet
  putText(s, "main.py", "def update():\n    pass\n");
  s.start(0);
  EXPECT_FALSE(s.gamepadReport(4, &report));
  EXPECT_FALSE(s.gamepadReport(0, nullptr));
  GamepadState state = padWith(0.8f, 12);
  state.sticks[1] = -0.5f;
  s.setGamepad(1, &state);
  // Not yet seen: the Engine has not taken a frame since.
  ASSERT_TRUE(s.gamepadReport(1, &report));
  EXPECT_EQ(report.connected, 0u);
  s.step();
  ASSERT_TRUE(s.gamepadReport(1, &report));
  EXPECT_EQ(report.connected, 1u);
  EXPECT_EQ(report.sticks[1], -0.5f);
  EXPECT_EQ(report.buttons[12].down, 1);
  EXPECT_EQ(report.buttons[12].pressed, 1);
  EXPECT_EQ(report.buttons[12].reserved, 0);
  EXPECT_FLOAT_EQ(report.buttons[12].value, 0.8f);
  // The count starts at 0 in the frame of the press, so two more steps make it 2, while pressed is
  // back to 0 by then.
  EXPECT_EQ(report.buttons[12].heldFrames, 0);
  s.step();
  s.step();
  ASSERT_TRUE(s.gamepadReport(1, &report));
  EXPECT_EQ(report.buttons[12].pressed, 0);
  EXPECT_EQ(report.buttons[12].heldFrames, 2);
  // The button was still held at 0.8, so losing the pad has to show up as a release.
  s.setGamepad(1, nullptr);
  s.step();
  ASSERT_TRUE(s.gamepadReport(1, &report));
  EXPECT_EQ(report.connected, 0u);
  EXPECT_EQ(report.buttons[12].released, 1);
}

TEST(GameInput, OpeningTheGameWindowReleasesInputOnceAndBumpsTheCounter) {
  Session s;
  s.eventPress().eventButtons = 1;
  s.eventPress().eventPressInside = true;
  s.setKey(kA, true);
  // Read after setKey, so that the differences below come from the window calls alone.
  uint32_t before = s.changeCounter();
  s.setGameWindowOpen(false);  // already closed: nothing
  EXPECT_EQ(s.changeCounter(), before);
  EXPECT_EQ(s.pendingInput().keyDown[kA], 1);
  EXPECT_EQ(s.eventPress().eventButtons, 1u);
  s.setGameWindowOpen(true);
  EXPECT_TRUE(s.gameWindowOpen());
  EXPECT_EQ(s.changeCounter(), before + 1);
  EXPECT_EQ(s.pendingInput().keyDown[kA], 0);
  EXPECT_EQ(s.eventPress().eventButtons, 0u);
  EXPECT_FALSE(s.eventPress().eventPressInside);
  // Opening and closing each move the counter by one, but repeating the current state does not: it
  // stays at before + 1 here and reaches before + 2 with the close.
  s.setGameWindowOpen(true);
  EXPECT_EQ(s.changeCounter(), before + 1);
  s.setGameWindowOpen(false);
  EXPECT_EQ(s.changeCounter(), before + 2);
}

// A game that copies what its input module shows into globals each frame.
constexpr const char* kInputMirror =
    "space_down = False\n"
    "space_pressed = False\n"
    "space_released = False\n"
    "space_frames = -1\n"
    "space_value = 0.0\n"
    "click = False\n"
    "mouse_x = 0.0\n"
    "delta_y = 0.0\n"
    "typed = 0\n"
    "typed_e = False\n"
    "fingers = 0\n"
    "trigger = False\n"
    "def update():\n"
    "    global space_down, space_pressed, space_released, space_frames, space_value\n"
    "    global click, mouse_x, delta_y, typed, typed_e, fingers, trigger\n"
    "    space_down = input.keyboard.space.down\n"
    "    space_pressed = input.keyboard.space.pressed\n"
    "    space_released = input.keyboard.space.released\n"
    "    space_frames = input.keyboard.space.frames\n"
    "    space_value = input.keyboard.space.value\n"
    "    click = input.mouse.left.pressed\n"
    "    mouse_x = input.mouse.pos.x\n"
    "    delta_y = input.mouse.delta.y\n"
    "    typed = len(input.keyboard.text)\n"
    "    typed_e = input.keyboard.text == '\u00e9t\u00e9'\n"
    "    fingers = input.touches.count\n"
    "    trigger = input.gamepads[0].rt.pressed\n";

TEST(GameInput, TheGameSeesPressesHeldFramesAndReleasesThroughItsInputModule) {
  Session s;
  putText(s, "main.py", kInputMirror);
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  // The order must match the columns of each seen row, since the two are compared by position.
  // Flags are compared as 1 and 0.
  static constexpr const char* watched[] = {"space_down", "space_pressed", "space_released", "space_frames",
                                 "space_value", "click",        "mouse_x",        "delta_y",
                                 "typed",      "typed_e",       "fingers",        "trigger"};
  struct Frame {
    void (*input)(Session&);
    double seen[std::size(watched)];
  };
  // The rows build on each other, as one session runs through them. In the third, the lifted
  // finger still counts and is gone in the fourth; the trigger is no longer newly pressed, and
  // delta_y is 0 because the pointer rests.
  const Frame frames[] = {
      {[](Session& s) {
         // The click is pressed and lifted before the step and still shows. The delta is 60
         // because the pointer was at 0 when start took its frame, and typed is 3 because the
         // script counts characters, not the five bytes.
         s.setKey(kSpace, true);
         s.setPointer(50, 60, 1, true);
         s.setPointer(50, 60, 0, true);
         s.typeText("\u00e9t\u00e9");
         s.setTouch(1, 3, 3, 0);
       },
       {1, 1, 0, 0, 1, 1, 50, 60, 3, 1, 1, 0}},
      {[](Session& s) {
         // 50 - 60 gives the delta of -10. Button 12 is the one the script reads as rt, and 0.6 is
         // past the half, so it counts as a press.
         s.setPointer(52, 50, 0, true);
         GamepadState pad{};
         pad.connected = 1;
         pad.buttons[12] = 0.6f;
         s.setGamepad(0, &pad);
       },
       {1, 0, 0, 1, 1, 0, 52, -10, 0, 0, 1, 1}},
      {[](Session& s) { s.setTouch(1, 3, 3, 2); }, {1, 0, 0, 2, 1, 0, 52, 0, 0, 0, 1, 0}},
      {[](Session& s) { s.setKey(kSpace, false); }, {0, 0, 1, 0, 0, 0, 52, 0, 0, 0, 0, 0}},
      {[](Session& s) {
         // A tap between frames is down and pressed in this row, and its release is seen only in
         // the next, where no input is given.
         s.setKey(kSpace, true);
         s.setKey(kSpace, false);
       },
       {1, 1, 0, 0, 1, 0, 52, 0, 0, 0, 0, 0}},
      {[](Session&) {}, {0, 0, 1, 0, 0, 0, 52, 0, 0, 0, 0, 0}},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    f.input(s);
    s.step();
    ASSERT_EQ(s.runState(), 1) << s.lastError().message;
    for (size_t g = 0; g < std::size(watched); ++g)
      EXPECT_EQ(globalNumber(s, ("main." + std::string(watched[g])).c_str()), f.seen[g]) << watched[g];
  }
}

}  // namespace
