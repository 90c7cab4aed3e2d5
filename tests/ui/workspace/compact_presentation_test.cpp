// The compact presentation: tab labels, the shown pane with the Preview
// above it during a run, and the tool tray's heights, elements and drags.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

// Checks the narrow window, where a strip of tabs picks the pane to show and a tool tray covers
// the bottom of some panes. narrow() builds the common start: Sprite as pane 1, Preview as pane 2
// and Code as pane 3. The tests then click elements by id or send pointer events and compare the
// chrome's rectangles. Changed state reaches those rectangles in the next layout, so layOut()
// comes between an action and the check of its sizes.
struct Compact : ChromeLayoutFixture {
  // An iPad window narrow enough to be compact, showing a Sprite pane.
  void narrow(float height = 900) {
    chrome.setPlatformAll(2);
    // Sized first: a new device class would bring its own layout.
    chrome.resize(700, height);
    fresh();
    use(h(0.3, {pane(kPaneSprite), h(0.5, {pane(kPanePreview), pane(kPaneCode)})}), 700, height);
    ASSERT_TRUE(chrome.compact);
  }
  float trayHeight() const { return chrome.trayRect[3] - chrome.trayRect[1]; }
  // A positive dy drags upwards, as y grows downwards. For an end height of 311 the call passes
  // 311 - 360 = -49, which moves the pointer 49 points down.
  void dragTray(float dy) {
    float y = chrome.trayRect[1] + 30, x = chrome.trayRect[0] + 5;
    send(kEventPointerDown, x, y);
    send(kEventPointerDrag, x, y - dy);
    send(kEventPointerUp, x, y - dy);
  }
};

TEST_F(Compact, LabelsNumberTheSecondPaneOfAKind) {
  PaneRecord records[4] = {};
  records[0].kind = records[1].kind = records[2].kind = kPaneCode;
  records[3].kind = kPaneSprite;
  char labels[16][80];
  ASSERT_EQ(compactTabLabels(labels, records, 4), 4u);
  EXPECT_STREQ(labels[0], "Code");
  EXPECT_STREQ(labels[1], "Code 2");
  EXPECT_STREQ(labels[2], "Code 3");
  EXPECT_STREQ(labels[3], "Sprite");
  PaneRecord many[20] = {};
  // Twenty records yield 16 labels, the size of the array; going on would write past its end.
  EXPECT_EQ(compactTabLabels(labels, many, 20), 16u);
}

TEST_F(Compact, OnlyTheShownPaneIsLaidOutUnderTheTabs) {
  narrow();
  EXPECT_EQ(chrome.compactPane, 1u);
  EXPECT_TRUE(record(1).laidOut);
  EXPECT_FALSE(record(2).laidOut);
  EXPECT_FALSE(record(3).laidOut);
  EXPECT_EQ(record(1).headerRect[1], chrome.compactStrip[3]);
  EXPECT_EQ(chrome.compactStrip[3] - chrome.compactStrip[1], 40);
  // With one pane on show there is no border to drag.
  EXPECT_EQ(chrome.dividers.count, 0u);
  ASSERT_TRUE(click("compact.tab.3"));
  EXPECT_EQ(chrome.compactPane, 3u);
  EXPECT_EQ(chrome.layout.focused, 3u);
  layOut();
  EXPECT_TRUE(record(3).laidOut);
  EXPECT_FALSE(record(1).laidOut);
}

TEST_F(Compact, DuringARunThePreviewTakesFortyPercentAbove) {
  narrow();
  chrome.focus.setRunState(1);
  layOut();
  const PaneRecord& preview = record(2);
  const PaneRecord& shown = record(1);
  ASSERT_TRUE(preview.laidOut);
  float top = chrome.compactStrip[3], bottom = chrome.trayRect[1];
  EXPECT_EQ(preview.contentRect[3], top + std::round((bottom - top) * 0.4f));
  // One point is left free between the Preview and the pane below it.
  EXPECT_EQ(shown.headerRect[1], preview.contentRect[3] + 1);
  // Once the Preview is itself the chosen tab it takes the whole area, and no second pane is laid
  // out with it.
  ASSERT_TRUE(click("compact.tab.2"));
  layOut();
  EXPECT_EQ(record(2).headerRect[1], chrome.compactStrip[3]);
  EXPECT_FALSE(record(1).laidOut);
}

TEST_F(Compact, TheTrayHasItsStatesHeightsAndSectionTabs) {
  narrow();
  EXPECT_EQ(trayHeight(), 360);
  EXPECT_NE(element("tray.tool.3"), nullptr);  // Sprite: Tools, Colour, Layers, Frames
  EXPECT_EQ(element("tray.tool.4"), nullptr);
  Insets in = chrome.paneView(1)->insets;
  EXPECT_EQ(in.hasTray, 1);
  // Insets are measured from the top of the pane's content, while trayRect is in window
  // coordinates, hence the subtraction.
  EXPECT_EQ(in.trayTop, chrome.trayRect[1] - record(1).contentRect[1]);
  EXPECT_EQ(in.handleBottom, in.trayTop + 50);
  ASSERT_TRUE(click("tray.handle"));
  layOut();
  // The full tray is 560 tall, below the 900 - 44 - 40 - 160 = 656 points that this window would
  // leave it.
  EXPECT_EQ(trayHeight(), 560);
  ASSERT_TRUE(click("tray.more"));
  layOut();
  EXPECT_EQ(trayHeight(), 50);
  // Choosing a section in a tray folded to its handle also opens it again, to state 1.
  ASSERT_TRUE(click("tray.tool.2"));
  layOut();
  EXPECT_EQ(chrome.trayState, 1);
  EXPECT_EQ(chrome.traySection, 2u);
  EXPECT_EQ(chrome.paneView(1)->insets.selectedSection, 2);
}

TEST_F(Compact, AShortWindowGivesAFullTrayItsHandleOnly) {
  // The panes' height less the 40-point strip, less 160: 20.
  narrow(44 + 40 + 160 + 20);
  chrome.trayState = 2;
  layOut();
  // The 20 points left are less than the handle's 50, and the handle wins, so the tray can still
  // be reached.
  EXPECT_EQ(trayHeight(), 50);
}

TEST_F(Compact, DraggingTheTraySetsItsStateFromWhereItEnds) {
  struct Case {
    float endHeight;
    int state;
  };
  // The pairs sit on either side of each border: 312 is the lowest height that still ends in state
  // 1, and 460, midway between 360 and 560, already counts as full.
  const Case cases[] = {{311, 0}, {312, 1}, {459, 1}, {460, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endHeight);
    narrow();
    chrome.trayState = 1;
    layOut();
    dragTray(c.endHeight - 360);
    EXPECT_EQ(chrome.trayState, c.state);
    // The height that followed the pointer is dropped on release, so the state decides the height
    // again.
    EXPECT_EQ(chrome.trayWantedHeight, 0);
  }
  // Five points is no drag: the tray leaves the events to the handle.
  narrow();
  chrome.trayState = 2;
  layOut();
  float y = chrome.trayRect[1] + 30, x = chrome.trayRect[0] + 5;
  KLUEvent press = event(kEventPointerDown, x, y), move = event(kEventPointerDrag, x, y - 5),
           up = event(kEventPointerUp, x, y - 5);
  EXPECT_FALSE(chrome.trayDrag(&press));
  // trayDrag returns whether it took the event. It takes the short move but lets the press and the
  // release through, so the handle can still see a click.
  EXPECT_TRUE(chrome.trayDrag(&move));
  EXPECT_FALSE(chrome.trayDrag(&up));
  EXPECT_EQ(chrome.trayState, 2);
  // A press on a section tab does not start one.
  const Element* tab = element("tray.tool.1");
  float tx = (tab->rect.left + tab->rect.right) / 2, ty = (tab->rect.top + tab->rect.bottom) / 2;
  send(kEventPointerDown, tx, ty);
  // A start of -1 means that no drag is under way.
  EXPECT_EQ(chrome.trayDragStartY, -1);
  send(kEventPointerUp, tx, ty);
}

TEST_F(Compact, ACodePaneGetsNoTrayWhileTheKeyboardIsUp) {
  narrow();
  ASSERT_TRUE(click("compact.tab.3"));
  layOut();
  EXPECT_GT(trayHeight(), 0);
  chrome.keyboardInset = 300;
  layOut();
  // The keyboard takes the room, so the tray goes altogether, handle included, and its elements go
  // with it.
  EXPECT_EQ(trayHeight(), 0);
  EXPECT_EQ(element("tray"), nullptr);
}

TEST_F(Compact, ThePreviewHasNoTray) {
  narrow();
  ASSERT_TRUE(click("compact.tab.2"));
  layOut();
  EXPECT_EQ(trayHeight(), 0);
  EXPECT_EQ(chrome.paneView(2)->insets.hasTray, 0);
}

}  // namespace
}  // namespace klu
