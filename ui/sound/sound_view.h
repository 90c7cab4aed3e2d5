// The common ground of the three sound panes (audio, sound bank, sound
// effect maker): the bank the pane works on, the sounds it plays on the
// session's preview player under its own owner number, the reveal that
// selects a sound by name once its bank is open, and the pane chip that
// names the open file or bank in the header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/effects/sfx_recipe.h"
#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_view.h"

namespace klu::sound {

struct SoundBank;
class PreviewPlayer;

// Element actions the sound panes share with the pane header.
inline constexpr int kActionChip = 40;
// Layer groups: the header and the pane's own content.
inline constexpr int kGroupHeader = 1;
inline constexpr int kGroupContent = 2;

class SoundView : public PaneView {
 public:
  // The content scrolls below the top the pane's layout chose; the header stays.
  bool scrollsBody() override { return true; }
  float bodyTop() override { return elements.scrollTop; }
  SoundView();

  bool wantsFrame() override;
  // Hosted, the bank and effect panes keep a bar for their own controls.
  float measureHeaderHeight() const override;
  void reveal(const char* file, const char* target) override;

  // Shows another bank (null clears it); the same bank changes nothing.
  void setBank(SoundBank* newBank);
  void applyReveal();

  PreviewPlayer* previewPlayer() const;
  bool isPreviewing() const;
  float previewProgress() const;
  void playPreview(std::shared_ptr<std::vector<float>> buffer, float startFraction);
  void stopPreview();
  // Whether the player's current buffer is this one.
  bool playerHolds(const std::shared_ptr<std::vector<float>>& buffer) const;

  int addControl(int kind, int action, int argument, const char* id, const char* label, float x0, float y0, float x1,
                 float y1, int actions, uint32_t stateFlags);
  void pinHeaderElements();
  float layoutChip(float x, const char* label, bool clickable, float rightLimit);
  void drawChip(Painter& painter, const char* label, const char* subtitle);
  // The content layer (2) from `top` (the header's bottom when negative)
  // down to `bottom`, keyed by the layout key, the content elements' states,
  // the size and `key`; it scrolls with the content.
  CommandBuffer* contentLayer(uint64_t key, float bottom, bool* changed, float top = -1);

  SoundBank* bank = nullptr;
  uint32_t seenBankRevision = 0;
  int32_t previewOwner = 0;
  float contentTop = 0;
  bool animating = false;
  std::string revealBank;
  std::string revealSound;
  bool revealPending = false;
};

// The bank's name as the panes show it: its asset name, else its stored name.
const std::string& bankDisplayName(const SoundBank& bank);
// The English text in the person's language.
const char* soundText(const char* english);
// "sound N" with the smallest N from 1 that no sound of the bank is named.
std::string firstFreeSoundName(const SoundBank& bank);
// A recipe of that preset with the next two seeds of the generator that
// make a sound one hears (the seeds of silent draws are passed over).
Recipe presetRecipe(int preset, uint64_t& rng);
// The pane base's own commands that end the panes' More menus.
inline constexpr unsigned kPaneRowCount = 5;
void paneRows(MenuRow out[kPaneRowCount]);

}  // namespace klu::sound
