/*
 * Keeps one popup menu and its submenu as a flat list of rows, where depth tells the two apart.
 * openPopupMenu resets the state and stores an anchor, and rows are then appended with
 * addPopupRow. layoutMenus turns the rows into view elements tagged with their row index, and
 * drawMenus goes through those elements to find the rows again, so it needs a layout first.
 * menuKey moves the keyboard rows itself but hands choices and menu changes back to its caller.
 */
#include "ui/menus/popup_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// Both fonts are measured in layoutPopup and drawn in drawMenus; a different font in one of them
// would make the popup width wrong.
constexpr unsigned kLabelFont = 3;
constexpr unsigned kShortcutFont = 4;
constexpr float kSeparatorHeight = 9;

float iconColumn(const View& v) { return v.touch ? 28 : 22; }
float rowHeight(const View& v) { return v.touch ? 44 : 28; }

// Copies at most size - 1 bytes and always terminates; null gives an empty text, and size must be
// at least 1. A cut steps back over UTF-8 continuation bytes until the first dropped byte starts a
// character. With size 4 and "ab" followed by a three-byte character, n goes from 3 to 2 and "ab"
// remains.
void copyCut(char* out, size_t size, const char* text) {
  size_t n = text ? std::strlen(text) : 0;
  if (n >= size) {
    n = size - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  if (n) std::memcpy(out, text, n);
  out[n] = '\0';
}

// The shortcut a row shows: its command's on the menu's platform, else its own.
void rowShortcut(const PopupMenu& menu, const PopupRow& row, Growable<char>* out) {
  out->clear();
  if (row.command >= 0 && unsigned(row.command) < commandCount()) {
    formatShortcut(commandAt(unsigned(row.command)).platforms[menu.platform < 4 ? menu.platform : 1].shortcut,
                   menu.platform, false, out);
    // The count includes the terminator, so more than 1 means there is real text.
    if (out->count > 1) return;
    out->clear();
  }
  // The terminator is copied too, so callers can read data as a C string even when the row has no
  // shortcut.
  out->append(row.shortcut, static_cast<uint32_t>(std::strlen(row.shortcut)) + 1);
}

// The rows of one popup: those of `depth` from `start` up to the first shallower row.
template <class F>
void forLevel(const PopupMenu& menu, int depth, int start, F f) {
  // Deeper rows are passed over without ending the walk. With depths 0, 0, 1, 1, 0, level 0 from
  // row 0 visits 0, 1 and 4, and level 1 from row 2 visits 2 and 3. A negative start visits
  // nothing.
  for (int i = start; i >= 0 && uint32_t(i) < menu.rows.count; ++i) {
    const PopupRow& r = menu.rows[i];
    if (r.depth < depth) break;
    if (r.depth == depth) f(i, r);
  }
}

const char* menuTitle(const PopupMenu& menu) {
  const char* english = menu.menuBarIndex >= 0 ? "Menu"
                        : menu.source == 0    ? "More"
                        : menu.source == 1    ? "Pane Menu"
                        : menu.source == 256  ? "Used in Code"
                                              : "Workspaces";
  return l10n_text(english);
}

// Walks the level twice: first to find the size, then, once the box is placed, to add an element
// for each row. Both walks must use the same heights, or rows would run out of the box.
Rect layoutPopup(View& view, PopupMenu& menu, int depth, int start, float x, float y, const float* preferredRight,
                 const char* idText, const char* title) {
  // This painter only measures, so it gets no command list.
  Painter painter(nullptr, view.theme, view.measure, view.touch);
  FontSpec labelFont = uiFont(kLabelFont, view.touch), shortcutFont = uiFont(kShortcutFont, view.touch);
  Growable<char> shortcut;
  // The 8 points are the 4 above the first row and the 4 below the last.
  float width = 180, height = 8;
  forLevel(menu, depth, start, [&](int, const PopupRow& r) {
    if (r.kind == kPopupRowSeparator) {
      height += kSeparatorHeight;
      return;
    }
    height += rowHeight(view);
    rowShortcut(menu, r, &shortcut);
    // The 14 points are the row's inset of 4 on the left and 10 left free on the right. Without
    // touch, a label 200 wide needs 200 + 22 + 14 = 236, and a shortcut 40 wide raises that to
    // 304.
    float w = std::ceil(painter.measureString(labelFont, r.label).width) + iconColumn(view) + 14;
    if (shortcut.data[0]) w += std::ceil(painter.measureString(shortcutFont, shortcut.data).width) + 28;
    if (opensSubmenu(r)) w += 16;
    width = std::max(width, std::ceil(w));
  });
  // Capped before placing, so that the clamp on x can keep 4 points free on both sides.
  width = std::min(width, std::floor(view.width - 8));
  // A popup that would cross the right edge is moved to end at preferredRight, provided it then
  // still fits on the left. Otherwise the clamp below just pushes it inwards.
  if (x + width > view.width - 4 && preferredRight && *preferredRight - width >= 4) x = *preferredRight - width;
  x = std::max(4.0f, std::min(x, view.width - 4 - width));
  // The outer max decides last, so a popup taller than the view starts at 4 and keeps its first
  // rows in sight.
  y = std::max(4.0f, std::min(y, view.height - 4 - height));
  Rect box{x, y, x + width, y + height};

  int popup = view.elements.add(-1, kRoleMenu, idText, title, box.left, box.top, box.right, box.bottom, 0);
  view.elements[popup].group = kMenuGroup;
  view.elements[popup].scrolls = 0;
  float top = box.top + 4;
  forLevel(menu, depth, start, [&](int i, const PopupRow& r) {
    if (r.kind == kPopupRowSeparator) {
      // Separators become no elements; both popups push their lines into this one list for
      // drawMenus.
      menu.separators.push({box.left + 10, box.right - 10, top + 4});
      top += kSeparatorHeight;
      return;
    }
    char id[32];
    // layoutMenus builds the same id to find a submenu's parent row, so the two formats must stay
    // equal.
    std::snprintf(id, sizeof id, "menu.row.%u", unsigned(i));
    int e = view.elements.add(-1, kRoleMenuItem, id, r.label, box.left + 4, top, box.right - 4, top + rowHeight(view),
                              kActionPress);
    Element& el = view.elements[e];
    el.group = kMenuGroup;
    el.command = kMenuRowCommand;
    // The row index is the link drawMenus uses to get back from an element to its row.
    el.tag = i;
    el.scrolls = 0;
    el.flags = (r.enabled ? 0u : kElementDisabled) | (r.checked ? kElementToggle | kElementChecked : 0u) |
               (opensSubmenu(r) ? (i == menu.openSubmenu ? 24u : 8u) : 0u);
    rowShortcut(menu, r, &shortcut);
    view.elements.setText(e, shortcut.data);
    top += rowHeight(view);
  });
  return box;
}

bool selectable(const PopupRow& r) { return r.kind != kPopupRowSeparator && r.enabled; }

}  // namespace

// Rows with action 3 or 5 count as well, whatever their kind, so they get the arrow, the extra
// width and the Right key behaviour of a submenu.
bool opensSubmenu(const PopupRow& row) {
  return row.kind == kPopupRowSubmenu || row.action == 3 || row.action == 5;
}

void addPopupRow(PopupMenu& menu, uint8_t kind, uint8_t depth, bool enabled, bool checked, int command, int action,
                 int parameter, const char* label, const char* shortcut) {
  PopupRow r{};
  r.kind = kind;
  r.depth = depth;
  r.enabled = enabled;
  r.checked = checked;
  r.command = command;
  r.action = action;
  r.parameter = parameter;
  copyCut(r.label, sizeof r.label, label);
  copyCut(r.shortcut, sizeof r.shortcut, shortcut);
  menu.rows.push(r);
}

void openPopupMenu(PopupMenu& menu, float x, float y, int menuBarIndex, int source) {
  // Must come first: closing an open menu clears its rows and sets menuBarIndex back to -1, which
  // would undo the assignments below.
  closeMenu(menu);
  menu.open = 1;
  menu.main = {x, y, x, y};
  menu.menuBarIndex = menuBarIndex;
  menu.source = source;
}

void layoutMenus(View& view, PopupMenu& menu) {
  // Cleared before the check for an open menu, since each layout pushes the lines again and they
  // would otherwise pile up.
  menu.separators.clear();
  if (!menu.open) return;
  // The placed box replaces the anchor, so the next layout starts from the position already
  // clamped.
  menu.main = layoutPopup(view, menu, 0, 0, menu.main.left, menu.main.top, nullptr, "menu.open", menuTitle(menu));
  if (menu.openSubmenu < 0 || uint32_t(menu.openSubmenu) >= menu.rows.count) return;
  char id[32];
  std::snprintf(id, sizeof id, "menu.row.%u", unsigned(menu.openSubmenu));
  // The parent row is found only because the main popup's elements have just been added, so the
  // main popup has to be laid out first.
  int row = view.elements.indexOf(elementId(id));
  // Popup rows begin 4 points below the box's top, so lifting the submenu by 4 puts its first row
  // level with its parent.
  float y = (row >= 0 ? view.elements[row].rect.top : 0) - 4;
  float preferred = menu.main.left + 4;
  // The submenu overlaps the main popup by 4 points. If it has no room there, it ends 4 points
  // inside the main popup's left edge instead.
  menu.sub = layoutPopup(view, menu, menu.rows[menu.openSubmenu].depth + 1, menu.openSubmenu + 1,
                         menu.main.right - 4, y, &preferred, "menu.sub", menu.rows[menu.openSubmenu].label);
}

void drawMenus(View& view, const PopupMenu& menu, CommandBuffer* list) {
  if (!menu.open || menu.held) return;
  Painter p(list, view.theme, view.measure, view.touch);
  const uint32_t* theme = view.theme;
  // menu.sub keeps its last box after the submenu closes, so this test and not the box decides
  // whether it is drawn.
  bool subOpen = menu.openSubmenu >= 0 && uint32_t(menu.openSubmenu) < menu.rows.count;
  for (const Rect* box : {&menu.main, subOpen ? &menu.sub : nullptr}) {
    if (!box) continue;
    p.shadow(box->left, box->top, box->right, box->bottom, 8);
    list->rect(box->left, box->top, box->right, box->bottom, 8, theme[kOverlay]);
    list->rectMarked(box->left, box->top, box->right, box->bottom, 8, theme[kHairline]);
  }
  for (const PopupSeparator& s : menu.separators) list->line(s.left, s.y, s.right, s.y, 1, theme[kSeparator]);
  FontSpec labelFont = uiFont(kLabelFont, view.touch), shortcutFont = uiFont(kShortcutFont, view.touch);
  for (const Element& e : view.elements) {
    // The elements date from the last layout, so each tag is checked against the rows as they are
    // now. Dropping negative tags also keeps them from matching a keyboard row of -1 below.
    if (e.group != kMenuGroup || e.command != kMenuRowCommand || e.tag < 0 || uint32_t(e.tag) >= menu.rows.count) {
      continue;
    }
    const PopupRow& r = menu.rows[e.tag];
    ElementState s = view.elementState(e);
    bool keyboard = e.tag == menu.keyboardRow || e.tag == menu.subKeyboardRow;
    if (r.enabled && (s.hovered || keyboard || e.tag == menu.openSubmenu)) {
      list->rect(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 5, theme[kFill]);
    }
    float baseline = p.centredBaseline(labelFont, e.rect.top, e.rect.bottom);
    float centreY = (e.rect.top + e.rect.bottom) / 2;
    uint32_t ink = dimIfDisabled(theme[kText], s);
    // The popup's width keeps 10 points after the widest label; the row lies 4 points inside it.
    p.stringFitted(e.rect.left + iconColumn(view), baseline, labelFont, view.elements.text(e.label), e.rect.right - 6,
                   ink);
    if (r.checked) {
      drawSymbol(list, kSymbolCheck, e.rect.left + iconColumn(view) / 2, centreY, 12, ink);
    }
    const char* shortcut = view.elements.text(e.valueText);
    if (*shortcut) {
      uint32_t c = theme[kTextSecondary];
      // The low byte of a colour is its alpha, so only that is scaled: 255 becomes 153.
      if (s.disabled) c = (c & 0xFFFFFF00u) | static_cast<uint32_t>((c & 0xFF) * 0.6f);
      p.text(e.rect.right - 10, p.centredBaseline(shortcutFont, e.rect.top, e.rect.bottom), shortcutFont, kDrawAlignRight, shortcut,
             c);
    }
    if (opensSubmenu(r)) {
      drawSymbol(list, kSymbolChevronRight, e.rect.right - 12, centreY, 10, ink);
    }
    if (s.focused && !s.disabled) p.focusRing(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 5);
  }
}

MenuKeyResult menuKey(PopupMenu& menu, const KLUEvent* e, int barMenus) {
  MenuKeyResult result;
  if (!menu.open || menu.held || !e || e->type != kEventKeyDown) return result;
  // From here on every key press counts as handled, even one that does nothing, so it does not
  // reach what lies behind the menu.
  result.handled = true;
  bool subOpen = menu.openSubmenu >= 0 && uint32_t(menu.openSubmenu) < menu.rows.count;
  // A submenu opened without a keyboard row leaves the keys working in the main popup.
  bool inSub = subOpen && menu.subKeyboardRow >= 0;
  int depth = inSub ? menu.rows[menu.openSubmenu].depth + 1 : 0;
  int start = inSub ? menu.openSubmenu + 1 : 0;
  // A reference, so the steps below write straight into the menu's state for whichever popup has
  // the keys.
  int32_t& current = inSub ? menu.subKeyboardRow : menu.keyboardRow;
  Growable<int> level;
  forLevel(menu, depth, start, [&](int i, const PopupRow& r) {
    if (selectable(r)) level.push(i);
  });
  auto step = [&](int direction) {
    if (!level.count) return;
    int at = -1;
    for (uint32_t k = 0; k < level.count; ++k) {
      if (level[k] == current) at = int(k);
    }
    int n = int(level.count);
    // Adding n keeps the remainder from going negative: in a level of 4, up from place 0 gives (0
    // - 1 + 4) % 4 = 3. With no current row, down starts at the first selectable row and up at the
    // last.
    int next = at < 0 ? (direction > 0 ? 0 : n - 1) : (at + direction + n) % n;
    current = level[next];
    menu.keyboardNavigation = 1;
  };
  auto closeSubmenu = [&] {
    menu.subKeyboardRow = -1;
    menu.openSubmenu = -1;
  };
  auto nextBarMenu = [&](int direction) {
    // Wraps in the same way, so left from menu 0 of 5 opens menu 4. A menu opened from a button
    // has index -1 and no neighbours.
    if (menu.menuBarIndex >= 0 && barMenus > 0) result.openBarMenu = (menu.menuBarIndex + direction + barMenus) % barMenus;
  };
  switch (e->keyCode) {
    case kKeyCharacter: {
      int32_t c = e->character;
      auto fold = [](int32_t ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; };
      // From the row after the keyboard row, wrapping round the level;
      // without one, after a submenu the pointer opened, else from the top.
      int after = -1;
      for (uint32_t k = 0; k < level.count; ++k) {
        if (level[k] == current) after = int(k);
      }
      // Ends on the last selectable row at or before the submenu's parent, so the search starts
      // just below it.
      if (after < 0 && subOpen && !inSub) {
        for (uint32_t k = 0; k < level.count; ++k) {
          if (level[k] <= menu.openSubmenu) after = int(k);
        }
      }
      // Counting from 1 to the level's size tries the current row last: from place 2 of 4 the
      // order is 3, 0, 1, 2. An empty level skips the loop and with it the division by zero.
      for (uint32_t k = 1; k <= level.count; ++k) {
        int i = level[(uint32_t(after + int(k)) % level.count)];
        unsigned char first = static_cast<unsigned char>(menu.rows[i].label[0]);
        if (fold(first) == fold(c)) {
          current = i;
          break;
        }
      }
      break;
    }
    case kKeyUp:
      step(-1);
      break;
    case kKeyDown:
      step(1);
      break;
    case kKeyLeft:
      // An open submenu is closed first; only a further press moves along the menu bar.
      if (subOpen) {
        closeSubmenu();
      } else {
        nextBarMenu(-1);
      }
      break;
    case kKeyRight:
      if (!inSub && menu.keyboardRow >= 0 && opensSubmenu(menu.rows[menu.keyboardRow])) {
        // Opening the submenu is left to the caller, which gets the row as if it had been chosen.
        result.choose = menu.keyboardRow;
      } else {
        nextBarMenu(1);
      }
      break;
    case kKeyEscape:
      // Escape goes back one level at a time: the submenu first, then the whole menu.
      if (subOpen) {
        closeSubmenu();
      } else {
        result.closed = closeMenu(menu);
      }
      break;
    case kKeyReturn:
    case kKeySpace:
      if (current >= 0) result.choose = current;
      break;
    default:
      break;
  }
  return result;
}

// Resets the rows, separators and indexes, but keeps source, platform, keyboardNavigation and the
// two boxes. A menu that is already closed is left as it is.
bool closeMenu(PopupMenu& menu) {
  if (!menu.open) return false;
  menu.open = menu.held = 0;
  menu.keyboardRow = menu.subKeyboardRow = menu.openSubmenu = menu.menuBarIndex = -1;
  menu.rows.clear();
  menu.separators.clear();
  return true;
}

}  // namespace klu
