// Resolving menu items: depth, visibility on a platform, label and shortcut.
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/commands/command_table.h"
#include "ui/menus/menu_descriptions.h"

namespace klu {

namespace {

// Walks back from s to the nearest shown row on the same level. Deeper rows and submenu ends are
// skipped, the latter because they share the level's depth without being items. A title or a
// shallower row means the level starts here, so there is nothing to separate from. A separator
// that is still visible also gives false, so two never show in a row.
bool separatorHasItemBefore(const MenuItem* items, const uint8_t* depth, const uint8_t* visible, unsigned s) {
  for (unsigned k = s; k-- > 0;) {
    if (items[k].kind == kMenuSubmenuEnd || depth[k] > depth[s]) continue;
    if (items[k].kind == kMenuTitle || depth[k] < depth[s]) return false;
    if (!visible[k]) continue;
    return items[k].kind != kMenuSeparator;
  }
  return false;
}

// Any separator stops this scan, even a hidden one, because later separators are not settled yet.
// In item, separator, separator, item the first one therefore fails here and the second one stays.
bool separatorHasItemAfter(const MenuItem* items, unsigned count, const uint8_t* depth, const uint8_t* visible,
                           unsigned s) {
  for (unsigned k = s + 1; k < count; ++k) {
    if (items[k].kind == kMenuSubmenuEnd || depth[k] > depth[s]) continue;
    if (items[k].kind == kMenuTitle || depth[k] < depth[s] || items[k].kind == kMenuSeparator) return false;
    if (visible[k]) return true;
  }
  return false;
}

}  // namespace

void menuVisibility(const MenuItem* items, unsigned count, unsigned platform, uint8_t* depth, uint8_t* visible) {
  unsigned running = 0;
  for (unsigned i = 0; i < count; ++i) {
    uint8_t kind = items[i].kind;
    if (kind == kMenuTitle) running = 0;
    if (kind == kMenuSubmenuEnd && running > 0) --running;
    // An end row is stepped out before its depth is stored, so it gets the depth of the row that
    // opened it: submenu, command, end become 0, 1, 0.
    depth[i] = static_cast<uint8_t>(running);
    if (kind == kMenuSubmenu) ++running;
    if (kind == kMenuCommand) {
      int row = commandIndex(items[i].text);
      visible[i] = row >= 0 && commandAvailable(static_cast<unsigned>(row), platform);
    } else {
      // Submenus and separators start hidden; the two passes below decide them from the rows
      // around them.
      visible[i] = kind == kMenuTitle || kind == kMenuSubmenuEnd || kind == kMenuPlaceholder;
    }
  }
  // Backwards, so inner submenus are settled before the ones around them.
  for (unsigned i = count; i-- > 0;) {
    if (items[i].kind != kMenuSubmenu) continue;
    bool shown = false;
    unsigned k = i + 1;
    for (; k < count; ++k) {
      uint8_t kind = items[k].kind;
      // Equal depth finds the end belonging to this submenu and passes over those of nested ones.
      if (kind == kMenuTitle || (kind == kMenuSubmenuEnd && depth[k] == depth[i])) break;
      // Only direct children count; a nested submenu stands for its own contents.
      if (depth[k] == depth[i] + 1 && kind != kMenuSeparator && kind != kMenuSubmenuEnd && visible[k]) shown = true;
    }
    visible[i] = shown;
    if (k < count && items[k].kind == kMenuSubmenuEnd) visible[k] = shown;
  }
  // Runs forwards because separatorHasItemBefore relies on earlier separators being final.
  for (unsigned i = 0; i < count; ++i) {
    if (items[i].kind != kMenuSeparator) continue;
    visible[i] = separatorHasItemBefore(items, depth, visible, i) &&
                 separatorHasItemAfter(items, count, depth, visible, i);
  }
}

bool resolveMenuEntry(const MenuItem* items, unsigned count, unsigned platform, unsigned position, MenuEntry* out) {
  // The limit on count protects the fixed arrays below. On failure the caller's entry is left
  // untouched.
  if (!items || platform > 3 || position >= count || count > kMenuItemLimit) return false;
  // Shared by every call, as menus are resolved one at a time on the window thread.
  static uint8_t depth[kMenuItemLimit], visible[kMenuItemLimit];
  menuVisibility(items, count, platform, depth, visible);
  const MenuItem& item = items[position];
  MenuEntry e{};
  e.kind = item.kind;
  e.depth = depth[position];
  e.visible = visible[position];
  e.accessKey = item.accessKey;
  e.commandRow = item.kind == kMenuCommand ? commandIndex(item.text) : -1;
  if (e.commandRow >= 0) {
    const CommandInfo& c = commandAt(static_cast<unsigned>(e.commandRow));
    e.id = c.id;
    e.label = commandMenuLabel(static_cast<unsigned>(e.commandRow), platform);
    e.shortcut = c.platforms[platform].shortcut;
  } else {
    e.id = "";
    e.label = item.text && *item.text ? l10n_text(item.text) : "";
    e.shortcut = "";
  }
  *out = e;
  return true;
}

bool menuBarEntry(unsigned platform, unsigned position, MenuEntry* out) {
  unsigned count;
  const MenuItem* items = menuBar(platform, &count);
  return items && resolveMenuEntry(items, count, platform, position, out);
}

bool popupMenuEntry(unsigned which, unsigned platform, unsigned position, MenuEntry* out) {
  unsigned count;
  const MenuItem* items = popupMenu(which, &count);
  if (!items || !resolveMenuEntry(items, count, platform, position, out)) return false;
  // A popup has one more condition: the command must be placed in it. A command that fails it is
  // still a valid entry, so the result stays true and only visible is cleared.
  if (out->commandRow >= 0 && !commandPlacedIn(static_cast<unsigned>(out->commandRow), platform, popupPlacement(which))) {
    out->visible = 0;
  }
  return true;
}

}  // namespace klu
