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

void outlinedRect(CommandBuffer* list, float x0, float y0, float x1, float y1, float radius, uint32_t fill,
                  uint32_t outline) {
  list->rect(x0, y0, x1, y1, radius, fill);
  list->rectMarked(x0, y0, x1, y1, radius, outline);
}

void separatorAt(Painter& p, float x, float cy) { p.list->rect(x, cy - 8, x + 1, cy + 8, 0, p.theme[kSeparator]); }

}  // namespace klu
