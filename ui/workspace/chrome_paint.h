// Drawing pieces the chrome's toolbar, pane headers and tray share.
#pragma once

#include <cmath>
#include <cstdint>

#include "ui/paint/painter.h"

namespace klu {

// A square button of one symbol: a rounded fill while hovered or pressed, the
// symbol centred (dimmed when disabled) and the focus ring when focused.
void symbolButton(Painter& painter, const Rect& r, uint8_t symbol, uint32_t colour, float size, float radius,
                  const ElementState& state);
// Back to Live: the play triangle against a bar ("to the end"), never taken
// for Resume's triangle alone.
void toLiveButton(Painter& painter, const Rect& r, uint32_t colour, float size, float radius,
                  const ElementState& state);
// A filled rounded rectangle with a 1-point outline.
void outlinedRect(CommandBuffer* list, float x0, float y0, float x1, float y1, float radius, uint32_t fill,
                  uint32_t outline);
// A 1-point vertical separator at x across the centre line.
void separatorAt(Painter& painter, float x, float centreY);
// Stores a rectangle's four edges (x0, y0, x1, y1) in r.
inline void setRect(float* r, float x0, float y0, float x1, float y1) {
  r[0] = x0;
  r[1] = y0;
  r[2] = x1;
  r[3] = y1;
}
// The text's width in the font, rounded up to a whole point.
inline float textWidth(const Painter& p, FontSpec font, const char* text) {
  return std::ceil(p.measureString(font, text).width);
}
// The colour with its alpha byte replaced.
inline uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xffffff00u) | (alpha & 0xffu); }

}  // namespace klu
