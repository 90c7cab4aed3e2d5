// The push button in its five styles: sizes, wrapped heights and drawing.
#include <cmath>
#include <string>
#include <vector>

#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

struct ButtonStyle {
  int rest, hover, pressed;  // theme roles; -1 none
  int label;
};

// Indexed by the style number, so the order is fixed. Style 2 has no fill at rest, style 3 is the
// danger button, and style 4 shows only an icon.
constexpr ButtonStyle kStyles[] = {
    {kAccent, kAccentHover, kAccentPressed, kOnAccent},
    {kFill, kFillHover, kFillPressed, kText},
    {-1, kFill, kFillHover, kAccent},
    {kDangerTint, kDangerTintHover, kDangerTintPressed, kDanger},
    {-1, kFill, kFillHover, kText},
};
// Used for style numbers outside the table: no fill in any state, just the label.
constexpr ButtonStyle kUnstyled = {-1, -1, -1, kText};

// Must equal iconSize plus iconGap (14 + 8 with touch, 12 + 6 without), since buttonWidth reserves
// the sum and button draws with the parts.
float iconGroup(bool touch) { return touch ? 22 : 18; }
float iconSize(bool touch) { return touch ? 14 : 12; }
float iconGap(bool touch) { return touch ? 8 : 6; }
float verticalPadding(bool touch) { return touch ? 16 : 12; }
float baseHeight(bool touch, bool compact) { return uiMetrics(touch)[compact ? 1 : 0]; }

}  // namespace

// Padding on one side only. tipCard also uses it to line a label up with the card's margin.
float buttonPadding(int style, bool touch, bool compact) {
  if (style == 4) return 0;
  if (style == 2) return compact ? 8.0f : (touch ? 12.0f : 8.0f);
  return compact ? (touch ? 14.0f : 12.0f) : (touch ? 18.0f : 12.0f);
}

float Painter::buttonWidth(int style, const char* label, bool hasIcon, bool compact) const {
  // An icon button is as wide as it is high, and its label does not count.
  if (style == 4) return baseHeight(touch, compact);
  float w = measureString(uiStrongFont(touch), label).width;
  if (hasIcon) w += iconGroup(touch);
  // Rounded up so the label never gets less than its measured width. Without touch, style 0 with
  // an icon and a label 40.3 wide gives 40.3 + 18 + 24 = 82.3, so 83.
  return std::ceil(w + 2 * buttonPadding(style, touch, compact));
}

float Painter::wrappedButtonHeight(int style, const char* label, float width, unsigned maxLines, bool compact) const {
  float base = baseHeight(touch, compact);
  FontSpec font = uiStrongFont(touch);
  float room = width - 2 * buttonPadding(style, touch, compact);
  if (style == 4 || !label || !*label || maxLines < 2 || measureString(font, label).width <= room) return base;
  std::vector<std::string> lines = wrapAndFit(*this, font, label, room, maxLines);
  TextMetrics ag = measureString(font, "Ag");
  float h = measure.measure ? std::ceil(ag.ascent + ag.descent) : 10;
  // Lines are 2 points apart with no gap after the last. Two lines of height 14 without touch need
  // 16 * 2 - 2 + 12 = 42.
  float height = (h + 2) * static_cast<float>(lines.size()) - 2 + verticalPadding(touch);
  return height > base ? height : base;
}

void Painter::button(float x0, float y0, float x1, float y1, int style, const char* label, uint8_t icon,
                     const ElementState& state, bool compact) {
  const ButtonStyle& s = style >= 0 && style <= 4 ? kStyles[style] : kUnstyled;
  bool live = !state.disabled;
  // Pressed wins over hovered, and a disabled button keeps its resting fill whatever the pointer
  // does.
  int fillRole = live && state.pressed ? s.pressed : live && state.hovered ? s.hover : s.rest;
  uint32_t fill = fillRole >= 0 ? theme[fillRole] : 0;
  uint32_t ink = theme[s.label];
  if (style == 3) {
    // Readable over the tint on whatever background the button sits.
    for (unsigned ground : {kGround, kSurface, kRaised, kOverlay}) {
      // The tint is blended over each ground before the ink is compared with it, and the ink
      // adjusted for one ground goes on to the next.
      ink = ensureContrast(ink, blendOver(fill, theme[ground]), 4.5f);
    }
  }
  // Selection replaces the hover and pressed fills. Style 0 is left out and keeps its accent fill.
  if (state.selected && style != 0) {
    list->rect(x0, y0, x1, y1, 8, dimIfDisabled(theme[kAccentTint], state));
    list->rectMarked(x0, y0, x1, y1, 8, dimIfDisabled(theme[kAccentOutline], state));
    ink = theme[kAccentInk];
  } else {
    if (fillRole >= 0) list->rect(x0, y0, x1, y1, 8, dimIfDisabled(fill, state));
    bool hovered = live && state.hovered;
    if (isHighContrast(theme) && (hovered || style == 1 || style == 3)) {
      list->rectMarked(x0, y0, x1, y1, 8, dimIfDisabled(hovered ? theme[kAccent] : ink, state));
    }
  }
  // Dimmed only now, because the outline above dims its own copy and would otherwise be dimmed
  // twice.
  ink = dimIfDisabled(ink, state);
  FontSpec font = uiStrongFont(touch);
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (style == 4) {
    drawIcon(list, icon, cx, cy, uiMetrics(touch)[2], ink);
  } else if (icon) {
    float labelWidth = measureString(font, label).width;
    // Icon, gap and label are centred as one group, and its left edge is rounded to a whole point.
    float left = std::round(cx - (iconGroup(touch) + labelWidth) / 2);
    drawIcon(list, icon, left + iconSize(touch) / 2, cy, iconSize(touch), ink);
    text(left + iconSize(touch) + iconGap(touch), centredBaseline(font, y0, y1), font, 0, label, ink);
  } else if (label && *label) {
    float padding = buttonPadding(style, touch, compact);
    TextMetrics ag = measureString(font, "Ag");
    float h = measure.measure ? std::ceil(ag.ascent + ag.descent) : 10;
    // Turns the sum in wrappedButtonHeight round to find how many lines the given height holds:
    // (42 - 12 + 2) / 16 = 2.
    float fits = std::floor((y1 - y0 - verticalPadding(touch) + 2) / (h + 2));
    float room = x1 - x0 - 2 * padding;
    std::vector<std::string> lines;
    // A button with room for one line, or a label that fits, leaves lines empty and takes the
    // single-line path below.
    if (fits > 1 && measureString(font, label).width > room) {
      lines = wrapAndFit(*this, font, label, room, static_cast<unsigned>(fits));
    }
    if (lines.size() >= 2) {
      float block = static_cast<float>(lines.size()) * (h + 2) - 2;
      float top = std::round(cy - block / 2);
      for (const std::string& line : lines) {
        text(cx, centredBaseline(font, top, top + h), font, kDrawCentreX, line.c_str(), ink);
        top += h + 2;
      }
    } else {
      text(cx, centredBaseline(font, y0, y1), font, kDrawCentreX, label, ink);
    }
  }
  if (state.focused && live) focusRing(x0, y0, x1, y1, 8);
}

}  // namespace klu
