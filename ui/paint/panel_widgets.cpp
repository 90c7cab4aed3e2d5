// The workspace's panel widgets drawn on the painter: tool panel frames, tool
// buttons, dividers and colour swatches.
#include "ui/icons/icons.h"
#include "ui/icons/preset_icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

float toolPanelPadding(bool touch) { return touch ? 4 : 3; }

float toolButtonGap(bool touch) { return touch ? 4 : 2; }

void Painter::panelFrame(float x0, float y0, float x1, float y1) {
  float radius = touch ? 12 : 10;
  list->rect(x0, y0, x1, y1, radius, theme[kRaised]);
  list->rectMarked(x0, y0, x1, y1, radius, theme[kHairline]);
}

void Painter::presetIcon(int preset, float cx, float cy, float size, uint32_t colour) {
  // The sign is checked before the cast, which would turn -1 into a huge preset number.
  if (preset >= 0) drawPresetIcon(list, unsigned(preset), cx, cy, size, colour);
}

// Selection wins over hover and press and is still shown, dimmed, on a disabled button, while
// hover, press and focus are not.
void Painter::toolButton(float x0, float y0, float x1, float y1, uint8_t icon, const ElementState& state) {
  if (state.selected) {
    controlFill(x0, y0, x1, y1, 8, true, state);
  } else if (!state.disabled && (state.pressed || state.hovered)) {
    list->rect(x0, y0, x1, y1, 8, theme[state.pressed ? kFillHover : kFill]);
  }
  drawIcon(list, icon, (x0 + x1) / 2, (y0 + y1) / 2, uiMetrics(touch)[7],
           dimIfDisabled(theme[state.selected ? kAccentInk : kText], state));
  if (state.focused && !state.disabled) focusRing(x0, y0, x1, y1, 8);
}

// The point x, y is the middle of the line, which is 1 thick and 18 long, or 28 for touch.
void Painter::divider(float x, float y, bool horizontal) {
  float half = (touch ? 28 : 18) / 2.0f;
  if (horizontal) {
    list->rect(x - half, y - 0.5f, x + half, y + 0.5f, 0, theme[kSeparator]);
  } else {
    list->rect(x - 0.5f, y - half, x + 0.5f, y + half, 0, theme[kSeparator]);
  }
}

void Painter::controlBox(float x, float y, float size, uint32_t colour, const ElementState& state) {
  // A size of 0 or less asks for the standard swatch size.
  if (size <= 0) size = uiMetrics(touch)[8];
  list->rect(x, y, x + size, y + size, 4, colour);
  // A faint white edge, alpha 31 of 255, helps a dark swatch stand out from a dark ground.
  list->rectMarked(x, y, x + size, y + size, 4, 0xFFFFFF1Fu);
  if (state.selected) {
    // Selection outranks hover: two outlines at 3 and 4 outside against a single one at 3.
    list->rectMarked(x - 4, y - 4, x + size + 4, y + size + 4, 8, theme[kText]);
    list->rectMarked(x - 3, y - 3, x + size + 3, y + size + 3, 7, theme[kText]);
  } else if (state.hovered && !state.disabled) {
    list->rectMarked(x - 3, y - 3, x + size + 3, y + size + 3, 7, theme[kTextTertiary]);
  }
  // The focus ring uses the same offsets and radii as the selection outlines, so on a selected
  // swatch it is drawn right over them.
  if (state.focused) focusRing(x, y, x + size, y + size, 4);
}

}  // namespace klu
