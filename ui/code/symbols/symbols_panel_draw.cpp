// The Jump to Symbol panel over the code view: a dimmed view, a panel with
// the query field and the ranked symbols of this script, the project's other
// scripts and the engine's API; its geometry, elements and drawing.
#include <algorithm>
#include <cstdio>

#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// The header is the field plus 8 above it and 9 below, as in 8 + 30 + 9 = 47 and 8 + 44 + 9 = 61.
// The row code starts at the field's bottom plus 9, so a change to one number needs the others
// changed too.
struct PaletteMetrics {
  float row, field, header;
};

PaletteMetrics paletteMetrics(bool touch) { return touch ? PaletteMetrics{44, 44, 61} : PaletteMetrics{28, 30, 47}; }

std::string groupOf(const Symbol& s, const std::string& module) {
  // The API comes first because its symbols carry no module name to compare.
  if (s.api) return codeText("Kelto API");
  if (s.module == module) return codeText("this file");
  return s.module + ".py";
}

struct Badge {
  char letter;
  TokenKind colour;
};

Badge symbolBadge(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Component: return {'c', TokenKind::Type};
    case SymbolKind::Variable: return {'v', TokenKind::Name};
    case SymbolKind::Module: return {'m', TokenKind::Builtin};
    case SymbolKind::Class: return {'T', TokenKind::Type};
    default: return {'f', TokenKind::Function};
  }
}

}  // namespace

// The rows the panel shows: as many as fit, no more than there are matches.
int CodeView::symbolRowsShown() const {
  return int(std::min(symbolsVisibleRows(), symbolsPanel.matches.size()));
}

// Without touch, a view 1000 wide gives a panel of 420 at x = 290, and one 300 wide gives 284 at x
// = 8. The width never falls below 120. Three rows make it 47 + 84 + 8 = 139 high. A closed panel
// yields an empty rectangle, which symbolQueryRect passes on.
Rect CodeView::symbolPanelRect() const {
  if (!symbolsPanel.open) return Rect{};
  const PaletteMetrics m = paletteMetrics(touch);
  const float w = std::max(120.0f, std::min(width - 16, touch ? 460.0f : 420.0f));
  const float x = std::max((width - w) / 2, 0.0f);
  const float y = std::max(std::min(0.1f * height, 60.0f), 8.0f);
  // At least one row is reserved even without matches, for the message that is drawn there.
  const float h = m.header + m.row * float(std::max(1, symbolRowsShown())) + 8;
  return Rect{x, y, x + w, y + h};
}

Rect CodeView::symbolQueryRect() const {
  const Rect p = symbolPanelRect();
  if (p.width() <= 0) return Rect{};
  return Rect{p.left + 8, p.top + 8, p.right - 8, p.top + 8 + paletteMetrics(touch).field};
}

// Adds the elements that can be pressed or focused, from the same rectangles drawSymbolsPanel
// paints with; if the two drift apart, presses land on the wrong row. Rows carry command 15 and
// the index of their match as the tag, which is also how drawing finds their hover state.
void CodeView::layoutSymbolsPanel() {
  const PaletteMetrics m = paletteMetrics(touch);
  auto add = [&](int parent, int kind, const char* id, const char* label, Rect r, int command, int tag, int actions) {
    int e = elements.add(parent, kind, id, label, r.left, r.top, r.right, r.bottom, actions);
    elements[e].command = command;
    elements[e].tag = tag;
    elements[e].group = kGroupSymbols;
    elements[e].scrolls = 0;
    return e;
  };
  // Covers the entire view, so that the area around the panel has a press target too.
  add(-1, kRoleButton, "code.symbols.dismiss", codeText("Close Jump to Symbol"), Rect{0, 0, width, height}, 13, 0,
      kActionPress);
  const Rect panel = symbolPanelRect();
  int pane = add(-1, kRoleGroup, "code.symbols", codeText("Jump to Symbol"), panel, 14, 0, 0);
  elements[pane].flags |= kElementModal;
  const Rect q = symbolQueryRect();
  int field = add(pane, kRoleTextField, "code.symbols.query", codeText("Jump to Symbol"), q, 14, 0, kActionFocus);
  // The element's text includes the unfinished composition, as the painted field does.
  elements.setText(field, (symbolsPanel.query + symbolsPanel.composition).c_str());
  const int rows = symbolRowsShown();
  const float top = q.bottom + 9;
  int list = add(pane, 12, "code.symbols.list", codeText("Symbols"),
                 Rect{panel.left + 4, top, panel.right - 4, top + m.row * float(rows)}, 14, 0, 0);
  // The row count ignores scrolling, so the second test is needed: with 12 matches, a first row of
  // 8 and a view grown to 10 rows, the loop must stop after match 11.
  for (int i = 0; i < rows && symbolsPanel.firstVisible + size_t(i) < symbolsPanel.matches.size(); ++i) {
    const size_t index = symbolsPanel.firstVisible + size_t(i);
    const Symbol& s = symbolsPanel.candidates[symbolsPanel.matches[index].index];
    char id[40], label[512];
    // The id names the place on screen and stays put while the list scrolls; the tag is what
    // changes.
    std::snprintf(id, sizeof id, "code.symbols.%zu", size_t(i));
    std::snprintf(label, sizeof label, "%s, %s", s.qualifiedName().c_str(), groupOf(s, moduleName).c_str());
    const float y = top + m.row * float(i);
    int e = add(list, 13, id, label, Rect{panel.left + 4, y, panel.right - 4, y + m.row}, 15, int(index), kActionPress);
    if (index == symbolsPanel.selected) elements[e].flags |= kElementSelected;
  }
}

// Paints from back to front: the dimmed view, the shadow and panel, the field, the rows, and last
// the scroll thumb or the message for an empty list. Later shapes cover earlier ones, so the order
// counts.
void CodeView::drawSymbolsPanel(CommandBuffer* list) {
  const CodeTheme& code = codeTheme();
  const PaletteMetrics m = paletteMetrics(touch);
  Painter paint(list, this->theme, measure, touch);
  list->rect(0, 0, width, height, 0, 0x0000004D);
  const Rect p = symbolPanelRect();
  paint.shadow(p.left, p.top, p.right, p.bottom, 12);
  list->rect(p.left, p.top, p.right, p.bottom, 12, this->theme[kOverlay]);
  list->rectMarked(p.left, p.top, p.right, p.bottom, 12, this->theme[kHairline]);
  const Rect q = symbolQueryRect();
  const bool empty = symbolsPanel.query.empty() && symbolsPanel.composition.empty();
  ElementState fieldState{};
  fieldState.focused = focused;
  // The field is painted without text; query and composition follow by hand so that the
  // composition can be underlined and the caret placed after it.
  paint.textField(q.left, q.top, q.right, "", empty ? codeText("Jump to symbol\xE2\x80\xA6") : nullptr, nullptr,
                  fieldState);
  const FontSpec role3 = uiFont(3, touch);
  const float baseline = paint.centredBaseline(role3, q.top, q.bottom);
  paint.text(q.left + 10, baseline, role3, 0, symbolsPanel.query.c_str(), this->theme[kText]);
  float x = q.left + 10 + measureSpan(role3, symbolsPanel.query);
  if (!symbolsPanel.composition.empty()) {
    paint.text(x, baseline, role3, 0, symbolsPanel.composition.c_str(), this->theme[kText]);
    const float w = measureSpan(role3, symbolsPanel.composition);
    list->rect(x, baseline + 2, x + w, baseline + 3, 0, this->theme[kAccent]);
    x += w;
  }
  // x has moved past both texts. The caret needs no position of its own, since the query is edited
  // only at its end.
  if (focused) list->rect(x, q.top + 6, x + 1.5f, q.bottom - 6, 0, this->theme[kAccent]);
  // The shortcut hint shares the field with the query, so it goes as soon as something is typed.
  if (empty) {
    const int row = commandIndex("edit.jump-to-symbol");
    // The cast turns a negative platform into a huge number, so one comparison catches both ends
    // and falls back to index 1.
    const unsigned shell = unsigned(platform) < kPlatformCount ? unsigned(platform) : 1;
    Growable<char> shortcut;
    shortcut.allocator = allocator;
    if (row >= 0) formatShortcut(commandAt(unsigned(row)).platforms[shell].shortcut, shell, true, &shortcut);
    if (shortcut.count > 1)
      paint.text(q.right - 10, baseline, uiFont(5, touch), kDrawAlignRight, shortcut.data, this->theme[kTextTertiary]);
  }
  list->rect(p.left, q.bottom + 8, p.right, q.bottom + 9, 0, this->theme[kSeparator]);
  const float top = q.bottom + 9;
  const int rows = symbolRowsShown();
  const FontSpec role5 = uiFont(5, touch);
  for (int i = 0; i < rows && symbolsPanel.firstVisible + size_t(i) < symbolsPanel.matches.size(); ++i) {
    const size_t index = symbolsPanel.firstVisible + size_t(i);
    const Symbol& s = symbolsPanel.candidates[symbolsPanel.matches[index].index];
    const float y = top + m.row * float(i);
    const bool selected = index == symbolsPanel.selected;
    bool hot = false;
    // Hover and press belong to the element laid out for this match. A match without an element is
    // drawn as not hovered.
    for (const Element& e : elements)
      if (e.command == 15 && e.tag == int(index)) {
        const ElementState st = elementState(e);
        hot = st.hovered || st.pressed;
      }
    // Keeps track of the colour under a selected row's badge, because the tint painted there is
    // blended over the panel.
    uint32_t rowGround = this->theme[kOverlay];
    if (selected) {
      list->rect(p.left + 4, y, p.right - 4, y + m.row, 6, this->theme[kAccentTint]);
      rowGround = blendOver(this->theme[kAccentTint], rowGround);
    } else if (hot) {
      list->rect(p.left + 4, y, p.right - 4, y + m.row, 6, this->theme[kFill]);
    }
    // Centres the 18 high badge: 5 from the top of a 28 row, 13 from that of a 44 row.
    const float by = y + (m.row - 18) / 2;
    list->rect(p.left + 12, by, p.left + 30, by + 18, 4, this->theme[kFill]);
    const Badge badge = symbolBadge(s.kind);
    // The contrast is worked out against the badge's fill laid over the row's ground, so the
    // letter's colour can differ between selected and unselected rows.
    const uint32_t badgeColour =
        ensureContrast(themeColour(code, unsigned(badge.colour)), blendOver(this->theme[kFill], rowGround), 4.5f);
    list->textN(p.left + 21, by + 13.5f, 8, 0, kDrawCentreX, &badge.letter, 1, badgeColour);
    const std::string group = groupOf(s, moduleName);
    const float rowBase = paint.centredBaseline(role3, y, y + m.row);
    // The group is measured before the name is drawn, since the name has to end 12 short of it.
    const float groupX = p.right - 14 - measureSpan(role5, group);
    paint.text(p.right - 14, rowBase, role5, kDrawAlignRight, group.c_str(),
               this->theme[s.api ? kAccentInk : selected ? kText : kTextSecondary]);
    const std::string prefix = s.owner.empty() ? std::string() : s.owner + ".";
    const float clip = groupX - 12;
    float nx = p.left + 38;
    if (!prefix.empty()) {
      paint.textFitted(nx, rowBase, role3, prefix.c_str(), uint32_t(prefix.size()), clip,
                       this->theme[selected ? kText : kTextSecondary]);
      // Moves on by the full width of the prefix even if it was cut. A prefix that reaches the
      // clip therefore leaves no room, and the name is not drawn.
      nx += measureSpan(role3, prefix);
    }
    if (nx < clip)
      paint.textFitted(nx, rowBase, role3, s.name.c_str(), uint32_t(s.name.size()), clip,
                       this->theme[selected ? kAccentInk : kText]);
  }
  // With 50 matches in 10 rows of 28, the track is 276 and the thumb 10 * 276 / 50 = 55.2. At the
  // last first row, 40, the offset is 220.8 and the thumb ends exactly at the track's end. Having
  // more matches than rows also keeps the divisor above zero.
  if (symbolsPanel.matches.size() > size_t(rows) && rows > 0) {
    const float listHeight = m.row * float(rows) - 4;
    const float thumb = std::max(16.0f, float(rows) * listHeight / float(symbolsPanel.matches.size()));
    const float offset = (listHeight - thumb) * float(symbolsPanel.firstVisible) / float(symbolsPanel.matches.size() - size_t(rows));
    list->rect(p.right - 5, top + 2 + offset, p.right - 2, top + 2 + offset + thumb, 1.5f, this->theme[kTextTertiary]);
  }
  if (symbolsPanel.matches.empty())
    paint.text(p.left + 16, paint.centredBaseline(role3, top, top + m.row), role3, 0, codeText("No symbols match"),
               this->theme[kTextSecondary]);
}

}  // namespace klu::code
