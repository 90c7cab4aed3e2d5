// The sound bank pane (view kind 21): the sounds of the project's
// .soundbank as a list with a play button per sound, the header's ways to
// add a sound, the script reference of the selected sound, and the two
// panels that take the list's place: recording a take from the microphone
// and applying an Audio FX effect to one sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/sound/sound_view.h"

namespace klu::sound {

struct BankSound;

inline constexpr int kSoundBankViewKind = 21;

// Panels.
inline constexpr int kPanelList = 0;
inline constexpr int kPanelFx = 1;
inline constexpr int kPanelRecord = 2;

// Element actions.
enum : int {
  kActionBankAdd = 41,
  kActionBankMake = 50,
  kActionBankRow = 51,
  kActionBankPlay = 52,
  kActionFxEffect = 54,
  kActionFxParam = 55,
  kActionFxPreview = 56,
  kActionFxReset = 57,
  kActionFxApply = 58,
  kActionPanelCancel = 59,
  kActionRecord = 60,
  kActionAddTake = 61,
  kActionFxOpen = 62,
  kActionPlayTake = 64,
  kActionAddMake = 65,
  kActionAddRecord = 66,
  kActionAddImport = 67,
};

// Menu rows.
enum : int {
  kMenuMake = 1,
  kMenuRecord = 2,
  kMenuImport = 3,
  kMenuRename = 4,
  kMenuDuplicate = 5,
  kMenuDelete = 6,
  kMenuAudioFx = 7,
};

// Shell requests: pick sound files to import; start or stop the microphone.
inline constexpr int kRequestImport = 1;
inline constexpr int kRequestMicrophone = 8;

// The values an Audio FX panel opens with, in the order of the parameter table.
inline constexpr float kFxDefaults[10] = {0, 1, 0.1f, 0.1f, 0, 0.5f, 0.3f, 3, 8, 1};

class SoundBankView : public SoundView {
 public:
  SoundBankView();
  ~SoundBankView() override;

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int id) override;
  void onTextInput(const char* text, int status) override;
  const char* title() override;
  uint64_t layoutKey() override;
  const char* chipLabel() override;
  uint8_t iconKind() override { return 24; }

  void makeSound();
  void togglePreview(uint32_t soundId);
  void beginRename(uint32_t soundId);
  void openItemMenu(uint32_t soundId, float x, float y);
  // Whether this pane plays that sound.
  bool playsSound(const BankSound& sound) const;

  // Panels.
  void openAudioFx(uint32_t soundId);
  void openRecord();
  void closePanel();
  void renderFx();
  void toggleRecording();
  void updateTake();
  void toggleTake();
  bool isTakePlaying() const;
  bool hasTake() const;

  float rowHeight = 40;
  uint32_t renameTarget = 0;
  int32_t panel = kPanelList;
  uint32_t fxSound = 0;
  int32_t fxEffect = -1;
  float fxParams[10] = {0, 1, 0.1f, 0.1f, 0, 0.5f, 0.3f, 3, 8, 1};
  std::vector<uint8_t> fxWav;
  std::vector<float> fxPeaks;
  std::shared_ptr<std::vector<float>> fxStereo;
  int32_t fxDrag = -1;
  bool soundNameOwnLine = false;
  bool micActive = false;
  bool wideHeader = false;
  uint32_t hoverTipId = 0, forcedTipId = 0, shownTipId = 0;
  double hoverSince = 0, forcedSince = -1;
  std::shared_ptr<std::vector<float>> takeStereo;
  std::vector<float> takePeaks;
  int32_t takeRevision = 0;
  float emptyButtonsHeight = 0;
  double now = 0;

 private:
  float emptyButtons(float centreX, float top, bool add);
  void layoutList();
  void layoutHeaderItems();
  void layoutPanel();
  void layoutFxPanel(float y);
  void layoutRecordPanel(float y);
  void drawHeaderItems(Painter& p);
  void drawList(Painter& p);
  void drawPanel(Painter& p);
  void drawTakeLayer();
  void drawStatus();
  void drawTooltips();
  bool panelInput(const KLUEvent* e);
  bool panelAction(const Element& e, int how);
  void setFxFromX(const Element& slider, float x);
  void selectBy(int step);
  void openBankMenu(const Element& e);
  void openAddMenu(const Element& e);
  float statusHeight() const { return touch ? 48 : 36; }
  bool listShows() const;
};

// The process-wide sound that the item menu or the More menu acts on.
extern uint32_t menuSound;

}  // namespace klu::sound
