// The "Updated to" note at the bottom right and the What's New panel over
// the workspace: where they go, what their buttons and rows do, and the
// wheel over the panel.
#include <gtest/gtest.h>

#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/commands/command_table.h"

namespace klu {
namespace {

// Raises the note by its flag and the panel by the Help command, then checks where a layout pass
// puts them and what a click or the wheel does to them. The note's open button swaps one for the
// other: the note goes and the panel comes. A click ends with a refresh, so its effect on the
// elements can be read without another layOut.
struct ChromeNews : ChromeLayoutFixture {
  // The flag goes up before the layout pass, because that pass places the note and makes its
  // elements.
  void showNote(float w, float h) {
    chrome.resize(w, h);
    chrome.noteShown = 1;
    layOut();
  }
  // Takes the whole queue, so events of other kinds are lost to later checks.
  int openUrlEvents() {
    ChromeEventOut e;
    int n = 0;
    while (chrome.nextEvent(&e)) n += e.kind == KLU_CHROME_OPEN_URL;
    return n;
  }
};

TEST_F(ChromeNews, TheNoteSitsAtTheBottomRightWithinTheWindow) {
  showNote(1000, 700);
  // Points into the chrome itself, so the same pointer shows the new numbers after each later
  // layout.
  const float* n = chrome.noteRect;
  // With a 16 point margin in a 1000 by 700 window the note ends at 984 and 684; its top at 648
  // makes it 36 high.
  EXPECT_EQ(n[2], 984);
  EXPECT_EQ(n[1], 648);
  EXPECT_EQ(n[3], 684);
  EXPECT_GT(n[2] - n[0], 100);
  for (const char* id : {"whats-new.note", "whats-new.note.open", "whats-new.note.close"}) {
    const Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_GE(e->rect.left, n[0]) << id;
    EXPECT_LE(e->rect.right, n[2]) << id;
  }
  EXPECT_STREQ(chrome.elements.text(element("whats-new.note")->label), "Updated to Kelto 26.7");
  // A narrow window: the note takes the width less 24 and starts at 12.
  showNote(300, 700);
  EXPECT_EQ(n[0], 12);
  EXPECT_EQ(n[2], 288);
  // The newer-version hint at the bottom right pushes the note above it.
  showNote(1000, 700);
  chrome.setHintStage(2);
  layOut();
  // The gap between the note and the hint below it is 8 points.
  EXPECT_EQ(chrome.noteRect[3], chrome.hintRect[1] - 8);
}

TEST_F(ChromeNews, ThePanelIsABottomSheetBelow600PointsAndACardBesideTheRightEdgeFrom600) {
  chrome.resize(599, 701);
  ASSERT_TRUE(chrome.runCommandById("help.whats-new"));
  layOut();
  ASSERT_TRUE(chrome.whatsNew.isOpen);
  EXPECT_TRUE(chrome.whatsNew.bottomSheet);
  // Half of the odd height 701 is 350.5, and the top is rounded down to 350.
  EXPECT_EQ(chrome.whatsNew.sheet.top, 350);
  EXPECT_EQ(chrome.whatsNew.sheet.bottom, 701);
  EXPECT_EQ(chrome.whatsNew.sheet.left, 0);
  EXPECT_EQ(chrome.whatsNew.sheet.right, 599);
  chrome.resize(600, 701);
  layOut();
  EXPECT_FALSE(chrome.whatsNew.bottomSheet);
  // The card keeps 16 points from the right edge, 600 - 16 = 584, and is 400 wide, so it starts at
  // 184.
  EXPECT_EQ(chrome.whatsNew.sheet.left, 184);
  EXPECT_EQ(chrome.whatsNew.sheet.right, 584);
  EXPECT_EQ(chrome.whatsNew.sheet.top, chrome.topBarHeight + 8);
  EXPECT_LE(chrome.whatsNew.sheet.bottom, 701 - 16);
  const Element* panel = element("whats-new");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->command, 46);
  EXPECT_NE(element("whats-new.close"), nullptr);
  EXPECT_NE(element("whats-new.site"), nullptr);
}

TEST_F(ChromeNews, ClosingTheNoteLeavesThePanelToTheHelpCommand) {
  showNote(1000, 700);
  ASSERT_TRUE(click("whats-new.note.close"));
  EXPECT_FALSE(chrome.noteShown);
  EXPECT_EQ(element("whats-new.note"), nullptr);
  EXPECT_FALSE(chrome.whatsNew.isOpen);
  ASSERT_TRUE(chrome.runCommandById("help.whats-new"));
  layOut();
  EXPECT_TRUE(chrome.whatsNew.isOpen);
  EXPECT_FALSE(chrome.noteShown);
  ASSERT_TRUE(click("whats-new.close"));
  EXPECT_FALSE(chrome.whatsNew.isOpen);
  EXPECT_EQ(element("whats-new"), nullptr);
  EXPECT_FALSE(chrome.noteShown) << "the note comes once a run";
}

TEST_F(ChromeNews, TheNotesButtonOpensThePanel) {
  showNote(1000, 700);
  ASSERT_TRUE(click("whats-new.note.open"));
  EXPECT_FALSE(chrome.noteShown);
  EXPECT_TRUE(chrome.whatsNew.isOpen);
  // The panel opened from the note comes without its Got It button.
  EXPECT_FALSE(chrome.whatsNew.showGotIt);
}

TEST_F(ChromeNews, TheWheelOverThePanelNeverReachesThePanes) {
  chrome.resize(1000, 700);
  chrome.runCommandById("help.whats-new");
  layOut();
  const Rect s = chrome.whatsNew.sheet;
  KLUEvent e = event(kEventScroll, (s.left + s.right) / 2, (s.top + s.bottom) / 2);
  // A wheel turn is taken even when it runs past either end, so it cannot fall through to a pane.
  // The three turns add up to -40, so without limits the panel would end 40 points down; the 0
  // below shows that the scroll was held at its ends.
  for (float dy : {-40.0f, -4000.0f, 4000.0f}) {
    e.dy = dy;
    EXPECT_TRUE(chrome.newsScroll(&e)) << dy;
  }
  EXPECT_EQ(chrome.whatsNew.scroll, 0) << "scrolled back to the top";
  // At this width the panel starts at 584, so x = 20 is well outside it and the event is left for
  // others.
  KLUEvent outside = event(kEventScroll, 20, 400);
  outside.dy = -40;
  EXPECT_FALSE(chrome.newsScroll(&outside));
}

TEST_F(ChromeNews, TheReleaseNotesRowAsksTheShellToOpenTheSiteOnce) {
  chrome.resize(1000, 700);
  chrome.runCommandById("help.whats-new");
  layOut();
  drain();
  ASSERT_TRUE(click("whats-new.site"));
  EXPECT_EQ(openUrlEvents(), 1);
  // Following the link does not close the panel.
  EXPECT_TRUE(chrome.whatsNew.isOpen);
}

TEST_F(ChromeNews, TheOverlayDrawsTheNoteAndThePanelOnTheirLayers) {
  showNote(1000, 700);
  chrome.runCommandById("help.whats-new");
  // Set after the command so that the note and the panel are up in the same frame.
  chrome.noteShown = 1;
  layOut();
  const KLUFrame* f = chrome.overlay.frame(0);
  bool note = false, frame = false, content = false;
  for (uint32_t i = 0; i < f->layerCount; ++i) {
    // A layer counts when it holds at least one drawing command; being listed in the frame is not
    // enough.
    note |= f->layers[i].id == kLayerNews && f->layers[i].commandCount > 0;
    frame |= f->layers[i].id == kLayerNewsFrame && f->layers[i].commandCount > 0;
    content |= f->layers[i].id == kLayerNewsContent && f->layers[i].commandCount > 0;
  }
  EXPECT_TRUE(note && frame && content);
}

}  // namespace
}  // namespace klu
