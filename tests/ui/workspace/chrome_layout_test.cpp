// The layout pass: pane rectangles cut along the tree with the minimum sizes
// winning over the ratios, divider records, compact presentation and a
// maximized pane.
#include <gtest/gtest.h>

#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

using ChromeLayout = ChromeLayoutFixture;

// Builds small trees of splits, lays them out at a known window size and compares the resulting
// records, dividers and elements with exact numbers. After `fresh`, panes are numbered from 1 in
// the order they are made, and that is how a test knows which record is which. `use` installs the
// tree, focuses pane 1 and runs the first pass; a later change of size or state needs another
// layOut before anything is read. Rectangles held as arrays run left, top, right, bottom.
TEST_F(ChromeLayout, TwoPanesSideBySideShareTheWidthAroundAOnePointDivider) {
  fresh();
  use(h(0.5, {pane(kPaneCode), pane(kPaneCode)}), 1000, 700);
  const PaneRecord& a = record(1);
  const PaneRecord& b = record(2);
  EXPECT_EQ(a.headerRect[0], 0);
  // The divider takes one of the 1000 points. Half of the other 999 is 499.5, which rounds to 500
  // for the first pane and leaves 499 for the second.
  EXPECT_EQ(a.headerRect[2], 500);
  EXPECT_EQ(b.headerRect[0], 501);
  EXPECT_EQ(b.headerRect[2], 1000);
  for (const PaneRecord* r : {&a, &b}) {
    // The panes start below the 44 point toolbar. A 32 point header ends at 76, and the content
    // from there to 700 is the 624 the view is given.
    EXPECT_EQ(r->headerRect[1], 44);
    EXPECT_EQ(r->headerRect[3], 76);
    EXPECT_EQ(r->contentRect[1], 76);
    EXPECT_EQ(r->contentRect[3], 700);
  }
  ASSERT_EQ(chrome.dividers.count, 1u);
  const Divider& d = chrome.dividers[0];
  EXPECT_EQ(d.line[0], 500);
  EXPECT_EQ(d.line[2], 501);
  // The area that takes the pointer reaches 4 points past the line on each side, 496 to 505 around
  // 500 to 501.
  EXPECT_EQ(d.hit[0], 496);
  EXPECT_EQ(d.hit[2], 505);
  EXPECT_EQ(d.firstPane, 1u);
  EXPECT_EQ(chrome.paneView(1)->width, 500);
  EXPECT_EQ(chrome.paneView(1)->height, 624);
}

TEST_F(ChromeLayout, MinimumSizesWinOverTheRatio) {
  struct Case {
    double ratio;
    float width, position;
  };
  // A space too small for both minimums is shared in proportion to them.
  const Case cases[] = {{0.05, 1000, 200}, {0.95, 1000, 799}, {0.5, 300, 150}, {0.2, 300, 149}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    fresh();
    use(h(c.ratio, {pane(kPaneCode), pane(kPaneConsole)}), c.width, 600);
    ASSERT_EQ(chrome.dividers.count, 1u);
    EXPECT_EQ(chrome.dividers[0].line[0], c.position);
  }
}

TEST_F(ChromeLayout, MinimumExtentsAddAlongTheAxisAndTakeTheLargerAcross) {
  fresh();
  LayoutNode* inner = h(0.5, {pane(kPaneCode), pane(kPaneConsole)});
  LayoutNode* root = h(0.3, {pane(kPaneFiles), inner});
  use(root, 500, 600);
  // Two minimums of 200 and the divider make 401; one more pane and divider make 602 for the root.
  // Across the split nothing is added, so the height stays at 120.
  EXPECT_EQ(chrome.minExtent(inner, 0), 401);
  EXPECT_EQ(chrome.minExtent(inner, 1), 120);
  EXPECT_EQ(chrome.minExtent(root, 0), 602);
  chrome.setTouchAll(true);
  // Touch raises the minimum width of a pane from 200 to 240, so 240 + 1 + 240.
  EXPECT_EQ(chrome.minExtent(inner, 0), 481);
  LayoutNode* stacked = v(0.5, {pane(kPaneCode), pane(kPaneCode)});
  EXPECT_EQ(chrome.minExtent(stacked, 1), 301);
  // This split was never hung in the tree, so the test has to free it itself.
  chrome.layout.freeNode(stacked);
}

TEST_F(ChromeLayout, AShortLeafIsAllHeader) {
  fresh();
  use(pane(kPaneConsole), 400, 300);
  // Lays the leaf out by hand in a strip 20 points high, less than a full 32 point header. The
  // header takes what there is, and the content is left empty rather than turned inside out.
  chrome.layoutTree(chrome.layout.root, 0, 100, 400, 120);
  const PaneRecord& r = record(1);
  EXPECT_EQ(r.headerRect[3] - r.headerRect[1], 20);
  EXPECT_EQ(r.contentRect[1], r.contentRect[3]);
}

TEST_F(ChromeLayout, OnlyTheIpadAndTheWebTurnCompactAndLeaveItPast923) {
  chrome.resize(700, 700);
  layOut();
  EXPECT_FALSE(chrome.compact);
  chrome.setPlatformAll(2);
  struct Step {
    float width;
    bool compact;
  };
  // The order of the steps matters. Compact starts below 900 and ends at 924, so 900 is compact
  // when reached from 899 and not when reached from 924. The gap keeps a window dragged around one
  // width from flipping back and forth.
  const Step steps[] = {{899, true}, {900, true}, {923, true}, {924, false}, {900, false}, {899, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.width);
    chrome.resize(s.width, 700);
    layOut();
    EXPECT_EQ(bool(chrome.compact), s.compact);
  }
}

TEST_F(ChromeLayout, AMaximizedPaneIsTheOnlyOneLaidOutAndHasNoDividers) {
  ASSERT_EQ(chrome.layout.paneCount(), 4);
  chrome.layout.maximize(2);
  layOut();
  // The hidden panes keep their records, so a reader must check laidOut before using their
  // rectangles.
  for (const PaneRecord& r : chrome.panes) EXPECT_EQ(bool(r.laidOut), r.paneId == 2) << r.paneId;
  EXPECT_EQ(chrome.dividers.count, 0u);
  EXPECT_EQ(element("pane.1"), nullptr);
  ASSERT_NE(element("pane.2"), nullptr);
  EXPECT_EQ(record(2).headerRect[0], 0);
  EXPECT_EQ(record(2).contentRect[2], 1200);
  EXPECT_EQ(element("divider.4.0"), nullptr);
}

TEST_F(ChromeLayout, EveryPaneHasItsGroupHeaderAndContentElements) {
  layOut();
  for (const PaneRecord& r : chrome.panes) {
    std::string id = "pane." + std::to_string(r.paneId);
    const Element* group = element(id.c_str());
    const Element* content = element((id + ".content").c_str());
    const Element* kind = element((id + ".kind").c_str());
    // Stops before the null pointers would be read, and names the pane that lacks an element.
    ASSERT_TRUE(group && content && kind) << id;
    EXPECT_EQ(content->command, 26);
    // The group follows the pane's place among the records, not its id.
    EXPECT_EQ(content->group, 100 + chrome.paneIndex(r.paneId));
    EXPECT_EQ(bool(content->flags & kElementSelected), r.paneId == chrome.layout.focused);
    EXPECT_EQ(content->rect.top, r.contentRect[1]);
    EXPECT_STREQ(chrome.elements.text(kind->label), paneTitle(r.kind));
  }
  EXPECT_NE(element("chrome.panes"), nullptr);
  EXPECT_NE(element("chrome.toolbar"), nullptr);
}

TEST_F(ChromeLayout, NarrowHeadersLeaveOutMaximizeAndSplitFirst) {
  struct Case {
    float paneWidth;
    bool maximize, more;
  };
  // 600 has room for the whole header. 279 loses Maximize and Split together, and 150 also loses
  // the Console's Clear, which needs 180. Close and More stay at all three widths.
  const Case cases[] = {{600, true, true}, {279, false, true}, {150, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paneWidth);
    fresh();
    // Of 1001 points the divider leaves 1000, so 279 asks for 279.4 and rounds to 279. The small
    // extra keeps an inexact division from falling under the whole number.
    use(h(c.paneWidth / 1000.0 + 0.0004, {pane(kPaneConsole), pane(kPaneOutliner)}), 1001, 600);
    chrome.relayout = 1;
    // The minimum width keeps panes at 200 points; lay the first out by hand.
    chrome.elements.clear();
    chrome.layoutTree(chrome.layout.root, 0, 44, 1001, 600);
    PaneRecord& r = chrome.panes[0];
    // The header is laid out from the record, so the right edges must be narrowed before the call
    // below.
    r.headerRect[2] = r.contentRect[2] = c.paneWidth;
    chrome.layoutPaneHeader(0, -1);
    EXPECT_NE(element("pane.1.close"), nullptr);
    EXPECT_EQ(element("pane.1.maximize") != nullptr, c.maximize);
    EXPECT_EQ(element("pane.1.split") != nullptr, c.maximize);
    EXPECT_EQ(element("pane.1.more") != nullptr, c.more);
    EXPECT_EQ(element("pane.1.console.clear") != nullptr, c.paneWidth >= 180);
  }
}

TEST_F(ChromeLayout, ASinglePaneCannotBeClosedOrMaximizedButCanBeSplit) {
  fresh();
  use(pane(kPaneConsole), 800, 600);
  // At 800 points there is room for the buttons, so they stay in place and are marked disabled
  // instead of being left out.
  EXPECT_TRUE(element("pane.1.close")->flags & kElementDisabled);
  EXPECT_TRUE(element("pane.1.maximize")->flags & kElementDisabled);
  EXPECT_FALSE(element("pane.1.split")->flags & kElementDisabled);
}

TEST_F(ChromeLayout, TheToolbarDropsItsPartsAsTheWindowNarrows) {
  layOut();
  EXPECT_TRUE(chrome.toolbarFit.tabsShown);
  EXPECT_TRUE(chrome.toolbarFit.settingsShown);
  EXPECT_NE(element("workspace.code"), nullptr);
  EXPECT_NE(element("menu.File"), nullptr);
  EXPECT_NE(element("window.close"), nullptr);
  EXPECT_STREQ(chrome.elements.text(element("window.maximize")->label), "Maximize");
  // The steps follow the order in which parts give way: the workspace tabs are gone at 560, the
  // gear at 440, and at 360 the menu titles have moved into More.
  chrome.resize(560, 600);
  layOut();
  EXPECT_FALSE(chrome.toolbarFit.tabsShown);
  EXPECT_TRUE(chrome.toolbarFit.settingsShown) << "the chip left room for the gear again";
  EXPECT_EQ(element("workspace.code"), nullptr);
  chrome.resize(440, 600);
  layOut();
  EXPECT_FALSE(chrome.toolbarFit.settingsShown);
  chrome.resize(360, 600);
  layOut();
  EXPECT_TRUE(chrome.toolbarFit.menusInMore);
  EXPECT_EQ(element("menu.File"), nullptr);
}

}  // namespace
}  // namespace klu
