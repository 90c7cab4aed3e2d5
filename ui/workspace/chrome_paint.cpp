/*
 * Builds the chrome's small shared shapes from rectangles, symbols and the focus ring, and keeps
 * no state between calls. Order decides what lies on top: the fill goes down first, the symbol
 * over it and the ring last.
 */
#include "ui/workspace/chrome_paint.h"

#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"

namespace klu {

void symbolButton(Painter& p, const Rect& r, uint8_t symbol, uint32_t colour, float size, float radius,
                  const ElementState& s) {
  if (!s.disabled && (s.hovered || s.pressed))
    p.list->rect(r.left, r.top, r.right, r.bottom, radius, p.theme[s.pressed ? kFillPressed : kFill]);
  drawSymbol(p.list, symbol, (r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f, size, dimIfDisabled(colour, s));
  if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, radius);
}

void toLiveButton(Painter& p, const Rect& r, uint32_t colour, float size, float radius, const ElementState& s) {
  symbolButton(p, r, 0, colour, size, radius, s);
  // The bar's width is rounded to whole points and drawn at least 2 wide: a size of 10 gives 1.4,
  // rounded to 1, and so 2.
  const float cx = (r.left + r.right) * 0.5f, cy = (r.top + r.bottom) * 0.5f, bar = std::round(size * 0.14f);
  const uint32_t ink = dimIfDisabled(colour, s);
  drawSymbol(p.list, 29, cx - size * 0.16f, cy, size * 0.8f, ink);
  p.list->rect(cx + size * 0.2f, cy - size * 0.3f, cx + size * 0.2f + std::max(bar, 2.f), cy + size * 0.3f, 0, ink);
}

void outlinedRect(CommandBuffer* list, float x0, float y0, float x1, float y1, float radius, uint32_t fill,
                  uint32_t outline) {
  // The fill goes first, as the outline runs over the same bounds.
  list->rect(x0, y0, x1, y1, radius, fill);
  list->rectMarked(x0, y0, x1, y1, radius, outline);
}

void separatorAt(Painter& p, float x, float cy) { p.list->rect(x, cy - 8, x + 1, cy + 8, 0, p.theme[kSeparator]); }

}  // namespace klu
