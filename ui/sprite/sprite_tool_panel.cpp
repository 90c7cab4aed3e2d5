// The Tools panel: a column of tool buttons beside the canvas, or a grid of
// large labelled buttons in the compact layout's tray.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/fnv1a.h"
#include "ui/icons/editor_icons.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sprite {

namespace {

// Command 10 marks the element as a tool button and its tag holds the tool; drawToolPanel relies
// on both. The id uses the untranslated name, so it is the same in every language, while the label
// is translated.
void addToolButton(SpriteView& v, int section, uint8_t t, const Rect& r) {
  char id[48], label[96];
  std::snprintf(id, sizeof id, "sprite.tool.%s", toolName(t));
  std::snprintf(label, sizeof label, "%s (%c)", spriteText(toolName(t)), toolKey(t));
  v.addElement(section, 9, id, label, r, 21, 10, t, t == v.tool ? uint32_t(kElementSelected | kElementChecked) : 0u);
}

}  // namespace

void SpriteView::layoutToolPanel(float x0, float y0) {
  const float d = toolPanelPadding(touch), e = toolButtonGap(touch), h = uiMetrics(touch)[6];
  const float g = 2 * (5 + e), L = bottomPanel.top - 4;
  // The height needed includes both group gaps, held in g. The groups have 3, 3 and 5 tools, so
  // one column takes 11 rows, two take 2 + 2 + 3 = 7 and three take 1 + 1 + 2 = 4. Four columns
  // are the fallback when even 4 rows don't fit.
  auto fits = [&](int rows) { return L >= rows * (e + h) + 2 * d + y0 - e + g; };
  const int columns = fits(11) ? 1 : fits(7) ? 2 : fits(4) ? 3 : 4;
  const float right = x0 + 2 * d + columns * h + (columns - 1) * e;
  // Added before the buttons because they need its index as their parent. Its height is zero here
  // and is set once the last row is known.
  const int section = addElement(-1, kRoleGroup, "sprite.tools", spriteText("Tools"), {x0, y0, right, y0}, 0, 0, 0, 0,
                                 false);
  float y = y0 + d;
  int column = 0;
  for (int i = 0; i < kToolCount; ++i) {
    // Positions 3 and 6 of kToolPanelOrder start new groups. A partly filled row is closed first;
    // a full one has already advanced y.
    if (i == 3 || i == 6) {
      if (column > 0) y += h + e;
      y += 5 + e;
      column = 0;
    }
    // Tools that would pass the lower limit get no element, so they are not drawn either.
    if (y + h > L) break;
    const float x = x0 + d + column * (h + e);
    addToolButton(*this, section, kToolPanelOrder[i], {x, y, x + h, y + h});
    if (++column == columns) {
      y += h + e;
      column = 0;
    }
  }
  if (column > 0) y += h + e;
  // y already includes the gap after the last row, which the padding replaces.
  const float bottom = y + d - e;
  toolPanel = {x0, y0, right, bottom};
  elements[section].rect.bottom = bottom;
}

void SpriteView::layoutToolGrid(const Rect& r) {
  const float w = r.width() - 24;
  // A column is 72 wide plus a gap of 8. For a panel width of 390, w is 366, 374 / 80 gives 4
  // columns, and each cell is (366 - 24) / 4 rounded down to 85. The lower limit of 3 can make
  // cells narrower than 72.
  const int columns = std::clamp(int(std::floor((w + 8) / 80)), 3, 11);
  const float cell = std::min(112.0f, std::floor((w - (columns - 1) * 8) / columns));
  const int section = addElement(-1, kRoleGroup, "sprite.tools", spriteText("Tools"), r, 0, 0, 0, 0, false);
  for (int i = 0; i < kToolCount; ++i) {
    const int row = i / columns, column = i % columns;
    const float top = r.top + 12 + row * 72, left = r.left + 12 + column * (cell + 8);
    if (top + 64 > r.bottom - 4) break;
    addToolButton(*this, section, kToolPanelOrder[i], {left, top, left + cell, top + 64});
  }
  toolPanel = r;
  toolGrid = true;
}

void SpriteView::drawToolPanel() {
  if (toolPanel.left >= toolPanel.right || toolPanel.top >= toolPanel.bottom) return;
  const uint64_t key = hashValue(stateKey(21), lastLayoutKey);
  bool fresh = false;
  CommandBuffer* list = layer(21, key, 0, &toolPanel, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  const float iconSize = uiMetrics(touch)[7], gap = toolButtonGap(touch);
  auto iconColour = [&](const ElementState& s) { return dimIfDisabled(theme[s.selected ? kAccentInk : kText], s); };
  if (!toolGrid) {
    p.panelFrame(toolPanel.left, toolPanel.top, toolPanel.right, toolPanel.bottom);
    const Element* previous = nullptr;
    for (const Element& e : elements) {
      if (e.command != 10) continue;
      const Rect& b = e.rect;
      // Rows of one group are gap apart, while a group break leaves 5 + 2 * gap, so only a break
      // exceeds this limit and gets a divider.
      if (previous && b.top > previous->rect.bottom + gap + 1) {
        p.divider((toolPanel.left + toolPanel.right) / 2, (previous->rect.bottom + b.top) / 2, true);
      }
      const ElementState s = elementState(e);
      const bool wand = e.tag == kToolMagicWand;
      p.toolButton(b.left, b.top, b.right, b.bottom, wand ? 0 : kToolIcons[e.tag], s);
      if (wand) drawEditorIcon(list, 10, (b.left + b.right) / 2, (b.top + b.bottom) / 2, iconSize, iconColour(s));
      previous = &e;
    }
    return;
  }
  const FontSpec font = uiFont(5, touch);
  for (const Element& e : elements) {
    if (e.command != 10) continue;
    const Rect& b = e.rect;
    const ElementState s = elementState(e);
    p.toolButton(b.left, b.top, b.right, b.bottom, 0, s);
    const char* name = spriteText(toolName(uint8_t(e.tag)));
    // A label too wide for one line moves the icon up from 24 to 18 to leave room for the wrapped
    // text.
    const bool wraps = p.measureString(font, name).width > b.width() - 8;
    const float cx = (b.left + b.right) / 2, cy = b.top + (wraps ? 18 : 24);
    if (e.tag == kToolMagicWand) {
      drawEditorIcon(list, 10, cx, cy, iconSize, iconColour(s));
    } else {
      drawIcon(list, kToolIcons[e.tag], cx, cy, iconSize, iconColour(s));
    }
    const uint32_t textColour = theme[s.selected ? kAccentInk : kTextSecondary];
    p.wrappedText(font, cx, b.bottom - 8, b.width() - 8, name, textColour);
  }
}

}  // namespace klu::sprite
