// The run side through the C interface where the C drive cannot reach: a
// followed value stepped from change to change, the running Engine's
// effects against the project's, and the audio rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/ui/c_interface/game/game_handle.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace {

using capi_test::Game;

// Runs the game until it has stepped to the frame.
void stepTo(Game& g, unsigned frame) {
  // The first update only starts the clock, so its value is free. Each later one adds a thirtieth
  // of a second, and the extra microsecond keeps rounding from leaving a step just short. The game
  // must be running and stay so up to the frame: a paused or ended game counts no frames, and the
  // loop would not end.
  double now = 100;
  klu_game_update(g.handle, now);
  while (klu_game_frame_count(g.handle) < frame) klu_game_update(g.handle, now += 1.0 / 30 + 1e-6);
}

TEST(CInterfaceGameRun, JumpsGoToTheFramesWhereTheFollowedValueChanged) {
  Game g;
  // `level` changes at frames 4 and 8 only.
  g.put("main.py",
        "level = 0\n"
        "frames = 0\n"
        "def update():\n"
        "    global frames, level\n"
        "    frames += 1\n"
        "    if frames % 4 == 0:\n"
        "        level += 1\n");
  klu_game_run(g.handle);
  // Stopping at frame 10 puts both changes, at 4 and 8, behind the shown frame.
  stepTo(g, 10);
  EXPECT_EQ(klu_game_jump_to_change(g.handle, -1), 0);  // nothing followed
  g.session().followValue("main.level");
  EXPECT_STREQ(klu_game_followed_value(g.handle), "main.level");
  ASSERT_EQ(klu_game_jump_to_change(g.handle, -1), 1);
  EXPECT_EQ(klu_game_shown_frame(g.handle), 8u);
  EXPECT_EQ(klu_game_state(g.handle), 2);  // looking back pauses the game
  // The search starts before the shown frame and not at it; otherwise the jump from 8 would find 8
  // again.
  ASSERT_EQ(klu_game_jump_to_change(g.handle, -1), 1);
  EXPECT_EQ(klu_game_shown_frame(g.handle), 4u);
  ASSERT_EQ(klu_game_jump_to_change(g.handle, 1), 1);
  EXPECT_EQ(klu_game_shown_frame(g.handle), 8u);
}

TEST(CInterfaceGameRun, TheErrorThatEndedTheRunIsReadWithItsPlace) {
  Game g;
  g.put("main.py",
        "frames = 0\n"
        "def update():\n"
        "    global frames\n"
        "    frames += 1\n"
        "    if frames == 3:\n"
        "        print(1 / 0)\n");
  klu_game_run(g.handle);
  // Stops one frame before the division, so the error fields can be seen empty while the game
  // runs.
  stepTo(g, 2);
  EXPECT_STREQ(klu_game_error_message(g.handle), "");
  EXPECT_STREQ(klu_game_error_module(g.handle), "");
  EXPECT_EQ(klu_game_error_line(g.handle), 0);
  // Later than the times stepTo has used, so the clock still moves forward.
  double now = 200;
  // The limit of 10 updates ends the loop even if the script never fails; state 1 is a running
  // game and 3 one ended by an error.
  for (int i = 0; i < 10 && klu_game_state(g.handle) == 1; ++i) klu_game_update(g.handle, now += 1.0 / 30 + 1e-6);
  ASSERT_EQ(klu_game_state(g.handle), 3);
  EXPECT_STREQ(klu_game_error_message(g.handle), g.session().lastError().message.c_str());
  EXPECT_NE(std::string(klu_game_error_message(g.handle)), "");
  EXPECT_STREQ(klu_game_error_module(g.handle), "main");
  // Lines count from 1, and the print is the sixth line of the script.
  EXPECT_EQ(klu_game_error_line(g.handle), 6);
}

TEST(CInterfaceGameRun, RenderSettingsAreTheRunningEnginesElseTheProjects) {
  Game g;
  g.put("settings.keltoproj", R"({"render": {"enabled": false, "bloom": {"enabled": true, "intensity": 0.75}}})");
  g.put("main.py", "def update():\n    pass\n");
  KLURenderSettings r{};
  klu_game_render_settings(g.handle, &r);
  // The main switch and the single effects are reported apart: bloom reads as on although the
  // effects as a whole are off.
  EXPECT_EQ(r.enabled, 0);
  EXPECT_EQ(r.bloom, 1);
  EXPECT_EQ(r.bloomIntensity, 0.75f);
  EXPECT_EQ(r.vignette, 0);
  // The project says nothing about the vignette, so this is the default intensity of an effect
  // that is off.
  EXPECT_EQ(r.vignetteIntensity, 0.5f);

  klu_game_run(g.handle);
  // A script may change the running game's effects; the shell sees them.
  g.session().engine()->effects.enabled = true;
  // Sets the switch and the intensity together. Only the running Engine is changed, which is why
  // the project's values are back after the stop.
  g.session().engine()->effects.effects[kRenderEffectVignette] = {true, 0.25f};
  klu_game_render_settings(g.handle, &r);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.vignette, 1);
  EXPECT_EQ(r.vignetteIntensity, 0.25f);
  klu_game_stop(g.handle);
  klu_game_render_settings(g.handle, &r);
  EXPECT_EQ(r.enabled, 0);
  EXPECT_EQ(r.vignette, 0);
}

TEST(CInterfaceGameRun, TheAudioRateIsTheEnginesFramesTimesItsFrameRate) {
  // At 30 steps a second this makes 1470 sample frames for each step.
  EXPECT_EQ(klu_game_sample_rate(), 44100);
}

TEST(CInterfaceGameRun, APausedGameSoundsSilentAndAnEmptyPointPicksNothing) {
  Game g;
  g.put("main.py", "def start():\n    world.spawn(x=40, y=40, name='hero')\ndef update():\n    pass\n");
  klu_game_run(g.handle);
  klu_game_set_paused(g.handle, 1);
  float samples[64];
  // 32 frames of two channels fill the 64 floats. Starting from 0.5 shows that the call writes the
  // silence and does not just leave the buffer alone.
  std::fill(std::begin(samples), std::end(samples), 0.5f);
  klu_game_audio(g.handle, samples, 32);
  for (float v : samples) EXPECT_EQ(v, 0.0f);
  klu_game_audio(g.handle, nullptr, 32);  // returns at once

  // The id is taken although the script did not hand it out. It is there so that the pick below
  // has a selection to clear.
  klu_game_select(g.handle, 12345);
  EXPECT_EQ(klu_game_selected_entity(g.handle), 12345u);
  EXPECT_EQ(klu_game_pick(g.handle, 150, 170), 0u);
  EXPECT_EQ(klu_game_selected_entity(g.handle), 0u);  // picking nothing selects nothing
}

// The kit board shows no game: its frames never ask for the picture.
TEST(CInterfaceGameRun, AViewThatShowsNoGameGivesNoPicture) {
  Game g;
  g.put("main.py", "def update():\n    pass\n");
  klu_game_run(g.handle);
  // The game itself has a picture, so the nulls below are the view's own answer.
  ASSERT_NE(klu_game_picture(g.handle), nullptr);
  KLUView* view = klu_view_create(0, nullptr);
  klu_view_set_game(view, g.handle);
  klu_view_resize(view, 400, 300);
  ASSERT_EQ(klu_view_frame(view, 0)->showsGame, 0);
  EXPECT_EQ(klu_view_game_picture(view), nullptr);
  EXPECT_EQ(klu_view_game_image(view, 0), nullptr);
  // The view lets go of the game before it is destroyed, and both happen before the Game's
  // destructor frees the handle.
  klu_view_set_game(view, nullptr);
  klu_view_destroy(view);
}

TEST(CInterfaceGameRun, ScreenshotsAreAskedForAnsweredAndCounted) {
  Game g;
  g.put("main.py", "def update():\n    pass\n");
  int scale = 9;
  klu_game_request_screenshot(g.handle);
  EXPECT_EQ(klu_game_screenshot_request(g.handle, &scale), 0);  // no Engine before the first start
  EXPECT_EQ(scale, 0);

  klu_game_run(g.handle);
  klu_game_request_screenshot(g.handle);
  klu_game_set_paused(g.handle, 1);
  const int id = klu_game_screenshot_request(g.handle, &scale);
  ASSERT_NE(id, 0);  // pending while paused
  EXPECT_EQ(scale, 3);
  unsigned length = 7, serial = 7;
  EXPECT_EQ(klu_game_screenshot(g.handle, &length, &serial), nullptr);
  EXPECT_EQ(length, 0u);
  // The serial from before any picture was delivered, kept to show that the delivery changes it.
  const unsigned before = serial;

  // Four pixels take 16 bytes, so a stride of 20 leaves 4 bytes of padding in each row that must
  // not end up in the image.
  const unsigned width = 4, height = 2, stride = 20;
  std::vector<uint8_t> pixels(stride * height, 0xFF);
  // The id has to match the pending request. A wrong one is ignored and leaves the request open
  // for the right answer.
  klu_game_deliver_screenshot(g.handle, id + 1, pixels.data(), width, height, stride);  // stale
  EXPECT_EQ(klu_game_screenshot(g.handle, &length, &serial), nullptr);
  klu_game_deliver_screenshot(g.handle, id, pixels.data(), width, height, stride);
  const uint8_t* png = klu_game_screenshot(g.handle, &length, &serial);
  ASSERT_NE(png, nullptr);
  // A PNG starts with a signature of 8 bytes, of which the second to fourth spell "PNG".
  EXPECT_GT(length, 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(png) + 1, 3), "PNG");
  EXPECT_NE(serial, before);
  EXPECT_EQ(klu_game_screenshot_request(g.handle, &scale), 0);
  EXPECT_EQ(scale, 0);

  EXPECT_EQ(klu_game_set_cover_png(g.handle, png, -3), 0);  // a negative size counts as 0
  // A copy, so the cover is not set from memory that the game itself handed out.
  const std::vector<uint8_t> cover(png, png + length);
  EXPECT_EQ(klu_game_set_cover_png(g.handle, cover.data(), int(cover.size())), 1);
  int coverLength = 0;
  EXPECT_NE(klu_game_file(g.handle, "cover.png", &coverLength), nullptr);
}

}  // namespace
