// The chrome's one menu at a time: the menu bar's menus, the More, pane,
// workspace and project title menus, built from the command table and the
// chrome's state, drawn by the chrome on Windows and the web and handed to
// the shell as a native menu on the Mac and iPad; and choosing a row.
#include <cstdio>
#include <cstring>
#include <string>

#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/menus/menu_descriptions.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// A null id matches nothing, so entries without one can be tested directly.
bool isId(const char* id, const char* wanted) { return id && std::strcmp(id, wanted) == 0; }

}  // namespace

const char* Chrome::convertLabel() const {
  return chromeText(folderState == 2 ? "Convert to .kelto File" : folderState == 1 ? "Convert to Folder" : "Save as Folder…");
}

// The action tells chooseMenuRow what a row does: 0 runs the command, 1 moves a pane, 2 does
// nothing by itself, 3 opens a menu of the bar, 4 opens a use of an asset and 5 the Used in Code
// menu. The tag is that action's parameter.
void Chrome::addMenuRow(uint8_t kind, uint8_t depth, int command, int action, int tag, const char* text,
                        const char* shortcut, bool enabled, bool checked) {
  addPopupRow(menu, kind, depth, enabled, checked, command, action, tag, text, shortcut);
}

// A negative index adds nothing, so the result of commandIndex can be passed on unchecked. Without
// a label of its own the row takes the command's, except file.convert, whose wording follows
// folderState.
void Chrome::addCommandRow(int depth, int command, const char* label) {
  if (command < 0) return;
  const CommandInfo& c = commandAt(unsigned(command));
  Growable<char> shortcut;
  shortcut.allocator = allocator;
  formatShortcut(c.platforms[platform & 3].shortcut, unsigned(platform), false, &shortcut);
  if (!label) label = isId(c.id, "file.convert") ? convertLabel() : commandMenuLabel(unsigned(command), unsigned(platform));
  addMenuRow(kPopupRowPlain, uint8_t(depth), command, 0, 0, label, shortcut.count ? shortcut.data : "",
             commandAvailable(command), commandChecked(command));
}

// Adds no separator at the top or after another one, so callers can ask for one after each group
// even when the group turned out empty.
void Chrome::addSeparatorRow(int depth) {
  if (menu.rows.count && menu.rows[menu.rows.count - 1].kind != kPopupRowSeparator)
    addMenuRow(kPopupRowSeparator, uint8_t(depth), -1, 2, 0, "", "", false, false);
}

void Chrome::dropTrailingSeparators() {
  while (menu.rows.count && menu.rows[menu.rows.count - 1].kind == kPopupRowSeparator) --menu.rows.count;
}

// Also forgets the rows, so whoever needs a row, the pane or the menu's origin afterwards must
// copy them first, as chooseMenuRow does. Returns false when no menu was open.
bool Chrome::closeChromeMenu() {
  if (!menu.open) return false;
  closeMenu(menu);
  menu.rows.clear();
  menuNative = 0;
  overlay.redraw = 1;
  relayout = redraw = 1;
  return true;
}

// Opens the menu of the bar with number a, counted over titles from 0. One walk over the whole bar
// picks the entries between that title and the next, then the menu is placed at the title's
// anchor. Returns false and leaves no rows when the menu would be empty or has no anchor.
bool Chrome::openMenu(int a, bool byKeyboard) {
  closePicker();
  closeChromeMenu();
  menu.rows.allocator = menu.separators.allocator = allocator;
  menu.platform = unsigned(platform);
  int title = -1;
  MenuEntry entry;
  for (unsigned pos = 0; menuBarEntry(unsigned(platform), pos, &entry); ++pos) {
    if (entry.kind == kMenuTitle) {
      ++title;
      continue;
    }
    if (title != a || !entry.visible || entry.kind == kMenuSubmenuEnd) continue;
    if (entry.kind == kMenuCommand) {
      // These two commands get a row only while the chrome is able to carry them out.
      if (isId(entry.id, "app.check-updates") && !canCheckUpdates) continue;
      if (isId(entry.id, "app.install") && !canInstall) continue;
      addCommandRow(entry.depth, entry.commandRow, nullptr);
    } else if (entry.kind == kMenuSubmenu) {
      addMenuRow(kPopupRowSubmenu, entry.depth, -1, 2, 0, entry.label, "", true, false);
    } else if (entry.kind == kMenuPlaceholder) {
      // A placeholder is shown as a disabled row, which chooseMenuRow ignores.
      addMenuRow(kPopupRowPlain, entry.depth, -1, 2, 0, entry.label, "", false, false);
    } else if (entry.kind == kMenuSeparator) {
      addMenuRow(kPopupRowSeparator, entry.depth, -1, 2, 0, "", "", false, false);
    }
  }
  // Each title has two numbers in menuAnchors, the first being the left edge: title 3 uses entries
  // 6 and 7 and so needs a count of at least 8.
  if (menu.rows.count == 0 || a < 0 || menuAnchors.count < uint32_t(2 * a + 2)) {
    menu.rows.clear();
    return false;
  }
  openPopupMenu(menu, menuAnchors[uint32_t(2 * a)], topBarHeight - 2, a, 4);
  menuOrigin[0] = menuAnchors[uint32_t(2 * a)];
  menuOrigin[1] = topBarHeight - 2;
  menuKind = 4;
  menuPane = 0;
  menuNative = 0;
  menu.keyboardNavigation = byKeyboard;
  // Opened by keyboard, the menu starts with a highlighted row so that Return has something to act
  // on; opened by pointer, the highlight waits for the hover.
  if (byKeyboard) menu.keyboardRow = firstChoosableRow();
  overlay.redraw = 1;
  relayout = redraw = 1;
  return true;
}

// Looks at the top level only, passes over separators and disabled rows, and returns -1 if nothing
// can be chosen.
int Chrome::firstChoosableRow() const {
  for (uint32_t i = 0; i < menu.rows.count; ++i)
    if (menu.rows[i].depth == 0 && menu.rows[i].kind != kPopupRowSeparator && menu.rows[i].enabled) return int(i);
  return -1;
}

// Both labels name the current workspace. The rows are put at the head of a menu when the layout
// differs from the workspace's own.
void Chrome::addWorkspaceRows() {
  char label[128];
  const char* name = workspaceTitle(workspaceLayouts.workspace);
  addCommandRow(0, commandIndex("workspace.update"),
                chromeFormat(label, sizeof label, "Update \"{workspace}\" to This Layout", "workspace", name));
  addCommandRow(0, commandIndex("workspace.reset"),
                chromeFormat(label, sizeof label, "Reset \"{workspace}\"", "workspace", name));
}

// Gives the element that opened the current menu its flag of 16, and 0 to all others. Kinds 1 and
// 256 exist once per pane and compare the pane too, kind 4 compares the bar's index. A native menu
// gives 0.
int Chrome::menuOpenFlag(int kind, uint32_t paneOrIndex) const {
  if (!menu.open || menuNative || menuKind != kind) return 0;
  if ((kind == 1 || kind == 256) && menuPane != paneOrIndex) return 0;
  if (kind == 4 && menu.menuBarIndex != int32_t(paneOrIndex)) return 0;
  return 16;
}

// Builds and shows the More menu (0), a pane's menu (1) or the workspace menu (2); the project
// title menu (3) can be built here too. Rows that depend on the chrome's state come first, then
// the entries of the popup table. Returns false without showing anything if no row results.
bool Chrome::openContextMenu(int kind, uint32_t pane, float x, float y, bool byKeyboard) {
  closeChromeMenu();
  closePicker();
  menu.rows.allocator = menu.separators.allocator = allocator;
  menu.rows.clear();
  menuPane = pane;
  // Pane 0 means the menu belongs to no pane, and the focus stays where it is.
  if (pane) layout.focus(pane);
  unsigned p = unsigned(platform);
  bool changed = workspaceLayouts.differsFromOwn(layout);
  if (kind == 1) {
    const LayoutPane* lp = layout.findPane(pane);
    if (lp && lp->kind == kPanePreview) {
      for (const char* id : {"preview.view-settings", "preview.screenshot", "run.open-game-window"}) {
        int row = commandIndex(id);
        if (row >= 0 && ::klu::commandAvailable(unsigned(row), p)) addCommandRow(0, row, nullptr);
      }
      addSeparatorRow(0);
    }
    const int record = paneIndex(pane);
    const std::vector<code::AssetUse>* uses = record >= 0 && panes[uint32_t(record)].headerByte
                                                  ? usagesForPane(unsigned(record))
                                                  : nullptr;
    // The row appears only if the pane's item has uses, and carries their number. Its action 5
    // replaces this menu with the list at the same origin.
    if (uses && !uses->empty()) {
      char label[64];
      const L10nArg arg{"count", true, "", int64_t(uses->size())};
      l10n_format(label, sizeof label, chromeText("Used in Code \xc2\xb7 {count}"), &arg, 1);
      addMenuRow(kPopupRowPlain, 0, -1, 5, 0, label, "", true, false);
      addSeparatorRow(0);
    }
  } else if (kind == 0) {
    // The More menu takes in what the toolbar had no room for, first the workspaces, then the
    // titles of the menu bar.
    if (toolbarFit.workspacesInMore) {
      for (unsigned w = 0; w < kWorkspaceCount; ++w) {
        char id[48];
        std::snprintf(id, sizeof id, "workspace.%s", workspaceId(w));
        int row = commandIndex(id);
        if (row >= 0 && ::klu::commandAvailable(unsigned(row), p)) addCommandRow(0, row, nullptr);
      }
      if (changed) addWorkspaceRows();
      addSeparatorRow(0);
    }
    if (toolbarFit.menusInMore) {
      unsigned count = 0, n = 0;
      const MenuItem* items = menuBar(p, &count);
      for (unsigned i = 0; i < count; ++i)
        if (items[i].kind == kMenuTitle) addMenuRow(kPopupRowPlain, 0, -1, 3, int(n++), chromeText(items[i].text), "", true, false);
      addSeparatorRow(0);
    }
  } else if (kind == 2 && changed) {
    addWorkspaceRows();
    addSeparatorRow(0);
  }
  const char* share = shareCommandId();
  MenuEntry entry;
  for (unsigned pos = 0; popupMenuEntry(unsigned(kind), p, pos, &entry); ++pos) {
    // An entry the table hides is still shown in the More menu when its toolbar button was dropped
    // for lack of room, as long as the platform has the command. Otherwise it could not be reached
    // from the toolbar at all.
    bool forced = kind == 0 && entry.commandRow >= 0 && ::klu::commandAvailable(unsigned(entry.commandRow), p) &&
                  ((isId(entry.id, "file.project-settings") && !toolbarFit.settingsShown) ||
                   (isId(entry.id, share) && !toolbarFit.shareShown));
    if (!entry.visible && !forced) continue;
    if (entry.kind == kMenuSeparator) {
      addSeparatorRow(0);
    } else if (entry.kind == kMenuCommand) {
      bool workspaceRow = isId(entry.id, "workspace.update") || isId(entry.id, "workspace.reset");
      // The workspace menu already has these two rows at its head, so the table's own are left
      // out.
      if (workspaceRow && kind == 2 && changed) continue;
      if (workspaceRow) {
        char label[128];
        const char* name = workspaceTitle(workspaceLayouts.workspace);
        addCommandRow(0, entry.commandRow,
                      isId(entry.id, "workspace.update")
                          ? chromeFormat(label, sizeof label, "Update \"{workspace}\" to This Layout", "workspace", name)
                          : chromeFormat(label, sizeof label, "Reset \"{workspace}\"", "workspace", name));
      } else if (isId(entry.id, "pane.move-to")) {
        addMenuRow(kPopupRowSubmenu, 0, entry.commandRow, 2, 0, commandMenuLabel(unsigned(entry.commandRow), p), "",
                   commandAvailable(entry.commandRow), false);
        // Submenu rows follow their parent at depth 1, five for each other pane, with a separator
        // between panes but none before the first.
        bool first = true;
        for (int i = 0; i < layout.paneCount(); ++i) {
          const LayoutPane* other = layout.paneAt(i);
          if (other->id == pane) continue;
          if (!first) addMenuRow(kPopupRowSeparator, 1, -1, 2, 0, "", "", false, false);
          first = false;
          const char* forms[5] = {"Left of {pane}", "Right of {pane}", "Above {pane}", "Below {pane}", "Swap with {pane}"};
          for (int edge = 0; edge < 5; ++edge) {
            char label[128];
            // Target and edge share one number: pane 7 with edge 3 gives 7 * 256 + 3 = 1795, and
            // chooseMenuRow gets 7 and 3 back by division and remainder. Edges must therefore stay
            // below 256.
            addMenuRow(kPopupRowPlain, 1, -1, 1, int(other->id) * 256 + edge,
                       chromeFormat(label, sizeof label, forms[edge], "pane", paneTitle(other->kind)), "", true, false);
          }
        }
      } else {
        addCommandRow(0, entry.commandRow, nullptr);
      }
    }
  }
  dropTrailingSeparators();
  if (menu.rows.count == 0) return false;
  menuKind = kind;
  showMenu(x, y, byKeyboard, -1, kind);
  return true;
}

// Like openContextMenu, but with a disabled first row that says where the project is stored. An
// empty folderText gives no such row.
bool Chrome::openTitleMenu(float x, float y, bool byKeyboard) {
  closeChromeMenu();
  closePicker();
  menu.rows.allocator = menu.separators.allocator = allocator;
  menu.rows.clear();
  menuPane = 0;
  const char* header = folderState == 0 ? chromeText("Not saved yet") : folderText;
  if (header[0]) addMenuRow(kPopupRowPlain, 0, -1, 2, 0, header, "", false, false);
  MenuEntry entry;
  bool dropSeparator = false;
  for (unsigned pos = 0; popupMenuEntry(3, unsigned(platform), pos, &entry); ++pos) {
    if (!entry.visible) continue;
    if (entry.kind == kMenuSeparator) {
      if (!dropSeparator) addSeparatorRow(0);
      dropSeparator = false;
    } else if (entry.kind == kMenuCommand) {
      if (isId(entry.id, "file.show-in-finder") && folderState == 0) {
        addCommandRow(0, commandIndex("file.save"), chromeText("Save…"));
        // An unsaved project has no folder to show, so Save… takes that row's place. The separator
        // after it is dropped, which joins Save… to the group that follows.
        dropSeparator = true;
      } else {
        addCommandRow(0, entry.commandRow, nullptr);
      }
    }
  }
  dropTrailingSeparators();
  if (menu.rows.count == 0) return false;
  menuKind = 3;
  showMenu(x, y, byKeyboard, -1, 3);
  return true;
}

// Opens the pane's menu with its submenu already unfolded and the first target highlighted. A
// native menu cannot be unfolded this way and just opens. Returns the number of rows, or 0 if no
// menu opened.
uint32_t Chrome::openMoveToMenu(uint32_t pane, float x, float y) {
  if (!openContextMenu(1, pane, x, y, true)) return 0;
  if (!menuNative)
    for (uint32_t i = 0; i < menu.rows.count; ++i)
      if (menu.rows[i].kind == kPopupRowSubmenu) {
        menu.keyboardRow = menu.openSubmenu = int32_t(i);
        menu.subKeyboardRow = int32_t(i + 1 < menu.rows.count ? i + 1 : -1);
      }
  return menu.rows.count;
}

// Shows the rows already built in menu.rows: platforms 1 and 3 draw them in the overlay, the
// others get them as a native menu. The rows stay in menu.rows in both cases, because a choice
// comes back as an index into them.
void Chrome::showMenu(float x, float y, bool byKeyboard, int barIndex, int source) {
  // Keep the built rows: opening resets only the state.
  Growable<PopupRow> rows;
  rows.allocator = allocator;
  rows.append(menu.rows.data, menu.rows.count);
  openPopupMenu(menu, x, y, barIndex, source);
  menuOrigin[0] = x;
  menuOrigin[1] = y;
  menu.rows.clear();
  menu.rows.append(rows.data, rows.count);
  menu.platform = unsigned(platform);
  menu.keyboardNavigation = byKeyboard;
  if (platform == 1 || platform == 3) {
    menuNative = 0;
    if (byKeyboard) menu.keyboardRow = firstChoosableRow();
    overlay.redraw = 1;
    relayout = redraw = 1;
    return;
  }
  menuNative = 1;
  Growable<MenuRow> posted;
  posted.allocator = allocator;
  // The posted rows point into these strings, so they must neither move nor die before
  // View::openMenu returns. A fixed array ensures that, and limits a native menu to its first 64
  // rows.
  std::string pool[64];
  uint32_t n = menu.rows.count < 64 ? menu.rows.count : 64;
  for (uint32_t i = 0; i < n; ++i) {
    const PopupRow& r = menu.rows[i];
    pool[i] = r.label;
    if (r.shortcut[0]) pool[i] += std::string("\t") + r.shortcut;
    if (pool[i].size() > 99) {
      // The shell gets whole characters only.
      size_t n = 99;
      while (n > 0 && (uint8_t(pool[i][n]) & 0xc0) == 0x80) --n;
      pool[i].resize(n);
    }
    // A submenu row is posted as enabled whatever its own state, so its entries stay reachable.
    uint16_t flags = uint16_t((r.enabled ? kMenuRowEnabled : 0) | (r.checked ? kMenuRowChecked : 0) |
                              (r.kind == kPopupRowSeparator ? kMenuRowSeparator : 0) |
                              (r.kind == kPopupRowSubmenu ? kMenuRowEnabled | kMenuRowSubmenu : 0));
    posted.push(MenuRow{int32_t(i), int16_t(r.depth), flags, pool[i].c_str()});
  }
  View::openMenu(posted.data, posted.count, x, y);
}

// The code is the row's index from showMenu. A code outside the rows, such as a negative one,
// closes the menu without a choice. Calls that come when no native menu is open are ignored.
void Chrome::onMenuCommand(int code) {
  if (!menu.open || !menuNative) return;
  if (code >= 0 && uint32_t(code) < menu.rows.count)
    chooseMenuRow(code);
  else
    closeChromeMenu();
}

// Carries out a row for pointer, keyboard and native menu alike. Separators, disabled rows and bad
// indexes leave the menu as it is; a submenu row unfolds in place; any other row closes the menu
// and then acts.
void Chrome::chooseMenuRow(int index) {
  if (index < 0 || uint32_t(index) >= menu.rows.count) return;
  PopupRow row = menu.rows[uint32_t(index)];
  if (row.kind == kPopupRowSeparator || !row.enabled) return;
  if (row.kind == kPopupRowSubmenu) {
    if (menuNative) return;
    menu.openSubmenu = index;
    menu.subKeyboardRow = -1;
    // The submenu's rows are those that follow with a greater depth. The first one that is not a
    // separator gets the highlight, and with none it stays at -1.
    for (uint32_t i = uint32_t(index) + 1; i < menu.rows.count && menu.rows[i].depth > row.depth; ++i)
      if (menu.rows[i].kind != kPopupRowSeparator) {
        menu.subKeyboardRow = int32_t(i);
        break;
      }
    overlay.redraw = 1;
    relayout = redraw = 1;
    return;
  }
  bool byKeyboard = menu.keyboardNavigation;
  uint32_t pane = menuPane;
  const float origin[2] = {menuOrigin[0], menuOrigin[1]};
  // Closing comes before the action because actions 3 and 5 open another menu. Row, pane, origin
  // and keyboard mode were copied above since closing clears the rows and the next menu sets the
  // rest anew.
  closeChromeMenu();
  if (row.action == 5) {
    openUsedInCodeMenu(pane, origin[0], origin[1], byKeyboard);
  } else if (row.action == 4) {
    openAssetUse(row.parameter);
  } else if (row.action == 3) {
    openMenu(row.parameter, byKeyboard);
  } else if (row.action == 1) {
    if (layout.move(pane, uint32_t(row.parameter) / 256, unsigned(row.parameter) % 256)) layoutChanged(true);
  } else if (row.command >= 0) {
    // The command acts on the focused pane, so the pane the menu was opened for gets the focus
    // again first.
    if (pane) layout.focus(pane);
    runCommand(row.command);
  }
}

// Leaves the meaning of the key to menuKey, which is told how many titles the bar has, and applies
// the result: closing, opening another menu of the bar, or choosing a row. A key it does not
// handle returns false and goes on to the focused pane.
bool Chrome::menuKeyInput(const KLUEvent* e) {
  unsigned count = 0, bars = 0;
  const MenuItem* items = menuBar(unsigned(platform), &count);
  for (unsigned i = 0; i < count; ++i) bars += items[i].kind == kMenuTitle;
  MenuKeyResult r = menuKey(menu, e, int(bars));
  if (r.closed) {
    // menuKey has closed the menu itself, so the rows are dropped here as closeChromeMenu would
    // do.
    menu.rows.clear();
    overlay.redraw = 1;
    relayout = redraw = 1;
  }
  if (r.openBarMenu >= 0) openMenu(r.openBarMenu, true);
  if (r.choose >= 0) chooseMenuRow(r.choose);
  if (r.handled) {
    overlay.redraw = 1;
    relayout = redraw = 1;
  }
  return r.handled;
}

}  // namespace klu
