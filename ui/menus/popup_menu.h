// Popup menus drawn by the core (the chrome's menu-bar menus and the menus
// opened from its buttons): a main popup with at most one open submenu, their
// elements and geometry, their drawing, keyboard navigation and closing.
// Building the rows and carrying out a chosen row belong to the owner.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"
#include "ui/memory/growable.h"
#include "ui/view/geometry.h"
#include "ui/view/view.h"

namespace klu {

enum PopupRowKind : uint8_t { kPopupRowPlain = 0, kPopupRowSubmenu = 2, kPopupRowSeparator = 4 };

struct PopupRow {
  uint8_t kind;
  uint8_t depth;  // 0 the main popup, 1 a submenu
  uint8_t enabled;
  uint8_t checked;
  int32_t command;  // row of the command table, -1 none
  int32_t action;   // 3 another menu-bar menu, 5 reopen another menu: both draw a submenu arrow
  int32_t parameter;
  char label[128];
  char shortcut[32];  // used when the command gives none
};

struct PopupSeparator {
  float left, right, y;
};

struct PopupMenu {
  uint8_t open = 0;
  uint8_t held = 0;           // while set the menu is neither drawn nor takes keys
  int32_t menuBarIndex = -1;  // -1: opened from a button
  int32_t source = 0;         // a button menu's source: 0 More, 1 pane menu, 256 Used in Code, else workspaces
  Growable<PopupRow> rows;
  Growable<PopupSeparator> separators;
  Rect main;  // x, y as the anchor until laid out; left, top, right, bottom after
  int32_t keyboardRow = -1;
  int32_t openSubmenu = -1;
  Rect sub;
  int32_t subKeyboardRow = -1;
  uint8_t keyboardNavigation = 0;
  // The chrome's menu bar platform: shortcut texts are shown in its style.
  unsigned platform = 1;
};

// Appends a row; texts are cut to their fields without splitting a character.
void addPopupRow(PopupMenu& menu, uint8_t kind, uint8_t depth, bool enabled, bool checked, int command,
                 int action, int parameter, const char* label, const char* shortcut);

// Opens the menu with its anchor; the owner then adds its rows.
void openPopupMenu(PopupMenu& menu, float x, float y, int menuBarIndex, int source);

// Adds the popups' elements to the view's element list (the owner's layout calls it).
void layoutMenus(View& view, PopupMenu& menu);
void drawMenus(View& view, const PopupMenu& menu, CommandBuffer* list);

struct MenuKeyResult {
  bool handled = false;
  int choose = -1;        // a row to carry out
  int openBarMenu = -1;   // a menu-bar menu to open instead
  bool closed = false;
};

// Keyboard navigation of the open menu; `barMenus` is the menu bar's menu count.
MenuKeyResult menuKey(PopupMenu& menu, const KLUEvent* event, int barMenus);
// True when the menu was open.
bool closeMenu(PopupMenu& menu);

bool opensSubmenu(const PopupRow& row);
constexpr int kMenuRowCommand = 31;
constexpr int kMenuGroup = 1000;

}  // namespace klu
