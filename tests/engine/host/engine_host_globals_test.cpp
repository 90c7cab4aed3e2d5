// Engine globals and input from scripts: time and screen, the keyboard,
// mouse, touches and gamepads with their buttons, render effects, and the
// writes that are refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/input_codes.h"
#include "tests/engine/host/engine_host_expressions.h"

namespace kelto_script::testing {
namespace {

// Puts known values into the host, either by starting a frame or by filling the input snapshot in
// services, then lets script functions read them back and compares the repr text. The snapshot has
// to be filled before the functions are called, since they read it as they run. For writes, a
// script function sets a render field and returns what it reads afterwards, so the stored value is
// checked and not the argument. A plain test at the end looks up key names without a script.
class HostGlobals : public HostExpressions {};

TEST_F(HostGlobals, TimeAndScreen) {
  load_expressions({"time.t", "time.dt", "time.fps", "time.frame", "(screen.width, screen.height)",
                    "(TRIANGLES, QUADS)", "math.inf", "math.nan"});
  // At 30 frames a second, frame 45 gives t = 45 / 30 = 1.5. The step of 1/30 is held as a 32-bit
  // float, which is why dt ends in 35 and not in a run of threes.
  host->begin_frame(45);
  const std::vector<std::string> want = {"1.5", "0.033333335", "30", "45", "(320, 180)", "(0, 1)", "inf", "nan"};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(result(i), want[i]) << i;
}

TEST_F(HostGlobals, KeyboardMouseAndTheirButtons) {
  InputSnapshot& in = services.input;
  const int16_t space = input_code(kKeyboardCodes, "space", 0);
  // The fields are down, pressed, released, value and frames, in that order. A key held for 12
  // frames therefore has down set and pressed clear, as "a" does below.
  in.keys[space] = ButtonState{1, 1, 0, 1.0f, 0};
  in.keys[input_code(kKeyboardCodes, "a", 0)] = ButtonState{1, 0, 0, 1.0f, 12};
  std::snprintf(in.text, sizeof in.text, "hi!");
  in.textLength = 3;
  in.pointerX = 10;
  in.pointerY = 20;
  in.pointerDeltaX = -1;
  in.pointerDeltaY = 2;
  in.wheel = 0.5f;
  // Press positions are kept per mouse button: slot 0 answers input.mouse.start_pos and slot 1
  // answers input.mouse.right.start_pos. Keys have no such position and read (0.0, 0.0).
  in.pressX[0] = 3;
  in.pressY[0] = 4;
  in.pressX[1] = 7;
  in.pressY[1] = 8;
  in.mouseButtons[1] = ButtonState{0, 0, 1, 0.0f, 0};
  const std::vector<std::string> got = results({
      "input.keyboard.space.pressed",
      "input.keyboard.space.down",
      "input.keyboard.space.value",
      "input.keyboard.a.frames",
      "input.keyboard.a.pressed",
      "input.keyboard.b.released",
      "input.keyboard.space.start_pos",
      "input.keyboard.text",
      "input.mouse.pos",
      "input.mouse.delta",
      "input.mouse.wheel",
      "input.mouse.present",
      "input.mouse.start_pos",
      "input.mouse.right.start_pos",
      "input.mouse.right.released",
      "input.mouse.left.down",
  });
  EXPECT_EQ(got, (std::vector<std::string>{"True", "True", "1.0", "12", "False", "False", "(0.0, 0.0)",
                                           "'hi!'", "(10.0, 20.0)", "(-1.0, 2.0)", "0.5", "True",
                                           "(3.0, 4.0)", "(7.0, 8.0)", "True", "False"}));
}

TEST_F(HostGlobals, TouchesAndGamepads) {
  InputSnapshot& in = services.input;
  in.touchCount = 1;
  // The 7 is the id, 5 and 6 the position, 0.25 the pressure, 2 and 3 the start position, and the
  // last 4 the frame count.
  in.touches[0] = TouchState{7, 5, 6, 1, 1, 0.25f, 1, 0, 2, 3, 4};
  in.pads[1].connected = 1;
  in.pads[1].sticks[0] = 0.5f;
  in.pads[1].sticks[1] = -0.5f;
  in.pads[1].buttons[input_code(kGamepadCodes, "rb", -1)] = ButtonState{1, 0, 0, 1.0f, 3};
  // input.touches.pos, with no index, answers from touch 0. The length of input.touches follows
  // touchCount, while input.gamepads has length 4 however many pads are connected.
  const std::vector<std::string> got = results({
      "input.touches.pos",
      "input.touches[0].start_pos",
      "input.touches[0].id",
      "input.touches[0].pressure",
      "input.touches[0].started",
      "input.touches[0].frames",
      "input.touches.count",
      "len(input.touches)",
      "input.touches.present",
      "input.gamepads[1].connected",
      "input.gamepads[1].left_stick",
      "input.gamepads[1].rb.frames",
      "input.gamepads[0].a.start_pos",
      "len(input.gamepads)",
      "input.gamepads[0].connected",
  });
  EXPECT_EQ(got, (std::vector<std::string>{"(5.0, 6.0)", "(2.0, 3.0)", "7", "0.25", "True", "4", "1",
                                           "1", "False", "True", "(0.5, -0.5)", "3", "(0.0, 0.0)", "4", "False"}));
}

// A touch past those on the screen is there to ask, and absent, as is a
// gamepad past the four.
TEST_F(HostGlobals, TouchesAndGamepadsBeyondTheirCounts) {
  services.input.touchCount = 1;
  services.input.touches[0] = TouchState{7, 5, 6, 1, 1, 0.25f, 1, 0, 2, 3, 4};
  const std::vector<std::string> got = results({
      "input.touches[12].pos",
      "input.touches[12].present",
      "input.touches[1].present",
      "input.touches[0].present",
      "input.touches[2147483647].id",
      "input.gamepads[5].connected",
      "input.gamepads[4].a.down",
      "len(input.gamepads)",
  });
  EXPECT_EQ(got, (std::vector<std::string>{"None", "False", "False", "True", "None", "False", "False", "4"}));
  // A negative index does not count from the end here: it fails, unlike an index past the end,
  // which answers as absent. The message quotes the current length, 1 for the touches because
  // touchCount is 1.
  load("def f():\n    return input.gamepads[-1].connected\n"
       "def g():\n    return input.touches[-1].pos\n");
  EXPECT_EQ(failure_of("f"), "input.gamepads has 4 entries; asked for -1");
  EXPECT_EQ(failure_of("g"), "input.touches has 1 entries; asked for -1");
}

TEST_F(HostGlobals, RenderEffectsAndRefusedWrites) {
  load("def bloom(v):\n    render.bloom.intensity = v\n    return render.bloom.intensity\n"
       "def enable(v):\n    render.enabled = v\n    return render.enabled\n"
       "def vignette():\n    render.vignette.enabled = 1\n    return render.vignette.enabled\n"
       "def set_time():\n    time.t = 3\n"
       "def set_frame():\n    time.frame = 3\n");
  // Intensity is held to the range 0 to 1: 1.5 reads back as 1.0, -1 as 0.0, and 0.25 is kept.
  EXPECT_EQ(vm->value_repr(value_of("bloom", {Value::from_float(1.5)})), "1.0");
  EXPECT_EQ(vm->value_repr(value_of("bloom", {Value::from_int(-1)})), "0.0");
  EXPECT_EQ(vm->value_repr(value_of("bloom", {Value::from_float(0.25)})), "0.25");
  // The integer is stored as a truth value, so 0 reads back as False. Effects stay off from here
  // on, yet the vignette's own switch can still be set.
  EXPECT_EQ(vm->value_repr(value_of("enable", {Value::from_int(0)})), "False");
  EXPECT_FALSE(services.effects.enabled);
  EXPECT_EQ(vm->value_repr(value_of("vignette")), "True");
  EXPECT_TRUE(services.effects.effects[3].on);
  EXPECT_EQ(failure_of("set_time"), "time.t is read-only");
  EXPECT_EQ(failure_of("set_frame"), "time.frame is read-only");
}

TEST(InputCodes, KeyNamesAreMatchedExactly) {
  EXPECT_EQ(input_code("space"), 45);
  // A capital letter is enough to miss the name, and the answer is then 0, the same as for an
  // empty name.
  EXPECT_EQ(input_code("Space"), 0);
  EXPECT_EQ(input_code(""), 0);
}

}  // namespace
}  // namespace kelto_script::testing
