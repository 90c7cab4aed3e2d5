// The sound effect pane: its local history, the Length slider, keyboard
// steps, presets and their reset, the tone, the bank's selected sound,
// Make a Sound Effect and the cards that stand in for the panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"
#include "tests/ui/sound/sound_pane_fixture.h"
#include "ui/sound/sfx_view.h"

namespace klu::test {
namespace {

using sound::SfxView;

// Edits sounds through an SfxView by clicks, keys and direct calls, then checks the recipe and the
// history that result. With no bank set, the view edits a recipe of its own and records steps in
// undoSteps and redoSteps; with a bank, edits go to its selected sound and into the bank's
// undoStack. press() and key() each run a frame after the event, so that the next lookup finds
// elements matching the new state. Fields that a test writes directly record no step, and need a
// frame before the elements show them.
struct SfxPane {
  game::Session session;
  SfxView view;
  explicit SfxPane(float width = 460, float height = 900) { readySoundPane(view, &session, width, height); }
  void press(const char* id) {
    clickNamed(view, id);
    view.frame(0);
  }
  void key(int code, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e = keyEvent(code, modifiers);
    // keyEvent takes only the code and modifiers, so the typed character is filled in here; the
    // undo shortcut needs it.
    e.character = character;
    view.handleEvent(&e);
    view.frame(0);
  }
};

TEST(SfxView, ANewPaneShowsAFreshCoin) {
  SfxPane pane;
  EXPECT_TRUE(pane.view.recipe.valid);
  EXPECT_EQ(pane.view.recipe.preset, 0);
  EXPECT_EQ(pane.view.soundName(), "pickup");
  EXPECT_GT(pane.view.durationSeconds, 0.0f);
  EXPECT_FALSE(pane.view.waveformPeaks.empty());
  EXPECT_NE(elementNamed(pane.view, "sfx.preset.pickup"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "sfx.preset.pickup")->flags, 6u);
  EXPECT_NE(elementNamed(pane.view, "sfx.param.length"), nullptr);
  // The hint line belongs to the pane without a tray.
  EXPECT_NE(texts(pane.view.lastFrame()).find("undoes"), std::string::npos);
}

TEST(SfxView, TheLocalHistoryKeepsAHundredStepsAndANewEditEmptiesRedo) {
  SfxPane pane;
  SfxView& v = pane.view;
  const Element slider = *elementNamed(v, "sfx.param.baseFrequency");
  // 101 edits go one past the limit of 100. The action values alternate so that successive edits
  // differ.
  for (int i = 0; i < 101; ++i) v.onAction(slider, i % 2 ? 64 : 32);
  EXPECT_EQ(v.undoSteps.size(), 100u);
  int undone = 0;
  while (v.canUndo()) {
    v.undoRedo(false);
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(v.redoSteps.size(), 100u);
  // One redo leaves 99 steps waiting, so the edit after it has something to clear.
  v.undoRedo(true);
  v.onAction(slider, 32);
  EXPECT_TRUE(v.redoSteps.empty());
}

TEST(SfxView, LengthMovesHoldAndFadeOutTogether) {
  // A bare view is enough, as slider values are read and written without a session or a frame.
  SfxView v;
  v.recipe.params.sustainTime = v.recipe.params.decayTime = 0;
  // Both times are 0 and have no proportion to keep, so each takes the new length as it is.
  v.setSliderValue(sound::kParamLength, 0.4f);
  EXPECT_FLOAT_EQ(v.recipe.params.sustainTime, 0.4f);
  EXPECT_FLOAT_EQ(v.recipe.params.decayTime, 0.4f);
  v.recipe.params.sustainTime = 0.2f;
  v.recipe.params.decayTime = 0.6f;
  // Length is the mean of the two, (0.2 + 0.6) / 2 = 0.4, so asking for 0.8 doubles both. Hold
  // becomes 0.4, while fade out would be 1.2 and stops at 1.
  v.setSliderValue(sound::kParamLength, 0.8f);
  EXPECT_FLOAT_EQ(v.recipe.params.sustainTime, 0.4f);
  EXPECT_FLOAT_EQ(v.recipe.params.decayTime, 1.0f);
  // It reads back as (0.4 + 1.0) / 2 = 0.7 and not the 0.8 asked for, because of that limit.
  EXPECT_FLOAT_EQ(v.sliderValue(sound::kParamLength), 0.7f);
}

TEST(SfxView, KeyboardStepsMoveAFifthOfATenthOfTheTrack) {
  SfxPane pane;
  SfxView& v = pane.view;
  v.recipe.params.baseFrequency = 0.5f;
  v.recipe.params.frequencySlide = 0;
  v.frame(0);
  v.focusId = elementId("sfx.param.baseFrequency");
  pane.key(kKeyRight);
  // A step is a twentieth of the slider's range: 0.05 on a track from 0 to 1, and 0.1 on the
  // slide's track from -1 to 1.
  EXPECT_NEAR(v.recipe.params.baseFrequency, 0.55f, 1e-6);
  v.focusId = elementId("sfx.param.frequencySlide");
  pane.key(kKeyLeft);
  EXPECT_NEAR(v.recipe.params.frequencySlide, -0.1f, 1e-6);
  // A full step would reach -1.08, so the value stops at -1, and a further press leaves it there.
  v.recipe.params.frequencySlide = -0.98f;
  pane.key(kKeyLeft);
  EXPECT_EQ(v.recipe.params.frequencySlide, -1.0f);
  pane.key(kKeyLeft);
  EXPECT_EQ(v.recipe.params.frequencySlide, -1.0f);
}

TEST(SfxView, PresetsMoreLikeThisAndResetToPreset) {
  SfxPane pane;
  SfxView& v = pane.view;
  pane.press("sfx.preset.laser");
  EXPECT_EQ(v.recipe.preset, 1);
  EXPECT_TRUE(v.isPreviewing());
  // A copy, kept as the reference for both resets.
  sound::Recipe laser = v.recipe;
  // A reset of an untouched sound changes nothing audible, and still records a step.
  size_t steps = v.undoSteps.size();
  // The advanced part is opened and laid out by a frame first, so that the reset button is there
  // to press.
  v.advancedOpen = true;
  v.frame(0);
  pane.press("sfx.reset");
  EXPECT_EQ(v.undoSteps.size(), steps + 1);
  EXPECT_EQ(v.recipe.noiseSeed, laser.noiseSeed);
  EXPECT_EQ(v.recipe.params.waveform, laser.params.waveform);
  // Walks the parameter table through its member pointers, so a parameter added to the table is
  // compared as well.
  for (uint32_t i = 0; i < sound::kSfxParamCount; ++i)
    EXPECT_EQ(v.recipe.params.*(sound::sfxParamInfo(i).field), laser.params.*(sound::sfxParamInfo(i).field)) << i;
  // After edits, reset brings back the preset's values and waveform.
  v.recipe.params.waveform = 3;
  v.recipe.params.baseFrequency = 0.99f;
  pane.press("sfx.reset");
  EXPECT_EQ(v.recipe.params.waveform, laser.params.waveform);
  EXPECT_EQ(v.recipe.params.baseFrequency, laser.params.baseFrequency);
  pane.press("sfx.more-like-this");
  EXPECT_EQ(v.recipe.preset, 1);
  // More Like This stays with the preset but draws a new seed.
  EXPECT_NE(v.recipe.presetSeed, laser.presetSeed);
  // -1 means the recipe came from no preset; the button then falls back to preset 0.
  v.recipe.preset = -1;
  v.onAction(*elementNamed(v, "sfx.more-like-this"), 1);
  EXPECT_EQ(v.recipe.preset, 0);
}

// Some draws of Surprise and Explosion end before their first sample; the
// buttons pass over them, and Reset to Preset gives back the sound one heard.
TEST(SfxView, EveryPressOfSurpriseOrExplosionMakesASoundOneHears) {
  SfxPane pane;
  SfxView& v = pane.view;
  // A fixed seed makes the 120 presses draw the same sounds on each run, so a failing press can be
  // repeated.
  v.rng = 0x5eed;
  for (const char* id : {"sfx.preset.random", "sfx.preset.explosion"}) {
    for (int press = 0; press < 60; ++press) {
      pane.press(id);
      ASSERT_GT(v.durationSeconds, 0.0f) << id << " press " << press;
      float loudest = 0;
      // A length above 0 can still be silence, so the loudest peak has to reach 1/256, about
      // 0.004, as well.
      for (float peak : v.waveformPeaks) loudest = std::max(loudest, peak);
      EXPECT_GE(loudest, 1.0f / 256) << id << " press " << press;
    }
  }
  // Explosion is pressed last, so this is one of its draws. The reset has to arrive at the same
  // draw the button settled on.
  const sound::Recipe heard = v.recipe;
  v.advancedOpen = true;
  v.frame(0);
  pane.press("sfx.reset");
  EXPECT_EQ(v.recipe.params.baseFrequency, heard.params.baseFrequency);
  EXPECT_GT(v.durationSeconds, 0.0f);
}

TEST(SfxView, TheSameToneRecordsNoStepAndSpaceOnAPresetPressesIt) {
  SfxPane pane;
  SfxView& v = pane.view;
  size_t steps = v.undoSteps.size();
  int wave = v.recipe.params.waveform;
  // Menu commands 10 to 13 choose tones 0 to 3, so this one picks the tone already set.
  v.onMenuCommand(10 + wave);
  EXPECT_EQ(v.undoSteps.size(), steps);
  // The remainder wraps tone 3 round to 0, so the command always names a different tone.
  v.onMenuCommand(10 + (wave + 1) % 4);
  EXPECT_EQ(v.undoSteps.size(), steps + 1);
  v.frame(0);
  v.focusId = elementId("sfx.preset.blip");
  pane.key(kKeySpace);
  // Presets count from 0 in button order, which makes blip number 6.
  EXPECT_EQ(v.recipe.preset, 6);
}

TEST(SfxView, WithABankItEditsTheSelectedSoundAndMakesTheFirstFreeName) {
  SfxPane pane;
  SfxView& v = pane.view;
  sound::SoundBank bank;
  bank.title = "sfx";
  std::vector<float> rec(4000, 0.2f);
  // The last argument tells where the audio came from: 1 brings up the recording card below and 2
  // the imported one.
  bank.addSound("sound 1", sound::encodeWav(rec.data(), 4000, 44100, 1), nullptr, 1);
  bank.addSound("sound 3", sound::encodeWav(rec.data(), 4000, 44100, 1), nullptr, 2);
  bank.addSound("Sound 2", sound::encodeWav(rec.data(), 4000, 44100, 1), nullptr, 2);
  // Selecting 0 leaves no sound picked, which is what brings up the "Pick a sound" card.
  bank.select(0);
  v.setBank(&bank);
  v.frame(0);
  EXPECT_NE(texts(v.lastFrame()).find("Pick a sound"), std::string::npos);
  EXPECT_EQ(elementNamed(v, "sfx.make"), nullptr);  // the bank has sounds
  // A recording opens as audio, with the card that says so.
  bank.select(bank.sounds[0].id);
  v.frame(0);
  EXPECT_FALSE(v.hasRecipe);
  EXPECT_NE(texts(v.lastFrame()).find("is a recording"), std::string::npos);
  EXPECT_EQ(elementNamed(v, "sfx.more-like-this"), nullptr);
  bank.select(bank.sounds[1].id);
  v.frame(0);
  EXPECT_NE(texts(v.lastFrame()).find("was imported"), std::string::npos);
  // Picking a preset gives it a recipe as one undoable step of the bank.
  pane.press("sfx.preset.hit");
  EXPECT_TRUE(bank.sounds[1].recipe.valid);
  EXPECT_EQ(bank.sounds[1].recipe.preset, 4);
  // The step went into the bank's history, so the view's own stays empty.
  EXPECT_TRUE(v.undoSteps.empty());
  // Modifier 8 with z is undo. It takes the whole recipe away again, not just a parameter.
  pane.key(kKeyCharacter, 8, 'z');
  EXPECT_FALSE(bank.sounds[1].recipe.valid);
  // A reset with nothing changed records no step in the bank.
  pane.press("sfx.preset.hit");
  size_t before = bank.undoStack.size();
  // Command 3 is the reset. Unlike the pane with its own recipe, a bank records nothing when the
  // values stay the same.
  v.onMenuCommand(3);
  EXPECT_EQ(bank.undoStack.size(), before);
  // Make a Sound Effect takes the first free "sound N".
  bank.select(0);
  v.frame(0);
  // The button is not laid out while the bank has sounds, so the action is sent with a hand-made
  // element carrying just the command.
  Element make{};
  make.command = sound::kActionSfxMake;
  v.onAction(make, 1);
  // "sound 1" and "sound 3" are taken. "Sound 2" differs in its capital and does not block "sound
  // 2", so names are compared by case.
  EXPECT_EQ(bank.sounds.back().name, "sound 2");
  EXPECT_EQ(v.soundId, int32_t(bank.sounds.back().id));
  // A rename cancelled changes nothing; a taken name is refused.
  v.onTextInput("fresh", 2);
  EXPECT_EQ(bank.sounds.back().name, "sound 2");
  v.onTextInput("sound 1", 0);
  EXPECT_EQ(bank.sounds.back().name, "sound 2");
  v.onTextInput("fresh", 0);
  EXPECT_EQ(bank.sounds.back().name, "fresh");
  // The bank is declared after the pane and so is destroyed first; the view has to drop its
  // pointer before that.
  v.setBank(nullptr);
}

TEST(SfxView, PulseRowsNeedTheRetroTone) {
  SfxPane pane;
  SfxView& v = pane.view;
  v.advancedOpen = true;
  v.recipe.params.waveform = 1;
  // The recipe was changed directly, so the view is told to lay out again; the row's disabled flag
  // is set then.
  v.relayout = 1;
  v.frame(0);
  const Element* width = elementNamed(v, "sfx.param.dutyCycle");
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->flags & kElementDisabled, uint32_t(kElementDisabled));
  float before = v.recipe.params.dutyCycle;
  Rect r = v.elements.screenRect(*width, v.scrollY);
  // Pressed near the right end, where an enabled slider would jump to a high value, so an accepted
  // press would show in dutyCycle.
  KLUEvent down = pointerEvent(0, r.right - 10, (r.top + r.bottom) / 2);
  v.handleEvent(&down);
  // -1 means that no slider is being dragged.
  EXPECT_EQ(v.dragParam, -1);
  EXPECT_EQ(v.recipe.params.dutyCycle, before);
}

TEST(SfxView, ADragIsOneStep) {
  SfxPane pane;
  SfxView& v = pane.view;
  const Element* slider = elementNamed(v, "sfx.param.baseFrequency");
  ASSERT_NE(slider, nullptr);
  Rect r = v.elements.screenRect(*slider, v.scrollY);
  float cy = (r.top + r.bottom) / 2;
  size_t steps = v.undoSteps.size();
  // The track's ends lie 9 inside the slider's rect, so these points stand for exactly 0 and 1.
  KLUEvent down = pointerEvent(0, r.left + 9, cy), move = pointerEvent(1, r.right - 9, cy), up = pointerEvent(2, r.right - 9, cy);
  v.handleEvent(&down);
  EXPECT_EQ(v.recipe.params.baseFrequency, 0.0f);
  v.handleEvent(&move);
  EXPECT_EQ(v.recipe.params.baseFrequency, 1.0f);
  v.handleEvent(&up);
  // The press and the move both changed the value, yet the whole gesture adds a single step.
  EXPECT_EQ(v.undoSteps.size(), steps + 1);
}

}  // namespace
}  // namespace klu::test
