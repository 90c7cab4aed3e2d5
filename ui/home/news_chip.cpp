/*
 * Measures and draws a one-line notice with an action and a close button. Drawing takes its width
 * from the same function a caller can use to place the notice, so the two agree.
 */
#include "ui/home/news_chip.h"

#include <cmath>

#include "ui/draw/command_buffer.h"
#include "ui/paint/painter.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {

float newsChipWidth(const Painter& p, const char* message, const char* actionLabel) {
  const float icon = uiMetrics(p.touch)[2], row = p.touch ? 44.f : 28.f;
  const FontSpec font = makeFont(fontSize(uiFont(4, p.touch)), 0);
  const float text = p.measureString(font, message ? message : "").width;
  const float button = p.buttonWidth(1, actionLabel ? actionLabel : "", false, true);
  // Rounded up so no fraction of a pixel is lost: without touch the fixed parts come to 82, to
  // which the icon, text and button add.
  return std::ceil(icon + 14 + 12 + text + 12 + button + 12 + row + 4);
}

void drawNewsChip(Painter& p, float x, float y, const char* message, const char* actionLabel,
                  const ElementState& actionState, const ElementState& closeState, Rect* action, Rect* close) {
  const float w = newsChipWidth(p, message, actionLabel), h = topBarHeight(p.touch);
  p.shadow(x, y, x + w, y + h, 12);
  p.banner(x, y, x + w, 0, message ? message : "", actionLabel, actionState, closeState, action, close);
}

}  // namespace klu::home
