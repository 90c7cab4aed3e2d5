// The "Find a View" card: the pane kinds in five groups, filtered by typing,
// driven by pointer or keys, that changes a pane's kind or splits a new pane
// of the chosen kind off to its right.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// Indexed by the group numbers of kPickerGroup. The order is also that of the wide card's columns
// and of the search while typing.
const char* const kGroupHeadings[5] = {"Project", "Write", "Draw", "Sound", "Run and Debug"};
// The picker's group of each pane kind; the Assistant (-1) is never listed.
constexpr int kPickerGroup[kPaneKindCount] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, -1};

// Folds ASCII letters only; the bytes of other UTF-8 characters have to match exactly.
char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool startsWithNoCase(const char* text, const char* prefix) {
  // The end of the text is tested first, so a prefix longer than the text fails instead of reading
  // past its end.
  for (; *prefix; ++text, ++prefix)
    if (!*text || fold(*text) != fold(*prefix)) return false;
  return true;
}

bool containsNoCase(const char* text, const char* part) {
  if (!*part) return true;
  for (; *text; ++text)
    if (startsWithNoCase(text, part)) return true;
  return false;
}

bool wordStartsWith(const char* title, const char* prefix) {
  // A word starts at the title's first character or after a space: in "Sound Bank", "ba" matches
  // and "ank" does not.
  for (const char* t = title; *t; ++t)
    if ((t == title || t[-1] == ' ') && startsWithNoCase(t, prefix)) return true;
  return false;
}

// The range test has to stay first, since it guards the index into kPickerGroup.
bool listed(unsigned kind) { return kind < kPaneKindCount && kPickerGroup[kind] >= 0 && !paneKindInfo(kind).pickerHidden; }

}  // namespace

// Fills out in ascending kind order and gives the count; 17 slots are enough even if one group
// held all kinds. Layout and arrow keys both use it, so the keys follow the order of the rows.
unsigned Chrome::pickerKinds(int group, int out[17]) const {
  unsigned n = 0;
  for (unsigned k = 0; k < kPaneKindCount; ++k)
    if (listed(k) && kPickerGroup[k] == group) out[n++] = int(k);
  return n;
}

void Chrome::openPicker(uint32_t pane, bool split) {
  closeChromeMenu();
  int i = paneIndex(pane);
  const LayoutPane* lp = layout.findPane(pane);
  if (!lp) return;
  // A fresh state drops the search text of an earlier opening. The highlight begins on the pane's
  // own kind, which for the Assistant is not among the rows.
  picker = PickerState{};
  picker.open = 1;
  picker.splitMode = split;
  picker.pane = pane;
  picker.highlighted = lp->kind;
  layout.focus(pane);
  // Sets just the wished corner, 4 in from the header's left and 4 below it; layoutPicker adds the
  // size and moves the card into the window.
  if (i >= 0) {
    picker.cardRect[0] = panes[uint32_t(i)].headerRect[0] + 4;
    picker.cardRect[1] = panes[uint32_t(i)].headerRect[3] + 4;
  }
  overlay.relayout = overlay.redraw = 1;
  relayout = redraw = 1;
}

void Chrome::closePicker() {
  if (!picker.open) return;
  picker.open = 0;
  overlay.relayout = overlay.redraw = 1;
  relayout = redraw = 1;
}

void Chrome::pickView(unsigned kind, bool split) {
  // Either the caller or the way the picker was opened can ask for a split. Mode and pane are read
  // before the picker closes.
  bool splitting = split || picker.splitMode;
  uint32_t pane = picker.pane;
  closePicker();
  if (kind >= kPaneKindCount) return;
  const LayoutPane* lp = layout.findPane(pane);
  if (!lp) return;
  // Copied now because setKind below may change the very pane that lp points to.
  unsigned previousKind = lp->kind;
  uint32_t target = 0;
  if (!splitting)
    target = layout.setKind(pane, kind) ? pane : 0;
  else
    target = layout.split(pane, 0, kind);
  if (!target) return;
  // A split leaves the old pane as it was, so no kind was replaced and -1 is passed.
  if (kind == kPaneGuide && previousKind != kPaneGuide)
    rememberGuideSwap(int32_t(target), splitting ? -1 : int32_t(previousKind));
  layoutChanged(true);
}

void Chrome::layoutPicker(Painter& p) {
  int record = paneIndex(picker.pane);
  // The pane can be gone while the card is open. Leaving here also ensures that own is not null
  // where its kind is read below.
  if (record < 0 || !layout.findPane(picker.pane)) {
    picker.open = 0;
    return;
  }
  bool t = touch != 0;
  float R = t ? 44.0f : 30.0f, A = width - 16;
  picker.wide = A >= 604;
  int lists[5][17];
  unsigned counts[5], M = 0;
  for (int g = 0; g < 5; ++g) {
    counts[g] = pickerKinds(g, lists[g]);
    M = std::max(M, counts[g]);
  }
  FontSpec headingFont = uiFont(5, t);  // drawn with style 1
  float C, w, h;
  picker.headerHeight = 24;
  if (picker.wide) {
    C = 128;
    float widths[5];
    for (int g = 0; g < 5; ++g) {
      widths[g] = std::ceil(p.measureString(headingFont, chromeText(kGroupHeadings[g])).width);
      C = std::max(C, widths[g] + 12);
    }
    // The 44 is two margins of 10 and four gaps of 6. In a window 620 wide A is 604 and the cap is
    // 560 / 5 = 112, which cuts even the least width of 128 and makes the card exactly 604 wide.
    C = std::min(C, std::floor((A - 20 - 24) / 5));
    TextMetrics line = p.measureString(headingFont, "Ag");
    // The cap can leave a heading wider than its column; then all headings get room for two lines,
    // so the rows stay level across the columns.
    for (int g = 0; g < 5; ++g)
      if (widths[g] + 12 > C) picker.headerHeight = std::max(picker.headerHeight, 2 * (line.ascent + line.descent) + 10);
    w = 5 * C + 20 + 24;
    // Five rows of 30 under a heading of 24, without touch, make 150 + 30 for the field + 18 + 24
    // + 10 + 28 for the hints = 260.
    h = float(M) * R + R + 10 + 8 + picker.headerHeight + 6 + 4 + (t ? 0.0f : 28.0f);
  } else {
    w = std::min(A, 360.0f);
    C = std::floor((w - 20 - 6) * 0.5f);
    h = R + 10 + 8 + 6 + 4;
    // Two kinds share a row and an odd one takes a row of its own: three kinds need 2 rows of 30
    // plus the 24 heading, 84 in all.
    for (int g = 0; g < 5; ++g) h += std::ceil(float(counts[g]) / 2) * R + 24;
  }
  float x = picker.cardRect[0], y = picker.cardRect[1];
  // The left and top limits are applied last and so win: a card taller than the window keeps its
  // search field in view and runs off the bottom.
  if (x + w > width - 8) x = width - 8 - w;
  if (y + h > height - 8) y = height - 8 - h;
  x = std::max(x, 8.0f);
  y = std::max(y, topBarHeight);
  picker.cardRect[0] = x;
  picker.cardRect[1] = y;
  picker.cardRect[2] = w;
  picker.cardRect[3] = h;
  float card[4] = {x, y, x + w, y + h};
  int cardElement = addElement(-1, kLayerPicker, kRoleDialog, 0, 0, "picker",
                               chromeText(picker.splitMode ? "Split Right With" : "Change View"), card, kElementModal, 0);
  float field[4] = {x + 10, y + 10, x + w - 10, y + 10 + R};
  int fieldElement = addElement(cardElement, kLayerPicker, kRoleTextField, 0, 0, "picker.find", chromeText("Find a View"),
                                field, 32, 0);
  elements.setText(fieldElement, picker.search);
  const LayoutPane* own = layout.findPane(picker.pane);
  // One bit per pane kind, for the kinds shown in other panes. Their rows get a value text below,
  // which drawPicker shows as a dot.
  uint32_t elsewhere = 0;
  for (int i = 0; i < layout.paneCount(); ++i) {
    const LayoutPane* other = layout.paneAt(i);
    if (other->id != picker.pane) elsewhere |= 1u << other->kind;
  }
  float y0 = y + 10 + R + 8;
  char id[48];
  for (int g = 0; g < 5; ++g) {
    float hx0 = picker.wide ? x + 10 + float(g) * (C + 6) : x + 10;
    float hx1 = picker.wide ? hx0 + C : x + w - 10;
    float heading[4] = {hx0, y0, hx1, y0 + picker.headerHeight};
    std::snprintf(id, sizeof id, "picker.group.%d", g);
    int group = addElement(cardElement, kLayerPicker, kRoleGroup, 0, g, id, chromeText(kGroupHeadings[g]), heading, 0, 0);
    for (unsigned i = 0; i < counts[g]; ++i) {
      int kind = lists[g][i];
      // The narrow card fills left, right, left: the third kind (i = 2) lands in the left column
      // of the second row.
      float rx = picker.wide ? hx0 : x + 10 + float(i % 2) * (C + 6);
      float ry = y0 + picker.headerHeight + float(picker.wide ? i : i / 2) * R;
      float row[4] = {rx, ry, rx + C, ry + R - 2};
      std::snprintf(id, sizeof id, "picker.%s", paneKindInfo(unsigned(kind)).id);
      int e = addElement(group, kLayerPicker, 13, 32, kind, id, paneTitle(unsigned(kind)), row,
                         own->kind == unsigned(kind) ? int(kElementSelected) : 0, 1);
      if (elsewhere & (1u << kind)) elements.setText(e, chromeText("Open Elsewhere"));
    }
    // Wide columns share one top, while stacked groups have to push the next one down.
    if (!picker.wide) y0 += std::ceil(float(counts[g]) / 2) * R + picker.headerHeight;
  }
}

void Chrome::drawPicker(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  bool t = touch != 0;
  float x = picker.cardRect[0], y = picker.cardRect[1], w = picker.cardRect[2], h = picker.cardRect[3];
  p.shadow(x, y, x + w, y + h, 12);
  outlinedRect(list, x, y, x + w, y + h, 12, theme[kOverlay], theme[kHairline]);
  const LayoutPane* own = layout.findPane(picker.pane);
  float R = t ? 44.0f : 30.0f;
  ElementState fieldState{};
  p.textField(x + 10, y + 10, x + w - 10, picker.search, chromeText("Find a View"), nullptr, fieldState);
  if (!picker.search[0]) {
    Growable<char> keys;
    keys.allocator = allocator;
    int row = commandIndex("pane.change-view");
    if (row >= 0) formatShortcut(commandAt(unsigned(row)).platforms[platform & 3].shortcut, unsigned(platform), true, &keys);
    if (keys.count > 1) {
      FontSpec f = uiFont(5, t);
      float kw = std::ceil(p.measureString(f, keys.data).width);
      p.text(x + w - 20 - kw, p.centredBaseline(f, y + 10, y + 10 + R), f, 0, keys.data, theme[kTextTertiary]);
    }
  }
  float icon = uiMetrics(t)[2];
  for (const Element& e : elements) {
    if (e.group != kLayerPicker) continue;
    const Rect& b = e.rect;
    if (e.kind == kRoleGroup && e.parent >= 0) {
      FontSpec f = uiFont(5, t);
      p.stringFitted(b.left + 6, p.centredBaseline(f, b.top, b.bottom), f, elements.text(e.label), b.right - 6,
                     theme[kTextSecondary]);
      continue;
    }
    // Command 32 marks the view rows; the card and the field also reach this test and were painted
    // above.
    if (e.command != 32) continue;
    ElementState s = elementState(e);
    unsigned kind = unsigned(e.tag);
    const char* title = elements.text(e.label);
    // Rows that do not match are dimmed and not removed, so nothing moves while typing.
    bool matches = !picker.search[0] || containsNoCase(title, picker.search);
    bool selected = own && own->kind == kind;
    bool lit = int(kind) == picker.highlighted;
    uint32_t ink = theme[selected ? kAccentInk : kText];
    uint32_t iconInk = selected ? ink : theme[kTextSecondary];
    if (!matches) {
      // Keeps the upper 24 bits and scales the low byte to 30 percent, so 200 becomes 60.
      auto dim = [](uint32_t c) { return (c & 0xffffff00u) | std::min(255u, unsigned(std::lround((c & 0xffu) * 0.3))); };
      ink = dim(ink);
      iconInk = dim(iconInk);
    }
    if (selected) {
      p.controlFill(b.left, b.top, b.right, b.bottom, 6, true, s);
      drawSymbol(list, 35, b.right - 12, (b.top + b.bottom) / 2, 11, ink);
    } else if (lit || s.hovered || s.pressed) {
      list->rect(b.left, b.top, b.right, b.bottom, 6, theme[s.hovered ? kFillHover : kFill]);
    }
    drawSymbol(list, paneKindInfo(kind).icon, b.left + 8 + icon / 2, (b.top + b.bottom) / 2, icon, iconInk);
    FontSpec f = uiFont(4, t);
    p.text(b.left + 8 + icon + 8, p.centredBaseline(f, b.top, b.bottom), f, 0, title, ink);
    // The current kind's row already has its mark at this end, so the dot is left out there.
    if (!selected && e.valueText) {
      float my = (b.top + b.bottom) / 2;
      list->rect(b.right - 13, my - 3, b.right - 7, my + 3, 3, theme[kTextSecondary]);
    }
    if (lit && (picker.search[0] || s.focused)) p.focusRing(b.left, b.top, b.right, b.bottom, 6);
  }
  if (picker.wide && !t) {
    // The strip of 32 is the 28 that layoutPicker adds without touch plus the 4 at the card's
    // foot.
    list->rect(x + 1, y + h - 32, x + w - 1, y + h - 31, 0, theme[kSeparator]);
    FontSpec f = uiFont(5, t);
    const char* hints = platform == 0 || platform == 2
                            ? "\xe2\x86\xa9 Show here   \xe2\x8c\xa5\xe2\x86\xa9 Split Right with it   "
                              "\xe2\x86\x90\xe2\x86\x91\xe2\x86\x92\xe2\x86\x93 Move   Esc Close"
                            : "Enter Show here   Alt+Enter Split Right with it   Arrows Move   Esc Close";
    p.text(x + 14, p.centredBaseline(f, y + h - 32, y + h), f, 0, chromeText(hints), theme[kTextSecondary]);
  }
}

// Returns true for each key press, even one it does nothing with, so the caller sees it as used
// up; other event types give false.
bool Chrome::pickerKey(const KLUEvent* e) {
  if (e->type != kEventKeyDown) return false;
  size_t len = std::strlen(picker.search);
  // Tries word starts in all groups before accepting a match inside a word, so "s" prefers Sprite
  // to Files, though Files comes first. Empty text matches the first listed title, and without a
  // match the highlight stays.
  auto rehighlight = [&] {
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass)
      for (int g = 0; g < 5 && found < 0; ++g) {
        int list[17];
        unsigned n = pickerKinds(g, list);
        for (unsigned i = 0; i < n && found < 0; ++i) {
          const char* title = paneTitle(unsigned(list[i]));
          if (pass == 0 ? wordStartsWith(title, picker.search) : containsNoCase(title, picker.search)) found = list[i];
        }
      }
    if (found >= 0) picker.highlighted = found;
  };
  bool changed = true;
  switch (e->keyCode) {
    case kKeyCharacter:
    case kKeySpace: {
      // A character with Primary or Control is not text: it closes the picker and goes no further.
      if (e->modifiers & (kModPrimary | kModControl)) {
        closePicker();
        return true;
      }
      int c = e->keyCode == kKeySpace ? ' ' : e->character;
      // Takes printable ASCII up to 31 characters. At len 30 the writes go to 30 and 31, so the
      // buffer needs 32 places.
      if (c >= ' ' && c <= '~' && len < 31) {
        picker.search[len] = char(c);
        picker.search[len + 1] = 0;
        rehighlight();
      }
      break;
    }
    case kKeyBackspace:
      if (len) picker.search[len - 1] = 0;
      rehighlight();
      break;
    case kKeyEscape:
      // Escape first clears the text and closes the card when there is none.
      if (len)
        picker.search[0] = 0;
      else
        closePicker();
      break;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown: {
      if (picker.highlighted < 0) picker.highlighted = 0;
      bool back = e->keyCode == kKeyLeft || e->keyCode == kKeyUp;
      if (!picker.wide) {
        int k = picker.highlighted;
        // All four arrows step in kind order over the unlisted ones: down from Inspector (15)
        // passes 16 and wraps to Files (0). At least one kind must be listed for the loop to end.
        do k = (k + (back ? -1 : 1) + int(kPaneKindCount)) % int(kPaneKindCount);
        while (!listed(unsigned(k)));
        picker.highlighted = k;
        break;
      }
      // A highlight that is not listed, such as the Assistant, moves as if from the first row of
      // the first group.
      int g = kPickerGroup[picker.highlighted] < 0 ? 0 : kPickerGroup[picker.highlighted];
      int list[17];
      unsigned n = pickerKinds(g, list), at = 0;
      for (unsigned i = 0; i < n; ++i)
        if (list[i] == picker.highlighted) at = i;
      if (e->keyCode == kKeyLeft || e->keyCode == kKeyRight) {
        int other[17];
        // Adding 4 modulo 5 is one group back. The row number is kept, or cut to the group's last:
        // with no kind hidden, right from Inspector, the fifth of its group, goes to Find, the
        // second of two. Each group must list a kind for m - 1 to hold.
        unsigned m = pickerKinds((g + (back ? 4 : 1)) % 5, other);
        picker.highlighted = other[at < m ? at : m - 1];
      } else {
        // Adding n - 1 is one step up with wrapping: of 3 rows, up from 0 gives 2.
        picker.highlighted = list[(at + (back ? n - 1 : 1)) % n];
      }
      break;
    }
    case kKeyReturn:
      // pickView asks for its own repaint. A highlight that does not match the text is ignored, so
      // Return cannot choose a dimmed row.
      changed = false;
      if (picker.highlighted >= 0 &&
          (!len || containsNoCase(paneTitle(unsigned(picker.highlighted)), picker.search)))
        pickView(unsigned(picker.highlighted), (e->modifiers & kModAlt) != 0);
      break;
    default:
      changed = false;
      break;
  }
  if (changed) {
    overlay.relayout = overlay.redraw = 1;
    relayout = redraw = 1;
  }
  return true;
}

}  // namespace klu
