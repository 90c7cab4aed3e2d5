/*
 * Measures and places text and draws the shadow, focus ring and selected fill that the controls
 * have in common. Sizes come from the text-measure hook, colours from the theme, and the results
 * go into the draw list as commands in call order, so whatever should lie underneath must be drawn
 * first. Strings pass through stringFitted to textFitted, which decides whether they need cutting.
 */
#include "ui/paint/painter.h"

#include <cmath>
#include <cstring>

#include "ui/theme/theme_colours.h"

namespace klu {

TextMetrics Painter::measureText(FontSpec font, const char* text, uint32_t length) const {
  // The qualifier is needed: the plain name would find this member, which hides the free function.
  return klu::measureText(measure, font, text, length);
}

TextMetrics Painter::measureString(FontSpec font, const char* text) const {
  return klu::measureString(measure, font, text);
}

float Painter::centredBaseline(FontSpec font, float top, float bottom) const {
  // Without a measure hook, 6 stands in for ascent minus descent: a box from 0 to 28 gets baseline
  // 17.
  if (!measure.measure) return std::round((top + bottom + 6) / 2);
  TextMetrics m = measureString(font, "Ag");
  return std::round((top + bottom + m.ascent - m.descent) / 2);
}

void Painter::text(float x, float y, FontSpec font, uint8_t flags, const char* text, uint32_t colour) {
  if (!text || !*text) return;
  list->text(x, y, font, flags, text, colour);
}

void Painter::textFitted(float x, float y, FontSpec font, const char* text, uint32_t length, float right,
                         uint32_t colour) {
  if (!text) length = 0;
  bool cut = length > 0 && measureText(font, text, length).width > right - x;
  // The whole text goes into the command even when it is too wide; the flag and the right edge set
  // below mark where it is cut.
  DrawCommand* d = list->textN(x, y, fontStyle(font), fontSize(font), cut ? kDrawCutAtClip : 0, text, length, colour);
  if (cut) d->x1 = right;
}

void Painter::stringFitted(float x, float y, FontSpec font, const char* text, float right, uint32_t colour) {
  if (!text) text = "";
  textFitted(x, y, font, text, static_cast<uint32_t>(std::strlen(text)), right, colour);
}

// Stacks four rectangles from widest and faintest to narrowest and strongest, so the overlap
// darkens towards the box. In a light theme they grow by 8, 5.5, 3 and 0.5. Call it before drawing
// the box itself.
void Painter::shadow(float x0, float y0, float x1, float y1, float radius) {
  bool dark = isDarkColour(theme);
  float spread = dark ? 12 : 10, drop = dark ? 8 : 6;
  struct Step {
    float grow, down, alpha;
  };
  const Step steps[] = {{spread - 2, 0.4f, 0.1f},
                        {0.75f * spread - 2, 0.55f, 0.14f},
                        {0.5f * spread - 2, 0.7f, 0.2f},
                        {0.25f * spread - 2, 0.85f, 0.3f}};
  uint32_t base = theme[kShadow];
  for (const Step& s : steps) {
    uint32_t a = static_cast<uint32_t>((base & 0xFF) * s.alpha + 0.5f);
    if (a > 255) a = 255;
    float dy = s.down * drop;
    list->rect(x0 - s.grow, y0 - s.grow + dy, x1 + s.grow, y1 + s.grow + dy, radius + s.grow,
               (base & 0xFFFFFF00u) | a);
  }
}

// Two outlines, 3 and 4 outside the box, so the ring needs 4 of free room all round. The radii
// grow by the same amounts to keep the corners concentric.
void Painter::focusRing(float x0, float y0, float x1, float y1, float radius) {
  list->rectMarked(x0 - 4, y0 - 4, x1 + 4, y1 + 4, radius + 4, theme[kAccent]);
  list->rectMarked(x0 - 3, y0 - 3, x1 + 3, y1 + 3, radius + 3, theme[kAccent]);
}

void Painter::controlFill(float x0, float y0, float x1, float y1, float radius, bool bordered,
                          const ElementState& state) {
  list->rect(x0, y0, x1, y1, radius, dimIfDisabled(theme[kAccentTint], state));
  if (bordered || isHighContrast(theme)) {
    list->rectMarked(x0, y0, x1, y1, radius, dimIfDisabled(theme[kAccentOutline], state));
  }
}

uint32_t dimIfDisabled(uint32_t colour, const ElementState& state) {
  if (!state.disabled) return colour;
  // Alpha is the low byte and is rounded: 128 becomes 51. Dim a colour once only, as a second pass
  // would take 40 % of the 40 %.
  uint32_t a = static_cast<uint32_t>((colour & 0xFF) * 0.4 + 0.5);
  return (colour & 0xFFFFFF00u) | (a > 255 ? 255 : a);
}

}  // namespace klu
