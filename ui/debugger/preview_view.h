// The run pane ("Preview"): the running game's picture scaled into the pane,
// its toolbar in the pane header (restart, pause and resume, reload, the
// frame counter), the Run placeholder, the own-window note, the error card,
// the paused game's history strip and status line; it forwards the person's
// input to the game, picks entities in a paused game, and floats the render
// effects panel and the screenshot card over the picture.
#pragma once

#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/picture/klu_image.h"
#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_view.h"

namespace klu {

bool sameRenderSettings(const game::RenderSettings& a, const game::RenderSettings& b);

class PreviewView : public PaneView {
 public:
  struct PanelRow {
    int kind = 0;  // 23 master, 24 effect, 25 intensity
    int effect = 0;
    uint32_t flags = 0;
    uint32_t id = 0;
    Rect rect;
  };

  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int row) override;
  int commandState(const char* command, const char** reason) override;
  const KLUImage* texture(unsigned id) override;
  const char* title() override { return paneText("Preview"); }
  uint64_t layoutKey() override;
  uint8_t iconKind() override { return 12; }

  bool runCommand(const char* command);
  std::string statsText(bool withEntities) const;
  std::string errorLocation() const;
  void scrubTo(float x);
  Rect stripRect() const;
  float statusStripHeight() const;
  int runStateNow() const { return session ? session->runState() : 0; }
  bool gameReady() const { return session && session->engine() && session->runState() != 0; }
  // Scene coordinates of a pane point.
  void toScene(float x, float y, float* sx, float* sy) const;
  bool insidePicture(float x, float y) const;

  // The render effects panel and the screenshot card.
  void openPanel();
  void closePanel();
  void takeScreenshot();
  void applySettings();

  Rect picture;
  float scale = 1;
  bool pointerCaptured = false;
  uint32_t mouseButtons = 0;
  bool scrubbing = false;
  uint32_t dismissedError = 0;

  bool panelOpen = false;
  game::RenderSettings paneSettings;
  int draggedSlider = -1;
  std::vector<PanelRow> panelRows;
  float viewportTop = 0, viewportBottom = 0;
  float panelScroll = 0, panelExcess = 0;
  Rect panelRect;
  bool screenshotAwaited = false;
  uint32_t serialAtRequest = 0;
  uint32_t cardSerial = 0;
  Rect cardPicture;
  Rect cardRect;

 private:
  void layoutToolbar(float right);
  void layoutErrorCard();
  void layoutPanel();
  void layoutCard();
  void drawHeaderLayer();
  void drawPictureArea();
  void drawOverlay();
  void drawErrorCard(CommandBuffer* list);
  void drawPanel(CommandBuffer* list);
  void drawCard(CommandBuffer* list);
  bool cardInput(const KLUEvent* e);
  bool cardAction(const Element& e, int how);
  void setIntensity(int effect, double value);
  double intensityUnder(const Element& slider, float x) const;
  const Element* elementWith(int command) const { return findElement(command, 0); }
  int addElement(int kind, const char* id, const char* label, float x0, float y0, float x1, float y1, int actions,
                 int group, int command, int tag = 0, uint32_t flags = 0);

  KLUImage image_{};
  std::vector<uint8_t> texturePixels_;
  int overlayIndex_ = 0;
  uint32_t quadChanges_ = 0;
  uint64_t quadEntity_ = 0;
  bool quadKnown_ = false;
  float quad_[8] = {};
};

}  // namespace klu
