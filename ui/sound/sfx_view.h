// The sound effect pane (view kind 20, "SFX"): makes a short sound from a
// recipe: eight presets to start from, parameter sliders, a tone and Play.
// With a bank it edits the bank's selected sound, each finished change
// stored at once and undone in the bank; without one it keeps its own
// recipe and a local history of 100 steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/effects/sfx_recipe.h"
#include "ui/sound/sound_view.h"

namespace klu::sound {

inline constexpr int kSfxViewKind = 20;
// The Length slider: sustainTime and decayTime together.
inline constexpr int kParamLength = 100;
inline constexpr size_t kSfxUndoLimit = 100;

enum : int {
  kActionPreset = 42,
  kActionSfxPlay = 43,
  kActionMoreLikeThis = 44,
  kActionTone = 45,
  kActionParam = 46,
  kActionAdvanced = 47,
  kActionResetPreset = 48,
  kActionNoRecipe = 49,
  kActionSfxMake = 50,
  kActionToneMenu = 63,
};

class SfxView : public SoundView {
 public:
  SfxView();
  ~SfxView() override;

  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int id) override;
  void onTextInput(const char* text, int status) override;
  const char* title() override;
  uint64_t layoutKey() override;
  const char* chipLabel() override;
  uint8_t iconKind() override { return 37; }
  void onInsetsChanged(const Insets* insets, int state) override;
  // Without a bank always; with one while it holds the sound shown.
  bool usesToolTray(int) override { return !bank || holdsSound(); }

  void render();
  std::string soundName() const;
  void syncFromBank();
  void commitEdit(const Recipe& before);
  void startFromPreset(int preset);
  float sliderValue(int param) const;
  void setSliderValue(int param, float t);
  void dragTo(const Element& slider, float x);
  void undoRedo(bool redo);
  bool canUndo() const;
  bool canRedo() const;
  bool holdsSound() const;
  std::string noRecipeMessage() const;

  Recipe recipe;
  int32_t soundId = 0;
  uint32_t syncedBankRevision = 0;
  std::vector<float> waveformPeaks;
  std::shared_ptr<std::vector<float>> preview;
  float durationSeconds = 0;
  bool hasRecipe = true;
  bool advancedOpen = false;
  float summaryTop = 0;
  int32_t summaryLines = 0;
  int32_t dragParam = -1;
  Recipe dragStart;
  std::vector<Recipe> undoSteps;
  std::vector<Recipe> redoSteps;
  uint64_t rng = 0;

 private:
  float layoutSoundCard(float y, float pictureHeight);
  float layoutTone(float y);
  void addParamSlider(int param, const char* label, float x0, float x1, float y, float rowHeight, bool disabled);
  void layoutPickCard();
  // The preset buttons from `y` down, wrapped row by row; the last row's bottom.
  float layoutPresets(float y);
  void mainTrack(float* x0, float* x1);
  float noRecipeTextHeight(const std::string& message);
  // The tray arrangement: the sound card pinned above the tray, one page of controls in it.
  void layoutTray();
  void layoutNoRecipeCard(float* y);
  bool inTray() const;
  void drawPanel(Painter& p, int group);
  void makeSound();
  void changeWaveform(int waveform);
  void playFromStart();
};

// The widest end word of the main sliders in text role 5, at least `least`.
float endWordWidth(const Painter& painter, float least, bool touch);
// "Retro", "Buzzy", "Soft", "Noise" in the person's language.
void toneLabels(const char* out[4]);

}  // namespace klu::sound
