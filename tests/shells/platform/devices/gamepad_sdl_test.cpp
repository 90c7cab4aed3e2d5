// Gamepads read through SDL's virtual joystick as pad 0: the dead zones,
// the turned Y axes and the trigger scale on a table of axis values.
#include "shells/platform/devices/gamepad_sdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shells/desktop/input/gamepads.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pads_.open()) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    index_ = index;
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    // SDL holds back an axis's first value until it has moved once.
    for (int16_t v : {int16_t(-32768), int16_t(0)}) {
      for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) SDL_JoystickSetVirtualAxis(joystick_, a, v);
      SDL_JoystickUpdate();
    }
    // Opens slot 0's controller before the values a test sets.
    RawPad raw;
    ASSERT_EQ(SdlGamepads::readState(&pads_, 0, &raw), 0);
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    pads_.close();
  }
  GamepadState read() {
    SDL_JoystickUpdate();
    RawPad raw;
    EXPECT_EQ(SdlGamepads::readState(&pads_, 0, &raw), 0);
    GamepadState state;
    padFromRaw(raw, state);
    return state;
  }
  SdlGamepads pads_;
  SDL_Joystick* joystick_ = nullptr;
  int index_ = -1;
};

TEST_F(VirtualPad, SticksLoseTheirDeadZonesAndUpIsPositive) {
  struct Case {
    int16_t sdl;     // the joystick's value on both stick axes
    float x, y;      // left stick as the game sees it
    float rx, ry;    // right stick
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {7848, 0, 0, 0, 0},  // inside both dead zones
      {-7848, 0, 0, 0, 0},
      {8000, (8000 - 7849) / 24918.0f, -(8000 - 7849) / 24918.0f, 0, 0},  // out of the left one only
      {20000, (20000 - 7849) / 24918.0f, -(20000 - 7849) / 24918.0f, (20000 - 8689) / 24078.0f,
       -(20000 - 8689) / 24078.0f},
      {32767, 1, -(32767 - 7849) / 24918.0f, 1, -(32767 - 8689) / 24078.0f},
      {-32768, -1, 1, -1, 1},  // pushed down all the way reads as full up turned over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdl);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, c.sdl);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, c.sdl);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_RIGHTX, c.sdl);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_RIGHTY, c.sdl);
    const GamepadState s = read();
    EXPECT_EQ(s.connected, 1);
    EXPECT_FLOAT_EQ(s.sticks[0], c.x);
    EXPECT_FLOAT_EQ(s.sticks[1], c.y);
    EXPECT_FLOAT_EQ(s.sticks[2], c.rx);
    EXPECT_FLOAT_EQ(s.sticks[3], c.ry);
  }
}

TEST_F(VirtualPad, TriggersAndButtonsReadAsValuesFromZeroToOne) {
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_GUIDE, 1);
  GamepadState s = read();
  EXPECT_FLOAT_EQ(s.buttons[11], 1.0f);  // lt
  EXPECT_FLOAT_EQ(s.buttons[12], 0.0f);  // rt
  EXPECT_EQ(s.buttons[0], 1.0f);         // a
  EXPECT_EQ(s.buttons[15], 1.0f);        // left
  EXPECT_EQ(s.buttons[5], 0.0f);         // guide: XInput's layout has none
  for (int b : {1, 2, 3, 4, 6, 7, 8, 9, 10, 13, 14, 16}) EXPECT_EQ(s.buttons[b], 0.0f) << b;
  // Half way down reads about half.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  s = read();
  EXPECT_NEAR(s.buttons[12], 0.5f, 1.0f / 255);
}

TEST_F(VirtualPad, OnlyTheFirstSlotHasAPad) {
  RawPad raw;
  EXPECT_EQ(SdlGamepads::readState(&pads_, 0, &raw), 0);
  for (unsigned slot : {1u, 2u, 3u}) EXPECT_NE(SdlGamepads::readState(&pads_, slot, &raw), 0) << slot;
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  SDL_JoystickDetachVirtual(index_);
  index_ = -1;
  EXPECT_NE(SdlGamepads::readState(&pads_, 0, &raw), 0) << "an unplugged pad is gone";
}

// The window hands the pad to the project's running game on its frames.
TEST_F(VirtualPad, TheWindowsRunningGameSeesThePad) {
  // A hidden window never has the focus, and SDL drops pad input for an
  // application without it unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  auto project = std::make_unique<test::ProbeProject>();
  KLUGame* game = project->game();
  const char* main = "def update():\n    pass\n";
  klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(main), int(std::strlen(main)));
  window->adoptProject(std::move(project));
  klu_game_run(game);
  klu_game_update(game, 0);
  ASSERT_EQ(klu_game_state(game), 1);
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  for (int i = 1; i <= 3; ++i) {
    SDL_JoystickUpdate();  // what the window's event loop does as it pumps
    window->renderFrame();
    klu_game_update(game, i / 30.0 + 0.001);
  }
  GamepadReport r{};
  klu_game_gamepad_report(game, 0, &r);
  EXPECT_EQ(r.connected, 1u);
  EXPECT_TRUE(r.buttons[0].down);
  window->close();
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

TEST(SdlAxes, YTurnsOverAndTriggersScaleToAByte) {
  EXPECT_EQ(upPositive(0), 0);
  EXPECT_EQ(upPositive(100), -100);
  EXPECT_EQ(upPositive(-32768), 32767);
  EXPECT_EQ(triggerByte(0), 0);
  EXPECT_EQ(triggerByte(-5), 0);
  EXPECT_EQ(triggerByte(32767), 255);
  EXPECT_EQ(triggerByte(16384), 128);
}

}  // namespace
}  // namespace klshell
