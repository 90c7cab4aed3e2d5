// Dividers: their slider elements, pointer drags with their snaps and
// limits, double clicks, overlapping hit areas and keyboard steps.
#include <gtest/gtest.h>

#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

struct ChromeDividers : ChromeLayoutFixture {
  // The window is 1001 wide so that 1000 is left for the two panes beside a line of 1. A pointer
  // at x then means a ratio of x / 1000. fresh comes first, which lets a test call this several
  // times.
  void twoPanes(double ratio) {
    fresh();
    use(h(ratio, {pane(kPaneCode), pane(kPaneConsole)}), 1001, 700);
  }
  double ratio() const { return chrome.layout.root->ratio; }
  // The press has to land on the divider, so from must match the present ratio, such as 500 for
  // 0.5.
  void drag(float from, float to) {
    send(kEventPointerDown, from, 300);
    send(kEventPointerDrag, to, 300);
    send(kEventPointerUp, to, 300);
  }
};

TEST_F(ChromeDividers, TheSliderNamesBothPanesAndShowsItsPercent) {
  twoPanes(0.5);
  const Element* e = element("divider.1.0");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, kRoleSlider);
  EXPECT_STREQ(chrome.elements.text(e->label), "Divider Between Code and Console");
  EXPECT_STREQ(chrome.elements.text(e->valueText), "50 %");
  EXPECT_EQ(e->extent.right, 50);
  // The line covers 500 to 501 and the hit area reaches 4 further on both sides, giving 496 to
  // 505.
  EXPECT_EQ(e->rect.left, 496);
  EXPECT_EQ(e->rect.right, 505);
}

TEST_F(ChromeDividers, DraggingMovesTheRatioAndSavesOnlyOnRelease) {
  twoPanes(0.5);
  send(kEventPointerDown, 500, 300);
  send(kEventPointerDrag, 300, 300);
  EXPECT_NEAR(ratio(), 300.0 / 1000, 1e-9);
  // The ratio follows the pointer during the drag, but the change is announced once, on release.
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 0);
  send(kEventPointerUp, 300, 300);
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
  EXPECT_EQ(chrome.dragDivider, -1);
}

TEST_F(ChromeDividers, SnapsToTheMiddleWithinSixPoints) {
  twoPanes(0.3);
  drag(300, 505);
  // 505 is 5 away from the middle at 500 and snaps to exactly 0.5, while 507 is 7 away and stays
  // at 0.507.
  EXPECT_EQ(ratio(), 0.5);
  twoPanes(0.3);
  drag(300, 507);
  EXPECT_NEAR(ratio(), 0.507, 1e-9);
}

TEST_F(ChromeDividers, SnapsToTheWorkspacesOwnLayout) {
  // The built-in Code layout splits Files off at 0.17 of the width.
  layOut();
  const Divider& d = chrome.dividers[0];
  float line = d.line[0];
  ASSERT_EQ(chrome.layout.root->ratio, 0.17);
  send(kEventPointerDown, line, 300);
  // Moves well away first, so that the following step to 4 from the start shows a snap back to
  // 0.17 and not a divider that never moved.
  send(kEventPointerDrag, line + 60, 300);
  send(kEventPointerDrag, line + 4, 300);
  EXPECT_EQ(chrome.layout.root->ratio, 0.17);
  send(kEventPointerUp, line + 4, 300);
}

TEST_F(ChromeDividers, PanesKeepTheirMinimumAndTheRatioItsBounds) {
  twoPanes(0.5);
  drag(500, 20);
  // The pointer at 20 asks for 0.02, but a pane keeps at least 200 of the 1000, so the ratio stops
  // at 0.2 and on the other side at 0.8. In touch mode the minimum is 240.
  EXPECT_NEAR(ratio(), 0.2, 1e-9);
  EXPECT_EQ(record(1).headerRect[2] - record(1).headerRect[0], 200);
  twoPanes(0.5);
  drag(500, 990);
  EXPECT_NEAR(ratio(), 0.8, 1e-9);
  // Touch minimums are larger.
  twoPanes(0.5);
  chrome.setTouchAll(true);
  layOut();
  drag(500, 20);
  EXPECT_NEAR(ratio(), 0.24, 1e-9);
}

TEST_F(ChromeDividers, ADoubleClickPutsItBackInTheMiddle) {
  twoPanes(0.31);
  float line = chrome.dividers[0].line[0];
  KLUEvent e = event(kEventPointerDown, line, 300);
  // The press with a count of 2 is enough to reset the ratio and announce the change; no release
  // is sent.
  e.clickCount = 2;
  chrome.handleEvent(&e);
  EXPECT_EQ(ratio(), 0.5);
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
}

TEST_F(ChromeDividers, APressTakesTheFirstOverlappingDividerAndHoverTheLast) {
  fresh();
  // Files | (Code over Console): the inner divider's hit area reaches into the outer one's.
  use(h(0.3, {pane(kPaneFiles), v(0.5, {pane(kPaneCode), pane(kPaneConsole)})}), 1000, 700);
  ASSERT_EQ(chrome.dividers.count, 2u);
  // The point is 2 right of the outer line and level with the inner one, so it lies in both hit
  // areas.
  float x = chrome.dividers[0].line[0] + 2, y = chrome.dividers[1].line[1];
  send(kEventHover, x, y);
  EXPECT_EQ(chrome.hoverDivider, 1);
  EXPECT_EQ(chrome.pointerShape, 4);
  send(kEventPointerDown, x, y);
  EXPECT_EQ(chrome.dragDivider, 0);
  send(kEventPointerUp, x, y);
}

TEST_F(ChromeDividers, KeyboardStepsStopAtTheBounds) {
  struct Case {
    double from;
    int key;
    double after1, after2;
  };
  // A step is 0.02, as 0.5 going to 0.52 and 0.54 shows. From 0.94 or 0.06 a whole step would pass
  // 0.95 or 0.05, so it is cut short there and the second press changes nothing.
  const Case cases[] = {{0.94, kKeyRight, 0.95, 0.95}, {0.06, kKeyLeft, 0.05, 0.05}, {0.5, kKeyDown, 0.52, 0.54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    twoPanes(0.5);
    // Set directly because a drag would stop at the panes' minimum before reaching 0.94 or 0.06.
    chrome.layout.root->ratio = c.from;
    layOut();
    // F6 walks the regions: the toolbar, each pane header, then the dividers.
    for (int i = 0; i < 4 && !(chrome.focusId == elementId("divider.1.0")); ++i) key(kKeyF1 + 5);
    ASSERT_EQ(chrome.focusId, elementId("divider.1.0"));
    key(c.key);
    EXPECT_NEAR(ratio(), c.after1, 1e-9);
    key(c.key);
    EXPECT_NEAR(ratio(), c.after2, 1e-9);
  }
}

TEST_F(ChromeDividers, PathsDeeperThan31StepsAreNotFound) {
  Layout l;
  l.init(nullptr);
  l.clear();
  LayoutNode* target = l.newPane(kPaneCode);
  LayoutNode* node = target;
  // Each turn puts what was built so far in as the second child, so the target ends up 32 steps
  // below the root, one too many. Seen from root->b it is 31 steps down and is found.
  for (int i = 0; i < 32; ++i) node = l.newSplit(0, 0.5, l.newPane(kPaneConsole), node);
  l.root = node;
  uint8_t path[32];
  unsigned length = 0;
  EXPECT_FALSE(l.root->pathTo(target, path, &length));
  EXPECT_TRUE(l.root->pathTo(l.root->b, path, &length));
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(path[0], 1);
  EXPECT_TRUE(l.root->b->pathTo(target, path, &length));
  EXPECT_EQ(length, 31u);
}

TEST_F(ChromeDividers, TouchModeDrawsAGripAndADraggedLineIsWider) {
  twoPanes(0.5);
  chrome.setTouchAll(true);
  layOut();
  chrome.frame(0);
  send(kEventPointerDown, 500, 300);
  send(kEventPointerDrag, 520, 300);
  chrome.frame(1);
  const KLUFrame& f = chrome.lastFrame();
  const KLULayerEntry* dividers = nullptr;
  // The layer is searched for by id, so the test does not rely on its place in the frame.
  for (uint32_t i = 0; i < f.layerCount; ++i)
    if (f.layers[i].id == kLayerDividers) dividers = &f.layers[i];
  ASSERT_NE(dividers, nullptr);
  ASSERT_EQ(dividers->commandCount, 2u);
  const DrawCommand& line = dividers->commands[0];
  // The first command is the line, 3 wide while it is dragged, and the second is the grip of 7 by
  // 40.
  EXPECT_EQ(line.x1 - line.x0, 3);
  const DrawCommand& grip = dividers->commands[1];
  EXPECT_EQ(grip.x1 - grip.x0, 7);
  EXPECT_EQ(grip.y1 - grip.y0, 40);
  send(kEventPointerUp, 520, 300);
}

}  // namespace
}  // namespace klu
