// Folding the panes off the focused pane's path while the on-screen keyboard is up.
#include <gtest/gtest.h>

#include "project/app_settings/app_settings.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

// Lays the chrome out with a keyboard inset of 300 and the keyboard marked as shown, then checks
// which panes fold or drop out. A test that reads records, dividers or elements calls layOut()
// again after changing settings or focus, because they hold the result of the last pass. Settings
// outlive a fixture, so TearDown resets them before the next test.
struct KeyboardFolding : ChromeLayoutFixture {
  void SetUp() override {
    ChromeLayoutFixture::SetUp();
    chrome.keyboardInset = 300;
    chrome.keyboardShown = 1;
  }
  void TearDown() override { settings::resetAll(); }
};

TEST_F(KeyboardFolding, SideBySideSplitsKeepTheirWidthsAndStackedOnesFold) {
  settings::set(settings::kTouchKeyboardLayout, 0);
  layOut();  // the desktop Code layout, the Code pane focused
  for (const PaneRecord& r : chrome.panes) {
    EXPECT_TRUE(r.laidOut);
    EXPECT_FALSE(r.folded) << r.paneId;
  }
  chrome.focusPane(2);  // Console, under the Preview
  layOut();
  const PaneRecord& preview = record(3);
  EXPECT_TRUE(preview.folded);
  EXPECT_EQ(preview.headerRect[3] - preview.headerRect[1], 32);
  EXPECT_EQ(preview.contentRect[1], preview.contentRect[3]);
  EXPECT_EQ(record(2).headerRect[1], preview.headerRect[3] + 1);
  EXPECT_FALSE(record(1).folded);
  // The folded divider takes no pointer and gets no element.
  bool foldedDivider = false;
  for (const Divider& d : chrome.dividers)
    if (d.folded) {
      // Proves the loop met a folded divider; without one, the check on its width would never run.
      foldedDivider = true;
      EXPECT_EQ(d.hit[2], 0);
    }
  EXPECT_TRUE(foldedDivider);
  EXPECT_EQ(element("divider.3.1"), nullptr);
  EXPECT_EQ(element("pane.3.content"), nullptr);
}

TEST_F(KeyboardFolding, OnlyTheFocusedPaneWithTheSecondChoice) {
  settings::set(settings::kTouchKeyboardLayout, 1);
  layOut();
  for (const PaneRecord& r : chrome.panes) EXPECT_EQ(bool(r.laidOut), r.paneId == 1) << r.paneId;
  EXPECT_EQ(record(1).contentRect[2], 1200);
}

TEST_F(KeyboardFolding, NothingFoldsOnceTheKeyboardIsDown) {
  // This choice leaves one pane laid out while the keyboard is up, so the result here comes from
  // keyboardShown alone; the inset stays 300.
  settings::set(settings::kTouchKeyboardLayout, 1);
  chrome.keyboardShown = 0;
  layOut();
  for (const PaneRecord& r : chrome.panes) EXPECT_TRUE(r.laidOut);
}

TEST_F(KeyboardFolding, FoldedHeightsAddDownAndTakeTheLargerAcross) {
  fresh();
  LayoutNode* column = v(0.5, {pane(kPaneCode), pane(kPaneConsole)});
  LayoutNode* root = h(0.5, {column, pane(kPaneFiles)});
  use(root, 1000, 700);
  // Two headers of 32 with a divider of 1 between them: 32 + 1 + 32 = 65. The root keeps the
  // larger of its two sides.
  EXPECT_EQ(chrome.foldedHeight(column), 65);
  EXPECT_EQ(chrome.foldedHeight(root), 65);
  chrome.setTouchAll(true);
  EXPECT_EQ(chrome.foldedHeight(column), 89);
}

}  // namespace
}  // namespace klu
