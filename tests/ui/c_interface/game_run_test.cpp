// The run side through the C interface where the C drive cannot reach: a
// followed value stepped from change to change, the running Engine's
// effects against the project's, and the audio rate.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "tests/ui/c_interface/game_handle.h"
#include "ui/c_interface/klu_game_run.h"

namespace {

using capi_test::Game;

// Runs the game until it has stepped to the frame.
void stepTo(Game& g, unsigned frame) {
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
  stepTo(g, 10);
  EXPECT_EQ(klu_game_jump_to_change(g.handle, -1), 0);  // nothing followed
  g.session().followValue("main.level");
  EXPECT_STREQ(klu_game_followed_value(g.handle), "main.level");
  ASSERT_EQ(klu_game_jump_to_change(g.handle, -1), 1);
  EXPECT_EQ(klu_game_shown_frame(g.handle), 8u);
  EXPECT_EQ(klu_game_state(g.handle), 2);  // looking back pauses the game
  ASSERT_EQ(klu_game_jump_to_change(g.handle, -1), 1);
  EXPECT_EQ(klu_game_shown_frame(g.handle), 4u);
  ASSERT_EQ(klu_game_jump_to_change(g.handle, 1), 1);
  EXPECT_EQ(klu_game_shown_frame(g.handle), 8u);
}

TEST(CInterfaceGameRun, RenderSettingsAreTheRunningEnginesElseTheProjects) {
  Game g;
  g.put("settings.keltoproj", R"({"render": {"enabled": false, "bloom": {"enabled": true, "intensity": 0.75}}})");
  g.put("main.py", "def update():\n    pass\n");
  KLURenderSettings r{};
  klu_game_render_settings(g.handle, &r);
  EXPECT_EQ(r.enabled, 0);
  EXPECT_EQ(r.bloom, 1);
  EXPECT_EQ(r.bloomIntensity, 0.75f);
  EXPECT_EQ(r.vignette, 0);
  EXPECT_EQ(r.vignetteIntensity, 0.5f);

  klu_game_run(g.handle);
  // A script may change the running game's effects; the shell sees them.
  g.session().engine()->effects.enabled = true;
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
  EXPECT_EQ(klu_game_sample_rate(), 44100);
}

}  // namespace
