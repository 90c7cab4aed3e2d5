/*
 * Compares the menu bars and popup menus, as they resolve for a given platform number, with lists
 * written out here. The list checks go through shown(), which fetches the raw items, resolves them
 * one index at a time and flattens the visible entries to strings. The last test feeds a hand-made
 * table straight to menuVisibility and resolveMenuEntry, so its layout does not depend on the real
 * menus. The account setting outlives a single call, so the fixture resets it around its tests.
 */
#include "ui/menus/menu_descriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/account/account_feature.h"
#include "ui/commands/command_table.h"

namespace klu {
namespace {

// The visible entries of one top-level menu (by title) as "id" or "|" or "Title ▸"/"◂".
std::vector<std::string> shown(bool popup, unsigned which, unsigned platform, const char* title = nullptr) {
  std::vector<std::string> out;
  unsigned count;
  const MenuItem* items = popup ? popupMenu(which, &count) : menuBar(platform, &count);
  bool inside = title == nullptr;
  for (unsigned i = 0; i < count; ++i) {
    MenuEntry e;
    bool ok = popup ? popupMenuEntry(which, platform, i, &e) : menuBarEntry(platform, i, &e);
    EXPECT_TRUE(ok);
    if (e.kind == kMenuTitle) {
      // With no title given, headings are dropped and visible entries from the whole list are
      // collected; the popups are read this way.
      if (!title) continue;
      // A heading opens or closes the window: entries count from the matching title until the next
      // one. The match uses the raw item text, while the output carries the resolved label.
      inside = std::string(items[i].text) == title;
      if (inside) out.push_back(std::string("[") + e.label + "]");
      continue;
    }
    if (!inside || !e.visible) continue;
    switch (e.kind) {
      case kMenuCommand: out.push_back(e.id); break;
      case kMenuSeparator: out.push_back("|"); break;
      case kMenuSubmenu: out.push_back(std::string(e.label) + " ▸"); break;
      case kMenuSubmenuEnd: out.push_back("◂"); break;
      default: out.push_back(e.label); break;
    }
  }
  return out;
}

using List = std::vector<std::string>;

// -1 is set before and after, so the 0 that one test sets can't leak into the lists other tests
// expect.
struct MenuFixture : ::testing::Test {
  void SetUp() override { account_set_feature(-1); }
  void TearDown() override { account_set_feature(-1); }
};

TEST_F(MenuFixture, EveryItemNamesAKnownCommandAndNoListPassesTheLimit) {
  for (unsigned p = 0; p < 4; ++p) {
    unsigned count;
    const MenuItem* items = menuBar(p, &count);
    ASSERT_NE(items, nullptr);
    EXPECT_LE(count, kMenuItemLimit);
    for (unsigned i = 0; i < count; ++i) {
      if (items[i].kind == kMenuCommand) {
        // A name the command table lacks resolves to commandRow -1 and is hidden, so a typo in a
        // menu would otherwise just make the entry vanish.
        EXPECT_GE(commandIndex(items[i].text), 0) << items[i].text;
      }
    }
  }
  for (unsigned w = 0; w < 4; ++w) {
    unsigned count;
    const MenuItem* items = popupMenu(w, &count);
    ASSERT_NE(items, nullptr);
    for (unsigned i = 0; i < count; ++i) {
      if (items[i].kind == kMenuCommand) {
        EXPECT_GE(commandIndex(items[i].text), 0) << items[i].text;
      }
    }
  }
  // Starts at 7 so that the 0 below can only come from the call, which must clear count even when
  // it returns null.
  unsigned count = 7;
  EXPECT_EQ(menuBar(4, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(popupMenu(4, &count), nullptr);
}

TEST_F(MenuFixture, VisibleEntriesPerPlatform) {
  EXPECT_EQ(shown(false, 0, 1, "Help"),
            (List{"[Help]", "help.kelto-help", "help.reference", "help.whats-new", "|", "help.read-me", "|",
                  "app.check-updates", "app.about"}));
  // Platform 3 loses app.check-updates, yet the separator stays because app.about still follows
  // it.
  EXPECT_EQ(shown(false, 0, 3, "Help"),
            (List{"[Help]", "help.kelto-help", "help.reference", "help.whats-new", "|", "help.read-me", "|", "app.about"}));
  EXPECT_EQ(shown(false, 0, 0, "Kelto"),
            (List{"[Kelto]", "app.about", "|", "app.settings", "|", "app.hide", "app.quit"}));
  EXPECT_EQ(shown(false, 0, 1, "File"),
            (List{"[File]", "file.new-project", "file.open", "app.home", "|", "window.close", "file.save",
                  "file.save-as", "file.convert", "file.show-in-finder", "|", "file.new-asset", "file.import", "|",
                  "Export ▸", "file.export-web", "file.export-windows", "file.export-sprite", "◂", "file.publish",
                  "file.project-settings", "|", "app.quit"}));
  EXPECT_EQ(shown(false, 0, 2, "View"),
            (List{"[View]", "Workspaces ▸", "workspace.code", "workspace.pixel-art", "workspace.sound", "workspace.debug",
                  "|", "workspace.update", "workspace.reset", "◂", "|", "pane.change-view", "pane.split-right",
                  "pane.split-below", "pane.maximize", "pane.close", "pane.focus-next", "|", "view.show-files",
                  "view.show-console", "|", "view.text-bigger", "view.text-smaller"}));
  // The Mac's Export is a single command, and the iPad has no Open Recent placeholder.
  EXPECT_EQ(shown(false, 0, 0, "File")[4], "Open Recent");
}

TEST_F(MenuFixture, AccessKeysAndLabelsOfTitles) {
  MenuEntry e;
  ASSERT_TRUE(menuBarEntry(1, 0, &e));
  EXPECT_EQ(e.kind, kMenuTitle);
  EXPECT_EQ(e.accessKey, 'F');
  EXPECT_STREQ(e.label, "File");
  EXPECT_EQ(e.commandRow, -1);
  // The id is an empty string here, not null; the loop below builds a std::string from the id of
  // each entry, headings included, and a null would break that.
  EXPECT_STREQ(e.id, "");
  ASSERT_TRUE(menuBarEntry(0, 0, &e));
  EXPECT_EQ(e.accessKey, 0);
  unsigned count;
  menuBar(1, &count);
  for (unsigned i = 0; i < count; ++i) {
    ASSERT_TRUE(menuBarEntry(1, i, &e));
    if (std::string(e.id) == "file.save-as") {
      EXPECT_STREQ(e.shortcut, "ctrl+shift+S");
      EXPECT_STREQ(e.label, "Save As…");
      EXPECT_EQ(e.depth, 0);
    }
    if (std::string(e.id) == "file.export-web") {
      EXPECT_STREQ(e.label, "For the Web…");
      EXPECT_EQ(e.depth, 1);
    }
  }
}

TEST_F(MenuFixture, PopupsFollowTheirPlacements) {
  EXPECT_EQ(shown(true, 0, 1),
            (List{"edit.jump-to-symbol", "file.asset-packs", "file.mechanics", "run.open-game-window", "|",
                  "pane.change-view", "pane.split-right-with", "|", "app.show-tips", "|", "app.settings"}));
  List web = shown(true, 0, 3);
  EXPECT_NE(std::find(web.begin(), web.end(), "file.project-settings"), web.end());
  // The same entries as the Workspaces submenu in View, but at the top level, so no submenu
  // markers appear.
  EXPECT_EQ(shown(true, 2, 1), (List{"workspace.code", "workspace.pixel-art", "workspace.sound", "workspace.debug", "|",
                                     "workspace.update", "workspace.reset"}));
  EXPECT_EQ(shown(true, 3, 1), (List{"file.show-in-finder", "|", "file.convert", "|", "file.project-settings"}));
}

TEST_F(MenuFixture, TheAccountSwitchSwapsPublishAndShare) {
  List on = shown(false, 0, 0, "File");
  EXPECT_NE(std::find(on.begin(), on.end(), "file.publish"), on.end());
  EXPECT_EQ(std::find(on.begin(), on.end(), "file.share"), on.end());
  account_set_feature(0);
  List off = shown(false, 0, 0, "File");
  EXPECT_EQ(std::find(off.begin(), off.end(), "file.publish"), off.end());
  EXPECT_NE(std::find(off.begin(), off.end(), "file.share"), off.end());
}

TEST(MenuVisibility, EmptySubmenusAndStraySeparatorsDisappear) {
  const MenuItem items[] = {
      {kMenuTitle, 0, "Menu"},        {kMenuSeparator, 0, ""},       {kMenuCommand, 0, "file.unpack"},
      {kMenuSeparator, 0, ""},        {kMenuSubmenu, 0, "Sub"},      {kMenuCommand, 0, "file.package"},
      {kMenuSeparator, 0, ""},        {kMenuCommand, 0, "file.unpack"}, {kMenuSubmenuEnd, 0, ""},
      {kMenuSeparator, 0, ""},        {kMenuCommand, 0, "file.save"}, {kMenuSeparator, 0, ""},
      {kMenuSeparator, 0, ""},        {kMenuCommand, 0, "no.such-command"},
      {kMenuTitle, 0, "All Gone"},    {kMenuCommand, 0, "file.unpack"},
      {kMenuSubmenu, 0, "Trailing"},
  };
  const unsigned n = sizeof items / sizeof items[0];
  uint8_t depth[n], visible[n];
  menuVisibility(items, n, 1, depth, visible);
  // Only 0, 10 and 14 survive. Sub (4) goes because nothing within it is visible, which leaves the
  // separators at 1, 3 and 9 with nothing above file.save to divide. Those at 11 and 12 have no
  // visible entry after them before the next title. A title stays even when its whole menu is
  // empty, as 14 shows.
  const uint8_t wantVisible[n] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  // The submenu's own start and end carry the outer depth 0; only the entries between them, 5 to
  // 7, have 1.
  const uint8_t wantDepth[n] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (unsigned i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(visible[i], wantVisible[i]);
    EXPECT_EQ(depth[i], wantDepth[i]);
  }
  MenuEntry e{};
  e.kind = 99;
  EXPECT_FALSE(resolveMenuEntry(items, n, 1, n, &e));
  EXPECT_FALSE(resolveMenuEntry(items, n, 4, 0, &e));
  EXPECT_EQ(e.kind, 99);  // untouched
  // Entry 13 names an unknown command: resolving still succeeds, with the item's own text as the
  // label and -1 for the row.
  EXPECT_TRUE(resolveMenuEntry(items, n, 1, 13, &e));
  EXPECT_EQ(e.commandRow, -1);
  EXPECT_STREQ(e.id, "");
  EXPECT_STREQ(e.label, "no.such-command");
  EXPECT_FALSE(menuBarEntry(4, 0, &e));
  EXPECT_FALSE(popupMenuEntry(4, 1, 0, &e));
  // Index 0 is valid in itself, so the refusal comes from the length of the list.
  std::vector<MenuItem> tooMany(257, MenuItem{kMenuCommand, 0, "file.save"});
  EXPECT_FALSE(resolveMenuEntry(tooMany.data(), 257, 1, 0, &e));
}

}  // namespace
}  // namespace klu
