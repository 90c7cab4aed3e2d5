// The kit board: one scrolling view that shows every control of the painter
// and the cards with sample content, in all their states, and lets a person
// click, toggle, select, type and dismiss to see them react.
#pragma once

#include <cstdint>

#include "ui/view/view.h"

namespace klu {

class KitBoardView : public View {
 public:
  KitBoardView();

  void layout() override;
  void draw(double time) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int value) override;
  void onTextInput(const char* text, int how) override;
  const char* title() override { return "Kit"; }

  void reset();

  // The sample state.
  uint8_t running, grid;
  int32_t wave, panel, tool, swatch, row;
  uint8_t editing;
  char projectName[128];
  uint8_t bannerShown, hintShown;
  int32_t lastCommand;
  float margin = 24;
  Rect sections[6];
  Rect sheet, card, banner, hint;

 private:
  void layoutSection(int s, float top, float* bottom);
  void drawSection(int s, CommandBuffer* list);
  uint64_t sectionKey(int s) const;
  int addElement(int section, int parent, int kind, const char* id, const char* label, Rect r, int command, int tag,
                 uint32_t flags, int actions);
};

}  // namespace klu
