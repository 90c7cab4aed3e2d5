// Dragging a pane by its header: when a drag starts, the drop target under
// the pointer, and docking on each side, into the middle and along the edges.
#include <gtest/gtest.h>

#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "tests/ui/workspace/layout_text.h"

namespace klu {
namespace {

struct PaneDragTest : ChromeLayoutFixture {
  // Code (1) | Console (2), 1001 x 744: the panes area runs from y 44.
  void twoPanes() {
    fresh();
    use(h(0.5, {pane(kPaneCode), pane(kPaneConsole)}), 1001, 744);
  }
  // A drag of pane 1 by its header's empty middle to (x, y).
  void dragFirst(float x, float y, int pointer = kPointerMouse) {
    const PaneRecord& r = record(1);
    float sx = (r.headerRect[0] + r.headerRect[2]) / 2 - 40, sy = (r.headerRect[1] + r.headerRect[3]) / 2;
    KLUEvent e = event(kEventPointerDown, sx, sy);
    e.pointerKind = pointer;
    chrome.handleEvent(&e);
    e = event(kEventPointerDrag, x, y);
    e.pointerKind = pointer;
    chrome.handleEvent(&e);
  }
  void drop(float x, float y) { send(kEventPointerUp, x, y); }
};

TEST_F(PaneDragTest, DropTargetsOnEachSideTheMiddleAndTheAreaEdges) {
  twoPanes();
  // The second pane spans x 501..1001, y 44..744.
  struct Case {
    float x, y;
    uint32_t target;
    int edge;
    float preview[4];
  };
  const Case cases[] = {
      {751, 394, 2, 4, {501, 44, 1001, 744}},   // the middle swaps
      {560, 394, 2, 0, {501, 44, 751, 744}},    // near its left side
      {950, 394, 2, 1, {751, 44, 1001, 744}},   // near its right side
      {751, 100, 2, 2, {501, 44, 1001, 394}},   // near its top
      {751, 700, 2, 3, {501, 394, 1001, 744}},  // near its bottom
      {10, 394, 0, 0, {0, 44, 300, 744}},       // the area's left band: 30 % of the width
      {995, 394, 0, 1, {701, 44, 1001, 744}},
      {500, 50, 0, 2, {0, 44, 1001, 254}},
      {500, 740, 0, 3, {0, 534, 1001, 744}},
      {250, 394, 0, -1, {0, 0, 0, 0}},          // over the dragged pane itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    dragFirst(c.x, c.y);
    ASSERT_TRUE(chrome.paneDrag.dragging);
    EXPECT_EQ(chrome.paneDrag.target.targetPane, c.target);
    EXPECT_EQ(chrome.paneDrag.target.edge, c.edge);
    if (c.edge >= 0) {
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(chrome.paneDrag.target.preview[k], c.preview[k]) << k;
      }
    }
    send(kEventPointerCancel, c.x, c.y);
    EXPECT_FALSE(chrome.paneDrag.dragging);
  }
}

TEST_F(PaneDragTest, DroppingDocksThePaneOnEachSideAndSwapsInTheMiddle) {
  struct Case {
    float x, y;
    const char* after;  // the tree's shape: direction, then the panes in order
  };
  const Case cases[] = {
      {751, 394, "21"}, {560, 394, "h12"}, {950, 394, "h21"}, {751, 100, "v12"}, {751, 700, "v21"},
      {10, 394, "h12"}, {995, 394, "h21"}, {500, 50, "v12"},  {500, 740, "v21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    twoPanes();
    dragFirst(c.x, c.y);
    drop(c.x, c.y);
    const LayoutNode* root = chrome.layout.root;
    std::string shape;
    if (!root->isPane() && std::string(c.after).size() == 3) shape += root->direction ? "v" : "h";
    for (int i = 0; i < chrome.layout.paneCount(); ++i) shape += std::to_string(chrome.layout.paneAt(i)->id);
    if (std::string(c.after).size() == 2) {
      // A swap keeps the split and exchanges the panes' places.
      EXPECT_EQ(chrome.layout.paneAt(0)->kind, kPaneConsole);
      EXPECT_EQ(chrome.layout.paneAt(1)->kind, kPaneCode);
    } else {
      EXPECT_EQ(shape, c.after);
    }
    EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
    EXPECT_FALSE(chrome.paneDrag.dragging);
  }
}

TEST_F(PaneDragTest, ASmallMoveIsAClickAndMovesNothing) {
  twoPanes();
  std::string before = layoutText(chrome.layout);
  const Element* chip = element("pane.1.kind");
  float x = (chip->rect.left + chip->rect.right) / 2, y = (chip->rect.top + chip->rect.bottom) / 2;
  send(kEventPointerDown, x, y);
  send(kEventPointerDrag, x + 2, y + 2);
  EXPECT_FALSE(chrome.paneDrag.dragging);
  send(kEventPointerUp, x + 2, y + 2);
  EXPECT_EQ(layoutText(chrome.layout), before);
  // The release clicked the kind chip: the picker opened for the pane.
  EXPECT_TRUE(chrome.picker.open);
  EXPECT_EQ(chrome.picker.pane, 1u);
}

TEST_F(PaneDragTest, TouchDragsStartOnlyByALongPress) {
  twoPanes();
  dragFirst(751, 394, kPointerTouch);
  EXPECT_FALSE(chrome.paneDrag.dragging);
  send(kEventPointerCancel, 751, 394);
  const PaneRecord& r = record(1);
  float x = r.headerRect[0] + 200, y = (r.headerRect[1] + r.headerRect[3]) / 2;
  KLUEvent e = event(kEventLongPress, x, y);
  e.pointerKind = kPointerTouch;
  EXPECT_TRUE(chrome.handleEvent(&e));
  EXPECT_TRUE(chrome.paneDrag.dragging);
  EXPECT_EQ(chrome.paneDrag.index, 0);
}

TEST_F(PaneDragTest, OnePaneIsNeverDragged) {
  fresh();
  use(pane(kPaneCode), 800, 600);
  dragFirst(700, 300);
  EXPECT_FALSE(chrome.paneDrag.dragging);
  KLUEvent e = event(kEventLongPress, 400, 60);
  EXPECT_FALSE(chrome.paneDrag.dragging && chrome.handleEvent(&e));
}

TEST_F(PaneDragTest, EscapeCancelsADrag) {
  twoPanes();
  std::string before = layoutText(chrome.layout);
  dragFirst(751, 394);
  ASSERT_TRUE(chrome.paneDrag.dragging);
  EXPECT_TRUE(key(kKeyEscape));
  EXPECT_FALSE(chrome.paneDrag.dragging);
  drop(751, 394);
  EXPECT_EQ(layoutText(chrome.layout), before);
}

TEST_F(PaneDragTest, TheFeedbackIsDrawnOnTheOverlayWhileDragging) {
  twoPanes();
  dragFirst(751, 394);
  const KLUFrame* f = chrome.overlay.frame(0);
  bool found = false;
  for (uint32_t i = 0; i < f->layerCount; ++i) found |= f->layers[i].id == kLayerPaneDrag && f->layers[i].commandCount > 0;
  EXPECT_TRUE(found);
  drop(751, 394);
  f = chrome.overlay.frame(1);
  for (uint32_t i = 0; i < f->layerCount; ++i) EXPECT_NE(f->layers[i].id, kLayerPaneDrag);
}

}  // namespace
}  // namespace klu
