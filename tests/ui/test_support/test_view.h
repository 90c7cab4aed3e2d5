// A small view for the tests: a fixed header of buttons (group 1, layer 1)
// over a scrolling list of rows (group 2, layer 2), each layer keyed by the
// state key of its group, drawing a box and a label per element.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/theme/theme_colours.h"
#include "ui/view/view.h"

namespace klu::test {

// The id is copied into a string, so it can still be compared after the elements have been laid
// out again.
struct Action {
  std::string idText;
  int how;
};

// Records the actions, menu values and text input it receives so that tests can check them
// afterwards. The records only grow: nothing in the class clears them between steps.
class TestView : public View {
 public:
  int headerButtons = 3;
  int rows = 20;
  float rowHeight = 30;
  std::vector<Action> actions;
  std::vector<int> menuValues;
  std::vector<std::pair<std::string, int>> textInputs;
  int layouts = 0;
  // Replaces the default elements when set.
  std::function<void(ElementList&)> customLayout;

  void layout() override {
    ++layouts;
    // This path returns before contentHeight is set, so a custom layout that needs a scroll height
    // has to set it itself.
    if (customLayout) {
      customLayout(elements);
      return;
    }
    char id[32], label[32];
    for (int i = 0; i < headerButtons; ++i) {
      std::snprintf(id, sizeof id, "header.%d", i);
      std::snprintf(label, sizeof label, "Button %d", i);
      // Buttons are 60 wide and start 70 apart: button 1 spans 80 to 140, which leaves a gap of 10
      // that hits no button.
      int e = elements.add(-1, kRoleButton, id, label, 10.0f + i * 70, 4, 70.0f + i * 70, 28, kActionPress);
      elements[e].group = 1;
      elements[e].scrolls = 0;
    }
    for (int i = 0; i < rows; ++i) {
      std::snprintf(id, sizeof id, "row.%d", i);
      std::snprintf(label, sizeof label, "Row %d", i);
      // Rows start below the header at 40 and end 2 short of the next one. With a height of 30,
      // row 1 spans 70 to 98, and 20 rows make contentHeight 640.
      float top = 40 + i * rowHeight;
      int e = elements.add(-1, 13, id, label, 0, top, 200, top + rowHeight - 2, kActionPress);
      elements[e].group = 2;
    }
    contentHeight = 40 + rows * rowHeight;
  }

  void drawGroup(CommandBuffer* list, int group) {
    for (const Element& e : elements) {
      if (e.group != group) continue;
      ElementState s = elementState(e);
      // Pressed wins over hovered, since a pressed element is usually under the pointer as well.
      uint32_t fill = s.pressed ? theme[kFillPressed] : s.hovered ? theme[kFillHover] : theme[kFill];
      Rect r = e.rect;
      list->rect(r.left, r.top, r.right, r.bottom, 6, fill);
      // The focus ring lies 2 outside the box on every side, and its radius is 8 against 6 so that
      // the corners stay parallel.
      if (s.focused) list->rectMarked(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, 8, theme[kAccent]);
      list->text(r.left + 8, r.bottom - 8, 0, 13, 0, elements.text(e.label),
                 s.disabled ? theme[kTextTertiary] : theme[kText]);
    }
  }

  // Each group is drawn again only when layer() reports a change for its state key. The flag has
  // no starting value, so it may be read only after the layer call that sets it, and the second
  // call reuses it for the rows.
  void draw(double) override {
    bool changed;
    Rect header{0, 0, width, 32};
    CommandBuffer* top = layer(1, stateKey(1), 0, &header, &changed);
    if (changed) drawGroup(top, 1);
    CommandBuffer* list = layer(2, stateKey(2), 0, nullptr, &changed);
    if (changed) drawGroup(list, 2);
  }

  bool onAction(const Element& e, int how) override {
    actions.push_back({elements.text(e.idText), how});
    return true;
  }
  void onMenuCommand(int value) override { menuValues.push_back(value); }
  void onTextInput(const char* text, int how) override { textInputs.emplace_back(text, how); }
  const char* title() override { return "Test View"; }

  const Arena& arena() const { return frameArenaForTests(); }
};

// Attaches the view without a platform, sizes it and draws its first frame.
inline void readyView(View& v, float width = 400, float height = 300) {
  // The size has to be set before the frame, because draw takes the header's width from the view.
  v.attach(0, nullptr);
  v.setSize(width, height);
  v.frame(0);
}

inline KLUEvent pointerEvent(int type, float x, float y, int pointerKind = 0, double time = 0) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.pointerKind = pointerKind;
  e.time = time;
  // Only type 0 counts as a click; other types get 0, and fields not named here are zero from the
  // braces.
  e.clickCount = type == 0 ? 1 : 0;
  return e;
}

inline KLUEvent keyEvent(int keyCode, uint32_t modifiers = 0) {
  KLUEvent e{};
  e.type = kEventKeyDown;
  e.keyCode = keyCode;
  e.modifiers = modifiers;
  return e;
}

inline KLUEvent scrollEvent(float dx, float dy, int phase, double time) {
  KLUEvent e{};
  e.type = kEventScroll;
  e.dx = dx;
  e.dy = dy;
  e.scrollPhase = phase;
  e.time = time;
  return e;
}

}  // namespace klu::test
