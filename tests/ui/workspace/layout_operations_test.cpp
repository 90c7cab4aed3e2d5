// The layout tree's operations at their limits: refusals leave the tree as
// it was, and the placements, tab selections and main flags they leave.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/test_support/counting_allocator.h"
#include "tests/ui/workspace/layout_text.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/pane_placeholder_view.h"

namespace klu {
namespace {

// A Code pane holding the tabs a, b, c, d with `selected` selected.
void fourTabs(Layout& l, uint32_t selected) {
  // The result of closeTab is ignored, so the helper starts from an empty tab list whether or not
  // there was a tab to close.
  l.init(nullptr);
  l.closeTab(1, 0);
  for (const char* t : {"a", "b", "c", "d"}) l.addTab(1, t);
  // Selection comes last because adding a tab also selects it.
  l.selectTab(1, selected);
}

TEST(LayoutOperations, RefusalsLeaveTheTreeUnchanged) {
  Layout l;
  l.init(nullptr);
  std::string one = layoutText(l);
  EXPECT_FALSE(l.close(1));
  EXPECT_FALSE(l.maximize(1));
  // Pane 0 means none maximized, so this call succeeds and still leaves the document the same.
  EXPECT_TRUE(l.maximize(0));
  // split() returns the new pane's id, so 0 reports a refusal: here for a side other than 0 or 1,
  // then for a kind out of range, then for a pane that does not exist.
  EXPECT_EQ(l.split(1, 2, kPaneFiles), 0u);
  EXPECT_EQ(l.split(1, 0, 17), 0u);
  EXPECT_EQ(l.split(9, 0, kPaneFiles), 0u);
  EXPECT_FALSE(l.move(1, 1, 0));
  EXPECT_FALSE(l.move(1, 0, 5));
  EXPECT_FALSE(l.move(1, 0, 1));  // the root cannot be moved
  EXPECT_FALSE(l.setKind(1, 17));
  EXPECT_FALSE(l.focus(2));
  EXPECT_FALSE(l.setLock(1, "x"));
  EXPECT_FALSE(l.addTab(1, ""));
  EXPECT_FALSE(l.addTab(1, nullptr));
  EXPECT_FALSE(l.selectTab(1, 1));
  EXPECT_FALSE(l.closeTab(1, 1));
  EXPECT_EQ(layoutText(l), one);
  while (l.paneCount() < 16) ASSERT_NE(l.split(l.focused, 1, kPanePreview), 0u);
  // With 16 panes the tree is full, and a split whose arguments are otherwise good is refused.
  EXPECT_EQ(l.split(1, 0, kPaneFiles), 0u);
}

TEST(LayoutOperations, ClosingATabKeepsOrMovesTheSelection) {
  struct Case {
    uint32_t selected, closed, expected;
  };
  // Closing to the left of the selection shifts it down, 2 to 1. Closing the selected tab keeps
  // the index, so the next tab moves into it, unless it was the last one: 3 becomes 2. Closing to
  // the right changes nothing.
  const Case cases[] = {{2, 0, 1}, {2, 2, 2}, {3, 3, 2}, {0, 0, 0}, {1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.closed));
    Layout l;
    fourTabs(l, c.selected);
    // Copied into a string because closing a tab changes the list it is read from.
    std::string shown = l.findPane(1)->tab(c.selected);
    ASSERT_TRUE(l.closeTab(1, c.closed));
    EXPECT_EQ(l.findPane(1)->selectedTab, c.expected);
    if (c.closed != c.selected) {
      EXPECT_EQ(std::string(l.findPane(1)->tab(c.expected)), shown);
    }
  }
}

TEST(LayoutOperations, AFullPaneRefusesEvenATabItHolds) {
  Layout l;
  l.init(nullptr);
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(l.addTab(1, ("t" + std::to_string(i)).c_str()));
  ASSERT_EQ(l.findPane(1)->tabCount, 24u);
  // The limit of 24 is tested before the search for an existing tab. Below the limit, as with "b"
  // further down, the tab already there is selected and the count stays at 4.
  EXPECT_FALSE(l.addTab(1, "t0"));
  Layout m;
  fourTabs(m, 3);
  EXPECT_TRUE(m.addTab(1, "b"));
  EXPECT_EQ(m.findPane(1)->selectedTab, 1u);
  EXPECT_EQ(m.findPane(1)->tabCount, 4u);
}

TEST(LayoutOperations, MovingToAWindowEdgeTakesThirtyPercentAndBesideAPaneHalf) {
  Layout l;
  l.init(nullptr);
  uint32_t b = l.split(1, 0, kPaneFiles);
  uint32_t c = l.split(b, 1, kPaneConsole);
  // Target 0 is the window itself and edge 1 its right side. The ratio is the first child's share,
  // so the 30 percent for the moved pane is stored as 0.7.
  ASSERT_TRUE(l.move(1, 0, 1));
  EXPECT_EQ(l.root->direction, 0);
  EXPECT_DOUBLE_EQ(l.root->ratio, 0.7);
  EXPECT_EQ(l.root->b->pane.id, 1u);
  EXPECT_EQ(l.focused, 1u);
  // Edge 2 is the top of pane c, which gives a vertical split with the moved pane first.
  ASSERT_TRUE(l.move(1, c, 2));
  LayoutNode* parent = l.parentOf(l.findNode(1));
  EXPECT_EQ(parent->direction, 1);
  EXPECT_DOUBLE_EQ(parent->ratio, 0.5);
  EXPECT_EQ(parent->a->pane.id, 1u);
  EXPECT_EQ(parent->b->pane.id, c);
  // A swap exchanges places; ids and contents stay with their panes.
  std::string before = layoutText(l);
  ASSERT_TRUE(l.move(b, c, 4));
  EXPECT_EQ(l.findPane(b)->kind, kPaneFiles);
  EXPECT_NE(layoutText(l), before);
  EXPECT_FALSE(l.move(b, 99, 4));
  EXPECT_FALSE(l.move(b, 0, 4));
}

TEST(LayoutOperations, OpeningInMainSwitchesItsEditorKindAndRefusesWithoutOne) {
  Layout l;
  l.init(nullptr);
  EXPECT_EQ(l.openInMain("hero.png", kPaneSprite), 1u);
  EXPECT_EQ(l.findPane(1)->kind, kPaneSprite);
  EXPECT_EQ(l.openInMain("", kPaneCode), 0u);
  // Leaving the editor kinds drops the main flag, so with no editor pane left both openInMain and
  // makeMain refuse.
  l.setKind(1, kPanePreview);
  EXPECT_EQ(l.mainPane(), nullptr);
  EXPECT_EQ(l.openInMain("main", kPaneCode), 0u);
  EXPECT_FALSE(l.makeMain(1));
}

TEST(LayoutOperations, DocumentTabsFollowThePaneKind) {
  Layout l;
  fourTabs(l, 0);
  l.addTab(1, "Hero.PNG");
  l.setKind(1, kPaneSprite);
  // The upper-case extension still counts as a picture, so the tab just added at index 4 is the
  // document.
  EXPECT_EQ(l.findPane(1)->documentTab(), 4u);
  l.selectTab(1, 0);
  // An index equal to the tab count, here 5, stands for no document.
  EXPECT_EQ(l.findPane(1)->documentTab(), 5u);  // "a" is no picture: no document
  EXPECT_TRUE(tabFitsPaneKind(kPaneTilemap, "x.TILEMAP"));
  EXPECT_FALSE(tabFitsPaneKind(kPaneTilemap, "x.png"));
  char buffer[32];
  // The whole ".font.json" ending is removed, but a name that consists of nothing else is kept as
  // it is.
  EXPECT_STREQ(tabLabel("pixel.font.json", buffer, sizeof buffer), "pixel");
  EXPECT_STREQ(tabLabel(".font.json", buffer, sizeof buffer), ".font.json");
}

TEST(LayoutOperations, EveryNodeAndBufferComesFromTheLayoutsAllocatorAndGoesBack) {
  test::CountingAllocator counting;
  {
    Layout l;
    l.init(counting.get());
    uint32_t p = l.split(1, 0, kPaneInspector);
    l.setLock(p, "a locked item of some length");
    for (int i = 0; i < 10; ++i) l.addTab(1, ("tab" + std::to_string(i)).c_str());
    Layout copy;
    copy.allocator = counting.get();
    copy.copyFrom(l);
    EXPECT_EQ(layoutText(copy), layoutText(l));
    // Shows that the allocator was used at all; otherwise the balance of zero would prove nothing.
    EXPECT_GT(counting.allocations, 0u);
  }
  EXPECT_EQ(counting.liveBytes, 0);
  EXPECT_EQ(counting.allocations, counting.frees);
}

TEST(LayoutOperations, APlaceholderNarrowerThanSixtyPointsDrawsNothing) {
  for (float w : {59.0f, 60.0f}) {
    PanePlaceholderView v(kPaneSprite);
    v.attach(208 + kPaneSprite, nullptr);
    v.setSize(w, 200);
    const KLUFrame* f = v.frame(0);
    ASSERT_NE(f, nullptr);
    unsigned commands = 0;
    for (unsigned i = 0; i < f->layerCount; ++i) commands += f->layers[i].commandCount;
    // The frame exists at both widths; only the commands summed over its layers tell 59 from 60.
    EXPECT_EQ(commands > 0, w >= 60) << w;
    EXPECT_STREQ(v.title(), "Sprite");
  }
}

}  // namespace
}  // namespace klu
