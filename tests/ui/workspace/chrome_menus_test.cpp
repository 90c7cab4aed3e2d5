// The chrome's menus: the rows of the More, pane, workspace and title menus,
// the Move To submenu and its moves, menu-bar menus, and native menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/commands/command_table.h"

namespace klu {
namespace {

// Opens menus by click, by command or by a direct call, and compares their rows, where they open
// and what choosing a row does. A menu and its submenus share one list of rows, told apart by
// depth, with a submenu's rows right after the row that opens it. The number given to
// chooseMenuRow counts in that whole list, not within one depth. Buttons have to be laid out
// before they can be clicked, and marks on them change with the next layout pass.
struct ChromeMenus : ChromeLayoutFixture {
  // Gives the labels at one depth in order, with "-" for a separator, so that an expected list
  // pins the grouping as well as the names.
  std::vector<std::string> rows(int depth = 0) {
    std::vector<std::string> out;
    for (const PopupRow& r : chrome.menu.rows) {
      if (r.depth != depth) continue;
      out.push_back(r.kind == kPopupRowSeparator ? "-" : r.label);
    }
    return out;
  }
};

TEST_F(ChromeMenus, TheMoreMenuOnAWideWindowsToolbar) {
  layOut();
  ASSERT_TRUE(click("chrome.more"));
  std::vector<std::string> expected = {"Jump to Symbol…", "Asset Packs…", "Mechanics…", "Open Game in Window", "-",
                                       "Change View…",    "Split Right With…", "-", "Show Tips Again", "-", "Settings…"};
  EXPECT_EQ(rows(), expected);
  // On this platform the chrome draws the menu itself; the Mac test below covers the other way.
  EXPECT_FALSE(chrome.menuNative);
  EXPECT_STRNE(chrome.menu.rows[0].shortcut, "");
}

TEST_F(ChromeMenus, ANarrowToolbarMovesItsDroppedPartsIntoMore) {
  chrome.resize(360, 600);
  layOut();
  ASSERT_TRUE(chrome.toolbarFit.menusInMore);
  ASSERT_TRUE(click("chrome.more"));
  std::vector<std::string> r = rows();
  // The chip had no room either: the workspaces come first, then the menu bar's menus.
  ASSERT_TRUE(chrome.toolbarFit.workspacesInMore);
  // Guards the fixed indices below: four workspaces at 0 to 3, a separator at 4 and the five menus
  // from File to Help at 5 to 9.
  ASSERT_GE(r.size(), 11u);
  EXPECT_EQ(r[0], "Code");
  EXPECT_EQ(r[3], "Debug");
  EXPECT_EQ(r[4], "-");
  EXPECT_EQ(r[5], "File");
  EXPECT_EQ(r[9], "Help");
  EXPECT_NE(std::find(r.begin(), r.end(), "Project Settings…"), r.end());
  // Choosing "File" opens the File menu below the More button.
  chrome.chooseMenuRow(5);
  EXPECT_TRUE(chrome.menu.open);
  EXPECT_EQ(chrome.menu.menuBarIndex, 0);
  // The File title is not on the toolbar at this width, so its menu lines up with the More button
  // instead.
  EXPECT_EQ(chrome.menu.main.left, element("chrome.more")->rect.left);
}

TEST_F(ChromeMenus, MoveToListsTheOtherPanesAndMovesThePane) {
  fresh();
  // The panes are numbered as they are written: Files is 1, Code 2 and Console 3.
  use(h(0.3, {pane(kPaneFiles), h(0.5, {pane(kPaneCode), pane(kPaneConsole)})}), 1200, 800);
  ASSERT_TRUE(chrome.openContextMenu(1, 1, 100, 100));
  std::vector<std::string> sub = rows(1);
  std::vector<std::string> expected = {"Left of Code",     "Right of Code",     "Above Code",    "Below Code",
                                       "Swap with Code",   "-",                 "Left of Console", "Right of Console",
                                       "Above Console",    "Below Console",     "Swap with Console"};
  EXPECT_EQ(sub, expected);
  int rightOfCode = -1;
  for (uint32_t i = 0; i < chrome.menu.rows.count; ++i)
    if (std::string(chrome.menu.rows[i].label) == "Right of Code") rightOfCode = int(i);
  ASSERT_GE(rightOfCode, 0);
  // The parameter packs the target pane and the place: pane 2 times 256, plus 1 for "Right of",
  // the second of the five places counted from 0. That makes 513.
  EXPECT_EQ(chrome.menu.rows[uint32_t(rightOfCode)].parameter, 2 * 256 + 1);
  // The index comes from a search of the full list, because a position within the submenu alone
  // would name another row.
  chrome.chooseMenuRow(rightOfCode);
  EXPECT_FALSE(chrome.menu.open);
  // Files has left its place at the start and now follows Code. The whole move is told in a single
  // layout event.
  EXPECT_EQ(chrome.layout.paneAt(0)->id, 2u);
  EXPECT_EQ(chrome.layout.paneAt(1)->id, 1u);
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
}

TEST_F(ChromeMenus, OnePaneHasADisabledMoveToWithNoRows) {
  fresh();
  use(pane(kPaneCode), 800, 600);
  ASSERT_TRUE(chrome.openContextMenu(1, 1, 10, 10));
  bool found = false;
  // Move To stays in the menu with nothing to open, so it must be disabled.
  for (const PopupRow& r : chrome.menu.rows)
    if (r.kind == kPopupRowSubmenu) {
      found = true;
      EXPECT_FALSE(r.enabled);
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(rows(1).empty());
}

TEST_F(ChromeMenus, TheMoveToCommandOpensTheSubmenuWithItsFirstRowLit) {
  layOut();
  // The command names no pane, so the focused one is the one to be moved.
  chrome.focusPane(3);
  EXPECT_TRUE(chrome.runCommandById("pane.move-to"));
  ASSERT_TRUE(chrome.menu.open);
  ASSERT_GE(chrome.menu.openSubmenu, 0);
  EXPECT_EQ(chrome.menu.rows[uint32_t(chrome.menu.openSubmenu)].kind, kPopupRowSubmenu);
  // The submenu's rows directly follow the row that opens it, so the first of them is one further
  // on.
  EXPECT_EQ(chrome.menu.subKeyboardRow, chrome.menu.openSubmenu + 1);
  EXPECT_EQ(chrome.menu.main.left, record(3).headerRect[0]);
  // The command was handled inside the chrome and not posted to the shell. This drain also empties
  // the queue, so the count after Enter starts from nothing.
  EXPECT_EQ(drain(KLU_CHROME_COMMAND), 0);
  // Enter takes the lit row: pane 3 goes left of the first other pane.
  key(kKeyReturn);
  EXPECT_FALSE(chrome.menu.open);
  EXPECT_EQ(drain(KLU_CHROME_LAYOUT_CHANGED), 1);
}

TEST_F(ChromeMenus, APreviewPaneMenuStartsWithItsOwnCommands) {
  layOut();
  // Pane 3 is the preview in the layout the chrome starts with.
  ASSERT_TRUE(chrome.openContextMenu(1, 3, 10, 10));
  std::vector<std::string> r = rows();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[0], "View Settings");
  EXPECT_EQ(r[1], "Take Screenshot");
  EXPECT_EQ(r[2], "Open Game in Window");
  EXPECT_EQ(r[3], "-");
}

TEST_F(ChromeMenus, TheWorkspaceMenuPutsUpdateAndResetFirstOnceTheLayoutChanged) {
  layOut();
  ASSERT_TRUE(chrome.openContextMenu(2, 0, 10, 10));
  std::vector<std::string> r = rows();
  ASSERT_GE(r.size(), 5u);
  EXPECT_EQ(r[0], "Code");
  // As long as the layout matches its workspace, the list of workspaces leads, the current one is
  // checked, and the row after the separator has nothing to do.
  EXPECT_TRUE(chrome.menu.rows[0].checked);
  EXPECT_EQ(r[4], "-");
  EXPECT_FALSE(chrome.menu.rows[5].enabled);
  // The ratio is written straight into the tree, so the chrome learns of it from the call to
  // layoutChanged.
  chrome.layout.root->ratio = 0.4;
  chrome.layoutChanged(true);
  // The rows are made when a menu opens, so it is opened again to show the change.
  ASSERT_TRUE(chrome.openContextMenu(2, 0, 10, 10));
  r = rows();
  EXPECT_EQ(r[0], "Update \"Code\" to This Layout");
  EXPECT_EQ(r[1], "Reset \"Code\"");
  EXPECT_EQ(r[2], "-");
  EXPECT_TRUE(chrome.menu.rows[0].enabled);
}

TEST_F(ChromeMenus, TheTitleMenuOfAnUnsavedProject) {
  layOut();
  ASSERT_TRUE(chrome.openTitleMenu(10, 10, false));
  std::vector<std::string> expected = {"Not saved yet", "Save…", "Save as Folder…", "-", "Project Settings…"};
  EXPECT_EQ(rows(), expected);
  // The first row just states where the project stands and cannot be chosen.
  EXPECT_FALSE(chrome.menu.rows[0].enabled);
}

TEST_F(ChromeMenus, OnTheMacMenusAreHandedToTheShell) {
  chrome.setPlatformAll(0);
  layOut();
  ASSERT_TRUE(chrome.openContextMenu(0, 0, 10, 20));
  EXPECT_TRUE(chrome.menuNative);
  // The shell gets the rows through the frame, along with a request number that its answer must
  // carry back.
  const KLUFrame* f = chrome.frame(0);
  ASSERT_GT(f->menuRowCount, 0u);
  EXPECT_NE(std::string(f->menuRows[0].label).find('\t'), std::string::npos);
  std::vector<std::string> r = rows();
  EXPECT_EQ(std::find(r.begin(), r.end(), "Settings…"), r.end());
  // Settings is left out here, and no separator may be left hanging at the end in its place.
  EXPECT_NE(r.back(), "-");
  // An answer past the rows closes the menu and runs nothing.
  chrome.menuDone(f->menuRequest, int(chrome.menu.rows.count));
  EXPECT_FALSE(chrome.menu.open);
  EXPECT_EQ(drain(KLU_CHROME_COMMAND), 0);
}

TEST_F(ChromeMenus, HoveringAnotherMenuTitleSwitchesMenus) {
  layOut();
  ASSERT_TRUE(click("menu.File"));
  ASSERT_TRUE(chrome.menu.open);
  const Element* edit = element("menu.Edit");
  ASSERT_NE(edit, nullptr);
  // Moving over the title is enough while a menu is open; no press is sent.
  send(kEventHover, (edit->rect.left + edit->rect.right) / 2, (edit->rect.top + edit->rect.bottom) / 2);
  EXPECT_EQ(chrome.menu.menuBarIndex, 1);
  // A press outside closes it.
  send(kEventPointerDown, 600, 500);
  EXPECT_FALSE(chrome.menu.open);
}

TEST_F(ChromeMenus, TheElementWhoseMenuIsOpenIsMarked) {
  // Reads the flag that a layout pass gives the element whose menu is open. A missing element
  // counts as unmarked.
  auto marked = [&](const char* id) {
    const Element* e = element(id);
    return e && (e->flags & 16u) != 0;
  };
  layOut();
  ASSERT_TRUE(click("chrome.more"));
  layOut();
  EXPECT_TRUE(marked("chrome.more"));
  // Pane 1 has a More button of its own, which must not be lit by the toolbar's menu; further down
  // it must not be lit by pane 2's either.
  EXPECT_FALSE(marked("pane.1.more"));
  chrome.closeChromeMenu();
  ASSERT_TRUE(click("pane.2.more"));
  layOut();
  EXPECT_TRUE(marked("pane.2.more"));
  EXPECT_FALSE(marked("pane.1.more"));
  EXPECT_FALSE(marked("chrome.more"));
  chrome.closeChromeMenu();
  ASSERT_TRUE(click("menu.Edit"));
  layOut();
  EXPECT_TRUE(marked("menu.Edit"));
  EXPECT_FALSE(marked("menu.File"));
  chrome.closeChromeMenu();
  // The mark is part of the laid-out element, so it takes another pass to see it gone.
  layOut();
  EXPECT_FALSE(marked("menu.Edit"));
}

}  // namespace
}  // namespace klu
