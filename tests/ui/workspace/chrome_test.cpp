// The chrome's pane records and views, its event queue, its commands with
// their refusals, and saved documents that do not read.
#include <gtest/gtest.h>

#include "ui/help/help_view.h"

#include <string>

#include "project/app_settings/app_settings.h"
#include "tests/ui/c_interface/game/game_handle.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/workspace/chrome_fixture.h"
#include "tests/ui/workspace/layout_text.h"
#include "ui/commands/command_table.h"
#include "ui/help/guide_view.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/pane_placeholder_view.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// Drives the fixture's chrome through commands, direct layout edits and events, then reads back
// panes, refusal texts and layout text. The refusal helpers turn a command id into its index and
// ask the chrome why it would not run; a null answer means it would, shown as "(runs)". A test
// that edits chrome.layout itself calls layoutChanged next, because that is what brings the pane
// records and their views in line with the tree. Events wait in a queue until they are drained, so
// a test that counts them for one action empties the queue first if earlier steps posted some.
struct ChromeTest : ChromeFixture {
  const char* refusal(const char* id) { return chrome.commandRefusal(commandIndex(id)); }
  std::string refusalText(const char* id) {
    const char* r = refusal(id);
    return r ? r : "(runs)";
  }
};

TEST_F(ChromeTest, StartsInTheDesktopCodeLayoutWithItsViewsOrPlaceholders) {
  ASSERT_EQ(chrome.panes.count, 4u);
  const unsigned kinds[] = {kPaneFiles, kPaneCode, kPanePreview, kPaneConsole};
  const int viewKinds[] = {kViewFilesPane, kViewCodeEditor, kViewPreview, kViewConsole};
  for (uint32_t i = 0; i < 4; ++i) {
    const PaneRecord& r = chrome.panes[i];
    EXPECT_EQ(r.kind, kinds[i]);
    EXPECT_EQ(r.viewKind, viewKinds[i]);
    // A negative entry in viewKinds would stand for a pane kind without a view of its own; the
    // placeholder in its place reports 208 plus the pane kind.
    EXPECT_EQ(r.view->kind, viewKinds[i] >= 0 ? viewKinds[i] : 208 + int(kinds[i]));
    EXPECT_STREQ(r.view->title(), paneKindInfo(kinds[i]).title);
    EXPECT_EQ(r.view->focused, r.paneId == 1);
  }
  EXPECT_STREQ(chrome.title(), "Project Window");
  EXPECT_STREQ(chrome.projectName, "Untitled");
}

TEST_F(ChromeTest, KeptPanesKeepTheirViewsAndANewKindGetsANewOne) {
  View* code = chrome.paneView(1);
  // Pane ids are not positions: Files is the first record but has id 4, which is why a record is
  // reached through paneIndex.
  View* files = chrome.paneView(4);
  std::snprintf(chrome.panes[uint32_t(chrome.paneIndex(4))].status, 64, "%s", "3 files");
  // The split adds a pane beside the old ones. Comparing pointers shows that panes 1 and 4 keep
  // the very same view objects, and with them whatever state those views hold.
  chrome.layout.split(2, 1, kPaneTimeline);
  chrome.layoutChanged(true);
  EXPECT_EQ(chrome.paneView(1), code);
  EXPECT_EQ(chrome.paneView(4), files);
  EXPECT_STREQ(chrome.panes[uint32_t(chrome.paneIndex(4))].status, "3 files");
  // The id stays 4 but the kind changes, so the view cannot be kept; the status text "3 files"
  // belonged to the old view and is cleared with it.
  chrome.layout.setKind(4, kPaneGuide);
  chrome.layoutChanged(true);
  EXPECT_NE(chrome.paneView(4), files);
  EXPECT_NE(dynamic_cast<GuideView*>(chrome.paneView(4)), nullptr);
  EXPECT_STREQ(chrome.panes[uint32_t(chrome.paneIndex(4))].status, "");
}

TEST_F(ChromeTest, TwoLayoutChangesBeforeADrainAnnounceOnce) {
  chrome.layoutChanged(true);
  // The first announcement is still waiting in the queue, so the second change is covered by it.
  chrome.layoutChanged(true);
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
}

TEST_F(ChromeTest, EventTextsAreNeverNullAndLongOnesAreCut) {
  chrome.postEvent(KLU_CHROME_COMMAND, 3, 4, nullptr, nullptr);
  // Texts are cut, not refused: of 100 characters 63 arrive in text, and of 300 characters 159
  // arrive in text2, each still terminated.
  chrome.postEvent(KLU_CHROME_COMMAND, 5, 6, std::string(100, 'a').c_str(), std::string(300, 'b').c_str());
  ChromeEventOut e;
  ASSERT_TRUE(chrome.nextEvent(&e));
  EXPECT_STREQ(e.text, "");
  EXPECT_STREQ(e.text2, "");
  EXPECT_EQ(e.value, 3);
  ASSERT_TRUE(chrome.nextEvent(&e));
  EXPECT_EQ(std::string(e.text), std::string(63, 'a'));
  EXPECT_EQ(std::string(e.text2), std::string(159, 'b'));
  EXPECT_FALSE(chrome.nextEvent(&e));
  // The storage behind the queued texts is emptied once the last event is taken, so it does not
  // grow with each event posted.
  EXPECT_EQ(chrome.eventText.count, 0u);
}

TEST_F(ChromeTest, OnePaneRefusesWhatNeedsTwoAndSixteenRefuseSplits) {
  Layout one;
  // init leaves a layout of a single pane, which copyFrom then puts in place of the four the
  // chrome started with.
  one.init(nullptr);
  chrome.layout.copyFrom(one);
  chrome.layoutChanged(false);
  for (const char* id : {"pane.close", "pane.maximize", "pane.focus-next", "pane.move-to"})
    EXPECT_EQ(refusalText(id), "There is only one pane") << id;
  EXPECT_EQ(refusalText("pane.split-right"), "(runs)");
  // Running a refused command returns false and leaves the layout as it was.
  EXPECT_FALSE(chrome.runCommandById("pane.close"));
  EXPECT_EQ(chrome.layout.paneCount(), 1);
  // Starts from a workspace's own layout and splits the focused pane until the limit of 16 is
  // reached.
  chrome.setWorkspace(3);
  while (chrome.layout.paneCount() < 16) chrome.layout.split(chrome.layout.focused, 1, kPanePreview);
  chrome.layoutChanged(true);
  for (const char* id : {"pane.split-right", "pane.split-below", "pane.split-right-with"})
    EXPECT_EQ(refusalText(id), "No room for another pane") << id;
  // Showing Files still succeeds with 16 panes, without adding a seventeenth, so this command does
  // not share the refusal of the splits.
  EXPECT_TRUE(chrome.runCommandById("view.show-files"));
  EXPECT_EQ(chrome.layout.paneCount(), 16);
  // An unknown id gives the same false as a refusal; the return value alone does not tell them
  // apart.
  EXPECT_FALSE(chrome.runCommandById("no.such-command"));
}

TEST_F(ChromeTest, MakeMainAndCloseTabSayWhyNot) {
  chrome.focusPane(3);  // Preview
  EXPECT_EQ(refusalText("pane.make-main"), "Only an editor pane can be the main one");
  EXPECT_EQ(refusalText("pane.close-tab"), "No tab to close");
  chrome.focusPane(1);
  EXPECT_EQ(refusalText("pane.make-main"), "This pane is the main one");
  EXPECT_EQ(refusalText("pane.close-tab"), "(runs)");
  EXPECT_TRUE(chrome.runCommandById("pane.close-tab"));
  // The pane outlives its last tab: it stays in the layout with a tab count of zero.
  EXPECT_EQ(chrome.layout.findPane(1)->tabCount, 0u);
}

TEST_F(ChromeTest, OnlyASpriteViewOfTheFocusedPaneExports) {
  chrome.focusPane(1);
  EXPECT_EQ(refusalText("file.export-sprite"), "Open an image to export it");
  // The test dresses this record up as a laid-out Sprite pane by hand, so the real values are
  // saved here and put back at the end.
  PaneRecord& r = chrome.panes[uint32_t(chrome.paneIndex(1))];
  uint8_t laidOut = r.laidOut;
  int32_t viewKind = r.viewKind;
  r.laidOut = 1;
  r.viewKind = 7;  // as a Sprite view would be; its command state answers
  EXPECT_EQ(refusalText("file.export-sprite"), "(runs)");
  // Running it opens the export of that sprite view, and of no other.
  sprite::testing::PaneDriver focused, beside;
  focused.load(8, 8);
  beside.load(8, 8);
  View* own = r.view;
  // The two sprite views live on the test's stack. The records may point at them only until the
  // end of the test, when the chrome's own views must be back in place.
  r.view = &focused.view;
  PaneRecord& second = chrome.panes[uint32_t(chrome.paneIndex(2))];
  View* secondOwn = second.view;
  const int32_t secondKind = second.viewKind;
  second.view = &beside.view;
  second.viewKind = 7;
  EXPECT_TRUE(chrome.runCommandById("file.export-sprite"));
  EXPECT_TRUE(focused.view.exportSheet.open);
  EXPECT_FALSE(beside.view.exportSheet.open);
  second.viewKind = secondKind;
  r.view = own;
  second.view = secondOwn;
  // The record of pane 1 still claims a laid-out view of kind 7 here, so the refusal proves that
  // the focused pane is the one asked.
  chrome.focusPane(2);
  EXPECT_EQ(refusalText("file.export-sprite"), "Open an image to export it");
  r.laidOut = laidOut;
  r.viewKind = viewKind;
}

TEST_F(ChromeTest, TheReadMeOpensInTheHelpPaneWhenTheProjectHasOne) {
  EXPECT_EQ(refusalText("help.read-me"), "This project has no Read Me");
  capi_test::Game game;
  game.put("main.py", "x = 1\n");
  chrome.setSession(&game.session());
  // A session without a README.md is refused with the same words as having no session at all.
  EXPECT_EQ(refusalText("help.read-me"), "This project has no Read Me");
  EXPECT_FALSE(chrome.openReadMe(true, "NOTES.md"));
  game.put("README.md", "# Bouncer\n");
  EXPECT_EQ(refusalText("help.read-me"), "(runs)");
  ASSERT_TRUE(chrome.runCommandById("help.read-me"));
  const LayoutPane* focused = chrome.layout.findPane(chrome.layout.focused);
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->kind, kPaneHelp);
  auto* help = dynamic_cast<klu::help::HelpView*>(chrome.paneView(focused->id));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->currentPath(), "readme:");
  // The title comes from the file's first heading, "# Bouncer", not from its name.
  EXPECT_EQ(help->readMe.title, "Bouncer");
  // Running it again rebuilds the Read Me in place.
  game.put("README.md", "# Bouncer 2\n");
  // The size of the back history is noted so that a second run can be shown to add no step: going
  // back must not lead through copies of the same page.
  size_t back = help->history.backStack.size();
  ASSERT_TRUE(chrome.runCommandById("help.read-me"));
  EXPECT_EQ(help->readMe.title, "Bouncer 2");
  EXPECT_EQ(help->history.backStack.size(), back);
  // The chrome served the command itself, so no command event was left for the shell.
  EXPECT_EQ(drain(KLU_CHROME_COMMAND), 0);
  // The game, and the session in it, is destroyed when this test body ends, before the fixture's
  // chrome; the chrome must let go of it first.
  chrome.setSession(nullptr);
}

TEST_F(ChromeTest, UpdatingTheWorkspaceMakesBothWorkspaceCommandsRefuse) {
  EXPECT_EQ(refusalText("workspace.update"), "The layout is the workspace's own");
  // The split makes the layout differ from the workspace's own, which is what both commands need
  // in order to run.
  ASSERT_TRUE(chrome.runCommandById("pane.split-right"));
  EXPECT_EQ(refusalText("workspace.update"), "(runs)");
  EXPECT_EQ(refusalText("workspace.reset"), "(runs)");
  ASSERT_TRUE(chrome.runCommandById("workspace.update"));
  EXPECT_EQ(drain(KLU_CHROME_WORKSPACES_CHANGED), 1);
  // After the update the changed layout is the workspace's own, so there is nothing to save and
  // nothing to go back to.
  EXPECT_EQ(refusalText("workspace.update"), "The layout is the workspace's own");
  EXPECT_EQ(refusalText("workspace.reset"), "The layout is the workspace's own");
}

TEST_F(ChromeTest, SwitchingWorkspacesRemembersAndRestoresTheLayout) {
  ASSERT_TRUE(chrome.runCommandById("pane.split-below"));
  std::string code = layoutText(chrome.layout);
  ASSERT_TRUE(chrome.runCommandById("workspace.debug"));
  EXPECT_TRUE(chrome.commandChecked(commandIndex("workspace.debug")));
  // Debug has five panes, and so does the Code layout after its split. The count cannot tell them
  // apart, which is why the return is checked by layout text.
  EXPECT_EQ(chrome.layout.paneCount(), 5);
  EXPECT_EQ(int(chrome.panes.count), 5);
  ASSERT_TRUE(chrome.runCommandById("workspace.code"));
  EXPECT_EQ(layoutText(chrome.layout), code);
}

TEST_F(ChromeTest, RunAddsAPreviewOnTheRightOnlyWhenThereIsNone) {
  chrome.setWorkspace(3);
  int before = chrome.layout.paneCount();
  chrome.run();
  EXPECT_EQ(chrome.layout.paneCount(), before);
  Layout one;
  one.init(nullptr);
  chrome.layout.copyFrom(one);
  chrome.layoutChanged(false);
  chrome.run();
  ASSERT_EQ(chrome.layout.paneCount(), 2);
  EXPECT_EQ(chrome.layout.root->b->pane.kind, kPanePreview);
  // The ratio is the share of the first child, so the new Preview, as second child, gets 0.38 of
  // the width and the old pane 0.62.
  EXPECT_DOUBLE_EQ(chrome.layout.root->ratio, 1 - 0.38);
  // The new pane does not take the focus from the one that was there.
  EXPECT_EQ(chrome.layout.focused, 1u);
}

TEST_F(ChromeTest, HelpSearchOpensAHelpPaneAndFocusesIt) {
  // What follows the colon is the command's argument, here the words to search for.
  EXPECT_TRUE(chrome.runCommandById("help.search:sprites"));
  const LayoutPane* f = chrome.layout.findPane(chrome.layout.focused);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, kPaneHelp);
  EXPECT_EQ(chrome.layout.root->b->pane.kind, kPaneHelp);
}

TEST_F(ChromeTest, ADamagedLayoutsDocumentLeavesTheBuiltInLayoutAndIsKeptAsGiven) {
  std::string before = layoutText(chrome.layout);
  // The documents fail for different reasons, from broken syntax to well-formed JSON with values
  // no layout can have, so the reader has to check meaning as well as form.
  const std::string damaged[] = {
      "{\"layouts\":{\"desktop\":{\"code\":{\"version\":1,\"root\":{\"id\":1,\"pane\"",  // cut short
      "{\"layouts\":{\"desktop\":{\"code\":{\"version\":1,\"root\":{\"id\":1,\"pane\":\"spreadsheet\"}}}},"
      "\"version\":1,\"workspace\":\"code\"}",  // an unknown kind
      "{\"layouts\":{\"desktop\":{\"code\":{\"version\":1,\"root\":{\"split\":\"h\",\"ratio\":7,\"a\":{\"id\":1,"
      "\"pane\":\"code\"},\"b\":{\"id\":2,\"pane\":\"files\"}}}}},\"version\":1,\"workspace\":\"code\"}",  // impossible size
      std::string(200, '[') + std::string(200, ']'),  // too deep
      "\xff\xfe not UTF-8",
  };
  for (const std::string& d : damaged) {
    SCOPED_TRACE(d);
    EXPECT_FALSE(chrome.loadLayouts(d.data(), int(d.size())));
    EXPECT_EQ(layoutText(chrome.layout), before);
    // The kept copy is built from data and count, byte for byte, since a refused document need not
    // be valid text.
    EXPECT_EQ(std::string(chrome.refusedLayouts.data, chrome.refusedLayouts.count), d);
    EXPECT_EQ(int(chrome.panes.count), chrome.layout.paneCount());
  }
  // A later good document reads and clears what was kept.
  Layout l;
  l.init(nullptr);
  // Wraps the text of a one-pane layout as the Sound workspace's layout and selects that
  // workspace, so the pane count of 1 below shows that the document was applied.
  std::string good = "{\"layouts\":{\"desktop\":{\"sound\":" + layoutText(l) + "}},\"version\":1,\"workspace\":\"sound\"}";
  EXPECT_TRUE(chrome.loadLayouts(good.data(), int(good.size())));
  EXPECT_EQ(chrome.refusedLayouts.count, 0u);
  EXPECT_EQ(chrome.layout.paneCount(), 1);
  // Neither the refused documents nor the good one are announced as a layout change.
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 0);
}

TEST_F(ChromeTest, AKeyboardInsetLeavesTheViewsAtMostTwoHundredTall) {
  chrome.keyboardInset = 300;
  // Taking 300 from 450 would leave 150, but the height is held at 200. In the next case the
  // window is only 150 tall, less than that floor, so it keeps its whole height and gets no more.
  chrome.resize(800, 450);
  EXPECT_EQ(chrome.height, 200);
  chrome.resize(800, 150);
  EXPECT_EQ(chrome.height, 150);
}

TEST_F(ChromeTest, OnlyTheTabletChangesDeviceClassWhenTurned) {
  chrome.resize(600, 900);
  EXPECT_EQ(chrome.workspaceLayouts.deviceClass, 0u);
  // Empties the queue so that later counts belong to the turn alone.
  drain();
  chrome.setPlatformAll(2);
  EXPECT_EQ(chrome.workspaceLayouts.deviceClass, 2u);
  drain();
  chrome.resize(900, 600);
  // On platform 2 the upright window gave class 2 and the wide one gives class 1; on the starting
  // platform the upright window stayed in class 0.
  EXPECT_EQ(chrome.workspaceLayouts.deviceClass, 1u);
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
  Layout landscape;
  landscape.allocator = defaultAllocator();
  // Builds the expected layout for workspace 0 and device class 1, to show that turning the tablet
  // brings that class's own layout.
  buildDefaultLayout(0, 1, landscape);
  EXPECT_EQ(layoutText(chrome.layout), layoutText(landscape));
}

TEST_F(ChromeTest, TheCodeTextGrowsAndShrinksWithinItsBounds) {
  settings::set(settings::kCodeFontSize, 31);
  EXPECT_TRUE(chrome.runCommandById("view.text-bigger"));
  EXPECT_EQ(settings::codeFontSize(false), 32);
  EXPECT_EQ(refusalText("view.text-bigger"), "The code is as large as it gets");
  settings::set(settings::kCodeFontSize, 0);  // automatic
  int automatic = settings::codeFontSize(false);
  // Automatic is stored as 0, so the step has to start from the size it resolves to; counting down
  // from the stored value would give -1.
  EXPECT_TRUE(chrome.runCommandById("view.text-smaller"));
  EXPECT_EQ(settings::codeFontSize(false), automatic - 1);
  settings::set(settings::kCodeFontSize, 10);
  EXPECT_EQ(refusalText("view.text-smaller"), "The code is as small as it gets");
  // The settings are shared by the whole process and outlast the fixture, so automatic is put back
  // for the tests that follow.
  settings::set(settings::kCodeFontSize, 0);
}

}  // namespace
}  // namespace klu
