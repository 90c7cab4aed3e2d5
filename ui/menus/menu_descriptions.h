// Menu descriptions: the menu bar of each platform and the shared popup
// menus as flat item lists, and how one item resolves for display: its
// depth, whether it shows on the platform now (unavailable commands drop out,
// empty submenus and stray separators with them), its label and shortcut.
#pragma once

#include <cstdint>

namespace klu {

enum MenuItemKind : uint8_t {
  kMenuTitle = 0,
  kMenuCommand = 1,
  kMenuSubmenu = 2,
  kMenuSubmenuEnd = 3,
  kMenuSeparator = 4,
  kMenuPlaceholder = 5,  // filled by the shell ("Open Recent")
};

struct MenuItem {
  uint8_t kind;
  uint8_t accessKey;  // a menu title's access letter in the Windows and web bars
  const char* text;   // a command id, or the English text of titles, submenus and placeholders
};

struct MenuEntry {
  uint8_t kind;
  uint8_t depth;
  uint8_t visible;
  uint8_t accessKey;
  int32_t commandRow;  // -1 for other kinds and unknown ids
  const char* id;
  const char* label;
  const char* shortcut;  // the command's shortcut text on the platform
};

constexpr unsigned kMenuItemLimit = 256;

const MenuItem* menuBar(unsigned platform, unsigned* count);
const MenuItem* popupMenu(unsigned which, unsigned* count);
// "⋯", "pane ⋯", "workspace menu", "title menu"; null above 3.
const char* popupPlacement(unsigned which);

bool menuBarEntry(unsigned platform, unsigned position, MenuEntry* out);
bool popupMenuEntry(unsigned which, unsigned platform, unsigned position, MenuEntry* out);
bool resolveMenuEntry(const MenuItem* items, unsigned count, unsigned platform, unsigned position, MenuEntry* out);
void menuVisibility(const MenuItem* items, unsigned count, unsigned platform, uint8_t* depth, uint8_t* visible);

}  // namespace klu
