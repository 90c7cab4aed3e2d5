// The pane base: relayouts only when its inputs change, which elements
// scroll, its own header when not hosted, the header menu, frames wanted
// while the session moves, and source-location requests.
#include <gtest/gtest.h>

#include "project/session/session.h"
#include "ui/workspace/pane_view.h"

namespace klu {
namespace {

class TestPane : public PaneView {
 public:
  void layout() override {
    ++layouts;
    float right = 0;
    layoutHeader(&right);
    rightEdge = right;
    headerButton = addHeaderButton(7, "pane.test", "Test", right - 40, right, 0, 0);
    int e = elements.add(-1, kRoleButton, "body.row", "Row", 0, 100, 100, 120, kActionPress);
    elements[uint32_t(e)].group = kPaneAreaBody;
  }
  void draw(double time) override {
    paneFrame(time);
    bool changed = false;
    CommandBuffer* list = layer(1, 0, 0, nullptr, &changed);
    if (changed) drawHeader(list);
  }
  const char* chipLabel() override { return "Console"; }
  uint8_t iconKind() override { return 13; }
  bool scrollsBody() override { return scrolls; }
  uint64_t layoutKey() override { return key; }
  int layouts = 0, headerButton = -2;
  float rightEdge = 0;
  bool scrolls = false;
  uint64_t key = 0;
};

struct PaneViewTest : ::testing::Test {
  TestPane view;
  void SetUp() override {
    view.attach(212, nullptr);
    view.setSize(400, 300);
  }
  const Element* find(const char* id) {
    int i = view.elements.indexOf(elementId(id));
    return i >= 0 ? &view.elements[uint32_t(i)] : nullptr;
  }
};

TEST_F(PaneViewTest, RelaysOutOnlyWhenSizeTouchOrItsKeyChange) {
  view.View::frame(0);
  int first = view.layouts;
  EXPECT_GE(first, 1);
  view.View::frame(1);
  EXPECT_EQ(view.layouts, first);
  view.key = 5;
  view.View::frame(2);
  EXPECT_EQ(view.layouts, first + 1);
  view.View::frame(3);
  EXPECT_EQ(view.layouts, first + 1);
  view.setSize(420, 300);
  view.View::frame(4);
  EXPECT_GT(view.layouts, first + 1);
}

TEST_F(PaneViewTest, OnItsOwnItHasAHeaderWithChipAndMore) {
  view.View::frame(0);
  EXPECT_EQ(view.headerHeight, 32);
  const Element* chip = find("pane.kind");
  const Element* more = find("pane.more");
  ASSERT_TRUE(chip && more);
  EXPECT_EQ(chip->rect.left, 6);
  EXPECT_EQ(chip->rect.right, 15 + 7 * 7 + 41);  // icon, the label at 7 points a byte, padding
  EXPECT_EQ(more->rect.right, 396);
  EXPECT_EQ(view.rightEdge, 400 - 4 - 28 - 4);
  EXPECT_GE(view.headerButton, 0);
  // Both open the header menu, whose rows are shown but not enabled.
  Element chosen = *chip;
  EXPECT_TRUE(view.onAction(chosen, 1));
  const KLUFrame* f = view.View::frame(1);
  ASSERT_EQ(f->menuRowCount, 5u);
  EXPECT_EQ(f->menuRows[0].value, 100);
  EXPECT_EQ(f->menuRows[3].flags, kMenuRowSeparator);
  EXPECT_EQ(f->menuRows[4].value, 103);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_FALSE(f->menuRows[i].flags & kMenuRowEnabled);
  Element other = view.elements[uint32_t(view.headerButton)];
  EXPECT_FALSE(view.onAction(other, 1));
}

TEST_F(PaneViewTest, HostedByTheChromeItHasNoHeader) {
  view.pane = 1;
  view.View::frame(0);
  EXPECT_EQ(view.headerHeight, 0);
  EXPECT_EQ(find("pane.kind"), nullptr);
  EXPECT_EQ(view.headerButton, -1);
  // The chrome's header holds More, so a pane's own bar of controls may run the whole width.
  EXPECT_EQ(view.rightEdge, 400);
}

TEST_F(PaneViewTest, OnlyBodyElementsScrollAndOnlyWhenAsked) {
  view.View::frame(0);
  for (const Element& e : view.elements) EXPECT_EQ(e.scrolls, 0);
  view.scrolls = true;
  view.key = 1;
  view.View::frame(1);
  EXPECT_EQ(find("body.row")->scrolls, 1);
  EXPECT_EQ(find("pane.kind")->scrolls, 0);
  EXPECT_EQ(view.elements.scrollTop, 32);
}

TEST_F(PaneViewTest, WantsFramesWhileTheSessionMoves) {
  EXPECT_FALSE(view.wantsFrame());
  game::Session session;
  view.setProject(&session);
  EXPECT_EQ(view.layoutHash, 0u);
  // The seen counters start at 0 and the session's change counter at 1.
  EXPECT_TRUE(view.wantsFrame());
  view.View::frame(0);
  EXPECT_FALSE(view.wantsFrame());
  view.setProject(&session);
  EXPECT_FALSE(view.wantsFrame());
  view.setProject(nullptr);
  EXPECT_FALSE(view.wantsFrame());
}

TEST_F(PaneViewTest, SourceRequestsAreZeroBasedAndEachHasItsOwnId) {
  uint32_t a = view.revealSource("", 0, 0);
  EXPECT_EQ(view.sourceModule, "main");
  EXPECT_EQ(view.sourceLine, 0);
  EXPECT_EQ(view.sourceColumn, 0);
  uint32_t b = view.revealSource("player", 12, 5);
  EXPECT_NE(a, b);
  EXPECT_EQ(view.sourceModule, "player");
  EXPECT_EQ(view.sourceLine, 11);
  EXPECT_EQ(view.sourceColumn, 4);
  EXPECT_NE(view.revealSource("player", 12, 5), b);
}

}  // namespace
}  // namespace klu
