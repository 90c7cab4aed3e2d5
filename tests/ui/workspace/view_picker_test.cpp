// The "Find a View" card: its two forms and placement, typing, the keys,
// marks for kinds shown elsewhere, and the kind change or split it makes.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/commands/command_table.h"

namespace klu {
namespace {

// Tests open the card on a pane and lay out at once, because the rows they look up with element()
// or click() come from a layout. The pane ids are those of the fixture's own layout unless a test
// builds another with use().
struct ViewPicker : ChromeLayoutFixture {
  void openOn(uint32_t pane, bool split = false) {
    chrome.openPicker(pane, split);
    layOut();
  }
  // The highlight is a pane kind, not a row number. A negative value means none and is caught
  // before the cast, which would turn it into a huge kind.
  std::string highlighted() { return chrome.picker.highlighted < 0 ? "" : paneTitle(unsigned(chrome.picker.highlighted)); }
};

// The wide form starts at a window width of 620, so 620 and 619 sit on the two sides of the limit.
// cardRect holds left, top, width and height.
TEST_F(ViewPicker, WideAndNarrowFormsAndTheirSizes) {
  fresh();
  use(h(0.5, {pane(kPaneCode), pane(kPaneConsole)}), 620, 700);
  openOn(1);
  EXPECT_TRUE(chrome.picker.wide);
  // Five rows in Run and Debug, desktop metrics, no wrapped heading.
  EXPECT_EQ(chrome.picker.cardRect[3], 260);
  chrome.resize(619, 700);
  openOn(1);
  EXPECT_FALSE(chrome.picker.wide);
  EXPECT_EQ(chrome.picker.cardRect[2], 360);
}

TEST_F(ViewPicker, OpensBelowThePanesHeaderAndStaysInsideTheWindow) {
  layOut();
  const PaneRecord& code = record(1);
  chrome.openPicker(1, false);
  // This is read before any layout, so openPicker itself must have placed the card, 4 points in
  // from the header's left edge and 4 below it.
  EXPECT_EQ(chrome.picker.cardRect[0], code.headerRect[0] + 4);
  EXPECT_EQ(chrome.picker.cardRect[1], code.headerRect[3] + 4);
  layOut();
  float right = chrome.picker.cardRect[0] + chrome.picker.cardRect[2];
  EXPECT_LE(right, chrome.width - 8);
  const PaneRecord& console = record(2);
  openOn(2);
  EXPECT_LE(chrome.picker.cardRect[0] + chrome.picker.cardRect[2], chrome.width - 8);
  EXPECT_LE(chrome.picker.cardRect[1] + chrome.picker.cardRect[3], chrome.height - 8);
  // At the usual 4 points in, the card would pass the window's right margin of 8, so it is moved
  // left.
  EXPECT_LT(chrome.picker.cardRect[0], console.headerRect[0] + 4);
}

TEST_F(ViewPicker, TypingHighlightsByWordStartThenBySubstring) {
  layOut();
  openOn(1);
  EXPECT_EQ(highlighted(), "Code");
  // "Console" contains "so" as well, but a word that starts with the typed text goes before a
  // match inside a word.
  typeText("so");
  EXPECT_EQ(highlighted(), "Sound Bank");
  // With text in the search the first Escape clears it and leaves the card open.
  key(kKeyEscape);
  EXPECT_TRUE(chrome.picker.open);
  EXPECT_STREQ(chrome.picker.search, "");
  typeText("ole");
  EXPECT_EQ(highlighted(), "Console");
  key(kKeyBackspace);
  key(kKeyBackspace);
  key(kKeyBackspace);
  EXPECT_STREQ(chrome.picker.search, "");
}

TEST_F(ViewPicker, TheSearchKeepsThirtyOneCharacters) {
  layOut();
  openOn(1);
  // These are 26 + 6 = 32 letters. The last one, F, is dropped and the earlier ones stay.
  typeText("abcdefghijklmnopqrstuvwxyzABCDEF");
  EXPECT_EQ(std::string(chrome.picker.search), "abcdefghijklmnopqrstuvwxyzABCDE");
}

TEST_F(ViewPicker, EnterWithoutAMatchDoesNothingAndEscapeTwiceCloses) {
  layOut();
  openOn(2);
  typeText("zzz");
  // Without a match the highlight stays on the pane's current kind, yet Enter must not act on it.
  EXPECT_EQ(highlighted(), "Console");
  key(kKeyReturn);
  EXPECT_TRUE(chrome.picker.open);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneConsole);
  key(kKeyEscape);
  EXPECT_TRUE(chrome.picker.open);
  key(kKeyEscape);
  EXPECT_FALSE(chrome.picker.open);
}

TEST_F(ViewPicker, EnterChangesTheKindAndAltEnterSplits) {
  layOut();
  openOn(2);
  typeText("time");
  key(kKeyReturn);
  EXPECT_FALSE(chrome.picker.open);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneTimeline);
  // Changing the kind reports the new layout once.
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
  openOn(2);
  typeText("out");
  // Alt+Enter puts the chosen kind in a new pane, the fifth, and leaves pane 2 a Timeline.
  key(kKeyReturn, kModAlt);
  EXPECT_EQ(chrome.layout.paneCount(), 5);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneTimeline);
}

TEST_F(ViewPicker, ArrowsMoveAcrossGroupsInTheWideForm) {
  layOut();
  openOn(1);
  ASSERT_TRUE(chrome.picker.wide);
  // Code is the first row of Write; Right goes to Draw's first row, Left twice back to Project's.
  key(kKeyRight);
  EXPECT_EQ(highlighted(), "Sprite");
  key(kKeyLeft);
  key(kKeyLeft);
  EXPECT_EQ(highlighted(), "Files");
  // Up from a group's first row wraps to its last, and Down from there wraps back.
  key(kKeyUp);
  EXPECT_EQ(highlighted(), "Find");
  key(kKeyDown);
  EXPECT_EQ(highlighted(), "Files");
  // Run and Debug's fifth row has no neighbour in Project: the last row there.
  chrome.picker.highlighted = kPaneInspector;
  // Right from Run and Debug goes round to Project, the group at the left end.
  key(kKeyRight);
  EXPECT_EQ(highlighted(), "Find");
}

TEST_F(ViewPicker, TheCurrentKindIsSelectedAndKindsShownElsewhereAreMarked) {
  fresh();
  // Braced lists are evaluated from left to right, so the ids are 1 and 2 for the Code panes and 3
  // for the Preview.
  use(h(0.5, {pane(kPaneCode), h(0.5, {pane(kPaneCode), pane(kPanePreview)})}), 1200, 800);
  openOn(1);
  const Element* code = element("picker.code");
  ASSERT_NE(code, nullptr);
  EXPECT_TRUE(code->flags & kElementSelected);
  // Pane 1 is itself a Code pane, but pane 2 shows Code too, so the current kind carries the mark
  // as well.
  EXPECT_STREQ(chrome.elements.text(code->valueText), "Open Elsewhere");
  openOn(3);
  // Looked up again because the card was laid out anew for pane 3.
  code = element("picker.code");
  EXPECT_FALSE(code->flags & kElementSelected);
  EXPECT_STREQ(chrome.elements.text(code->valueText), "Open Elsewhere");
  // The one Preview is the pane being changed, which does not count as elsewhere.
  EXPECT_STREQ(chrome.elements.text(element("picker.preview")->valueText), "");
  EXPECT_EQ(element("picker.assistant"), nullptr);
  EXPECT_STREQ(chrome.elements.text(element("picker")->label), "Change View");
}

TEST_F(ViewPicker, TheCommandsOpenItToChangeOrToSplit) {
  layOut();
  chrome.focusPane(2);
  EXPECT_TRUE(chrome.runCommandById("pane.change-view"));
  EXPECT_TRUE(chrome.picker.open);
  EXPECT_FALSE(chrome.picker.splitMode);
  EXPECT_EQ(chrome.picker.pane, 2u);
  // The chrome opens the card itself and posts no command for the shell to run.
  EXPECT_EQ(drain(KLU_CHROME_COMMAND), 0);
  // The card is still open from the first command, and this one turns it to splitting.
  EXPECT_TRUE(chrome.runCommandById("pane.split-right-with"));
  EXPECT_TRUE(chrome.picker.splitMode);
  layOut();
  EXPECT_STREQ(chrome.elements.text(element("picker")->label), "Split Right With");
  ASSERT_TRUE(click("picker.guide"));
  EXPECT_EQ(chrome.layout.paneCount(), 5);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneConsole);
  // The Guide goes into the new pane with id 5, while pane 2 keeps its Console.
  EXPECT_EQ(chrome.layout.findPane(5)->kind, kPaneGuide);
}

TEST_F(ViewPicker, ControlWithACharacterClosesAndEveryKeyIsTaken) {
  layOut();
  openOn(1);
  // The card has no use for this function key but still reports it as taken, and stays open.
  EXPECT_TRUE(key(kKeyF1 + 3));
  EXPECT_TRUE(chrome.picker.open);
  EXPECT_TRUE(key(kKeyCharacter, kModPrimary, 's'));
  EXPECT_FALSE(chrome.picker.open);
}

}  // namespace
}  // namespace klu
