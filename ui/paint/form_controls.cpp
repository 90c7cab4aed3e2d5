// Form controls besides push buttons: segmented control, icon row, section
// label, text field, toggle, check box, drop-down, slider and waveform.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

constexpr uint8_t kIconDone = 18, kIconShowMenu = 31;

// Picks the desktop or touch measure, so each call below reads desktop value first, touch value
// second.
float byTouch(bool touch, float desktop, float onTouch) { return touch ? onTouch : desktop; }

// The role of a control's fill by its state: pressed, hovered, else rest.
unsigned byState(const ElementState& s, unsigned pressed, unsigned hovered, unsigned rest) {
  // Pressed is tested first because a pressed control is usually hovered as well. Disabled is not
  // looked at here: callers dim the chosen colour or skip the call.
  return s.pressed ? pressed : s.hovered ? hovered : rest;
}

}  // namespace

// Size of the whole track. The knob follows from it in toggle, so changing the height also changes
// the knob's diameter and travel.
ToggleSize toggleSize(bool touch) { return touch ? ToggleSize{51, 31} : ToggleSize{32, 18}; }

float checkboxSize(bool touch) { return touch ? 22 : 16; }

// Lays out the segments from x, y and writes one box per segment to out, which needs room for
// min(count, kMaxSegments) entries. Returns the full track width, or 0 with out untouched when
// count is 0. Widths use the strong font, the one a selected label is drawn in, so selecting a
// segment never changes the layout. An availableWidth of 0 or less means no limit.
float Painter::segmentsWidth(float x, float y, const char* const* labels, unsigned count, Rect* out,
                             float availableWidth) const {
  // The cap keeps the fixed widths array, and the caller's box array, from being overrun.
  count = std::min(count, kMaxSegments);
  if (count == 0) return 0;
  FontSpec font = uiStrongFont(touch);
  float widths[kMaxSegments], labelsTotal = 0;
  for (unsigned i = 0; i < count; ++i) {
    widths[i] = std::ceil(measureString(font, labels[i]).width);
    labelsTotal += widths[i];
  }
  float padding = byTouch(touch, 10, 14);
  // Labels, padding on both sides of each, 2 between neighbours and 2 at each end of the track.
  // Desktop labels of 30 and 40 need 70 + 40 + 2 + 4 = 116.
  float need = labelsTotal + 2 * padding * count + 2.0f * (count - 1) + 4;
  if (availableWidth > 0 && need > availableWidth) {
    // Solves the sum above for the padding. With 100 available for those labels it gives
    // floor((100 - 2 - 4 - 70) / 4) = 6. Padding stops at 4, so long labels can still make the
    // track wider than availableWidth; fitSegmentLabels shortens them beforehand.
    padding = std::max(4.0f, std::floor((availableWidth - 2.0f * (count - 1) - 4 - labelsTotal) / (2.0f * count)));
  }
  float track = uiMetrics(touch)[4], segment = uiMetrics(touch)[5];
  // Segments are centred in the height of the track and start 2 in from its left end.
  float top = y + (track - segment) / 2, left = x + 2;
  for (unsigned i = 0; i < count; ++i) {
    float w = std::ceil(widths[i] + 2 * padding);
    out[i] = Rect{left, top, left + w, top + segment};
    left += w + 2;
  }
  return out[count - 1].right + 2 - x;
}

// Prepares labels for segmentsWidth and segmented when even the smallest padding would not fit
// them in width. Entries of out may point at the caller's own labels, so those must live as long
// as out is used. The buffer needs bytesPerLabel bytes for each label, since each one is given its
// own stretch.
void Painter::fitSegmentLabels(const char* const* labels, unsigned count, float width, const char** out, char* buffer,
                               unsigned bytesPerLabel) const {
  count = std::min(count, kMaxSegments);
  FontSpec font = uiStrongFont(touch);
  // The test on count avoids count - 1 wrapping round to a huge unsigned number.
  float total = 2.0f * (count ? count - 1 : 0) + 4;
  for (unsigned i = 0; i < count; ++i) {
    out[i] = labels[i];
    // The 8 is the smallest padding of segmentsWidth, 4 on each side.
    total += measureString(font, labels[i]).width + 8;
  }
  if (count == 0 || total <= width) return;
  // An equal share for each label less its padding: a width of 200 with 3 labels gives floor((200
  // - 4 - 4) / 3) - 8 = 56. Labels within their share stay whole, and the room they leave is not
  // passed on to longer ones.
  float slot = std::floor((width - 2.0f * (count - 1) - 4) / count) - 8;
  for (unsigned i = 0; i < count; ++i) {
    if (measureString(font, labels[i]).width > slot) {
      out[i] = ellipsize(*this, font, labels[i], slot, buffer + size_t(i) * bytesPerLabel, bytesPerLabel);
    }
  }
}

// Takes its boxes from segmentsWidth, so a caller that passes the same arguments there gets the
// exact rectangles drawn here, for example for hit testing. The selected, hovered, pressed and
// focused arguments are indices, and a negative one matches no segment.
void Painter::segmented(float x, float y, const char* const* labels, unsigned count, int selected, int hovered,
                        int pressed, bool disabled, int focused, float availableWidth) {
  count = std::min(count, kMaxSegments);
  if (count == 0) return;
  Rect boxes[kMaxSegments];
  float total = segmentsWidth(x, y, labels, count, boxes, availableWidth);
  // Carries nothing but the disabled flag, for dimIfDisabled; hover and press are worked out per
  // segment below.
  ElementState s{};
  s.disabled = disabled;
  bool dark = isDarkColour(theme), contrast = isHighContrast(theme);
  list->rect(x, y, x + total, y + uiMetrics(touch)[4], 8, dimIfDisabled(theme[kFill], s));
  // The fill is blended over the ground first because contrast has to be judged against the colour
  // that ends up behind the label.
  uint32_t quiet = ensureContrast(theme[kTextSecondary], blendOver(theme[kFill], theme[dark ? kOverlay : kGround]), 4.5f);
  for (unsigned i = 0; i < count; ++i) {
    const Rect& b = boxes[i];
    bool isSelected = int(i) == selected, isPressed = !disabled && int(i) == pressed,
         isHovered = !disabled && int(i) == hovered;
    FontSpec font = uiFont(4, touch);
    uint32_t ink = theme[kText];
    if (isSelected) {
      if (!contrast) {
        // Colours hold their alpha in the low byte, so a bare 77 or 38 is black at that alpha.
        // This is the selected segment's shadow, one lower than the segment and drawn before it to
        // lie underneath. It scales its own alpha when disabled: 77 becomes 30.
        uint32_t alpha = dark ? 77 : 38;
        if (disabled) alpha = static_cast<uint32_t>(alpha * 0.4f);
        list->rect(b.left, b.top + 1, b.right, b.bottom + 1, 6, alpha);
      }
      list->rect(b.left, b.top, b.right, b.bottom, 6, dimIfDisabled(theme[kSegmentSelected], s));
      if (contrast) {
        // High contrast replaces the shadow with two nested outlines, one inside the other, for a
        // thicker edge.
        list->rectMarked(b.left, b.top, b.right, b.bottom, 6, dimIfDisabled(theme[kAccentOutline], s));
        list->rectMarked(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, 5, dimIfDisabled(theme[kAccentOutline], s));
      }
      font = uiStrongFont(touch);
    } else {
      if (isPressed || isHovered) list->rect(b.left, b.top, b.right, b.bottom, 6, theme[isPressed ? kFillHover : kFill]);
      // Labels go quiet only beside a selected one. With no selection they all keep the full text
      // colour, as does a hovered or pressed segment.
      if (selected >= 0 && !isPressed && !isHovered) ink = quiet;
    }
    // The label is not cut to its box here, so one that is too long has to be shortened before the
    // call.
    text((b.left + b.right) / 2, centredBaseline(font, b.top, b.bottom), font, kDrawCentreX, labels[i],
         dimIfDisabled(ink, s));
    if (!disabled && int(i) == focused) focusRing(b.left, b.top, b.right, b.bottom, 6);
  }
}

// Selection wins over press and hover, and stays visible, dimmed, when the row is disabled. Hover
// and press leave no mark on a disabled row.
void Painter::iconRow(float x0, float y0, float x1, float y1, const char* label, uint8_t icon, bool showDot,
                      const ElementState& state) {
  float inset = byTouch(touch, 8, 12), radius = byTouch(touch, 6, 8), iconSide = byTouch(touch, 15, 18);
  if (state.selected) {
    list->rect(x0, y0, x1, y1, radius, dimIfDisabled(theme[kAccentTint], state));
  } else if (!state.disabled && (state.pressed || state.hovered)) {
    list->rect(x0, y0, x1, y1, radius, theme[state.pressed ? kFillHover : kFill]);
  }
  float cy = (y0 + y1) / 2, slot = iconSide + 4;
  drawIcon(list, icon, x0 + inset + slot / 2, cy, iconSide,
           dimIfDisabled(theme[state.selected ? kAccentInk : kTextSecondary], state));
  FontSpec font = uiFont(4, touch);
  // The dot takes 7 plus one more inset from the label: on desktop the label ends at x1 - 8
  // without it and x1 - 23 with it.
  float end = x1 - inset - (showDot ? inset + 7 : 0);
  stringFitted(x0 + inset + slot + inset, centredBaseline(font, y0, y1), font, label, end,
               dimIfDisabled(theme[kText], state));
  if (showDot) {
    float r = uiMetrics(touch)[12] / 2, cx = x1 - inset - 3.5f;
    list->rect(cx - r, cy - r, cx + r, cy + r, r, dimIfDisabled(theme[kTextSecondary], state));
  }
  if (state.focused && !state.disabled) focusRing(x0, y0, x1, y1, radius);
}

// Returns the height used, including the gaps above and below, so the caller can add it to y for
// the next element.
float Painter::sectionLabel(float x, float y, const char* label) {
  FontSpec font = makeFont(byTouch(touch, 11, 13), 1);
  // Measuring a fixed sample rather than the label keeps the height the same for every text.
  TextMetrics m = measureString(font, "Ag");
  float top = y + byTouch(touch, 6, 8);
  text(x + byTouch(touch, 8, 12), top + m.ascent, font, 0, label, theme[kTextSecondary]);
  return byTouch(touch, 6, 8) + m.ascent + m.descent + byTouch(touch, 2, 4);
}

// Here state.selected means the field is being edited. Returns the height used, which grows by the
// error line when error is neither null nor empty, so what follows must be placed by the result.
float Painter::textField(float x0, float y0, float x1, const char* value, const char* placeholder, const char* error,
                         const ElementState& state) {
  float h = uiMetrics(touch)[11], y1 = y0 + h, inset = byTouch(touch, 8, 12);
  bool edited = state.selected, hasError = error && *error;
  if (edited && !hasError) list->rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 11, dimIfDisabled(theme[kAccentTint], state));
  list->rect(x0, y0, x1, y1, 8, dimIfDisabled(theme[kFieldGround], state));
  // An error outranks editing: the edge turns to the danger colour and the halo above is left out.
  uint32_t edge = dimIfDisabled(theme[hasError ? kDanger : edited ? kAccent : kFieldEdge], state);
  list->rectMarked(x0, y0, x1, y1, 8, edge);
  // A second outline half a point further in thickens the error edge.
  if (hasError) list->rectMarked(x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, 7.5f, edge);
  FontSpec font = uiFont(3, touch);
  bool empty = !value || !*value;
  // The placeholder is drawn even when empty: the run marks the field's text position.
  stringFitted(x0 + inset, centredBaseline(font, y0, y1), font, empty ? placeholder : value, x1 - inset,
               dimIfDisabled(theme[empty ? kTextTertiary : kText], state));
  if (state.focused && !edited && !state.disabled) focusRing(x0, y0, x1, y1, 8);
  if (!hasError) return h;
  FontSpec errorFont = uiFont(5, touch);
  TextMetrics m = measureString(errorFont, "Ag");
  text(x0, y1 + 4 + m.ascent, errorFont, 0, error, dimIfDisabled(theme[kDanger], state));
  // The 4 is the gap between field and message, matching the baseline used above.
  return h + 4 + m.ascent + m.descent;
}

void Painter::toggle(float x, float y, bool on, const ElementState& state) {
  ToggleSize size = toggleSize(touch);
  float r = size.height / 2;
  unsigned role = on ? byState(state, kAccentPressed, kAccentHover, kAccent)
                     : byState(state, kFillPressed, kFillHover, kFillPressed);
  list->rect(x, y, x + size.width, y + size.height, r, dimIfDisabled(theme[role], state));
  if (!on && isHighContrast(theme)) list->rectMarked(x, y, x + size.width, y + size.height, r, dimIfDisabled(theme[kText], state));
  // The knob keeps 2 clear on all sides. On desktop the 32 by 18 track gives a diameter of 14,
  // with its left edge at x + 2 when off and x + 16 when on.
  float d = size.height - 4, left = on ? x + size.width - 2 - d : x + 2;
  list->rect(left, y + 2, left + d, y + 2 + d, d / 2, dimIfDisabled(0xFFFFFFFFu, state));
  if (state.focused) focusRing(x, y, x + size.width, y + size.height, r);
}

void Painter::checkbox(float x, float y, bool checked, const ElementState& state) {
  float side = checkboxSize(touch);
  if (checked) {
    list->rect(x, y, x + side, y + side, 4, dimIfDisabled(theme[byState(state, kAccentPressed, kAccentHover, kAccent)], state));
    // The tick is 4 smaller than the box, so it keeps 2 clear on each side.
    drawIcon(list, kIconDone, x + side / 2, y + side / 2, side - 4, dimIfDisabled(theme[kOnAccent], state));
  } else {
    list->rect(x, y, x + side, y + side, 4,
               dimIfDisabled(theme[byState(state, kFillPressed, kFillHover, kFieldGround)], state));
    list->rectMarked(x, y, x + side, y + side, 4,
                     dimIfDisabled(theme[isHighContrast(theme) ? kText : kFieldEdge], state));
  }
  if (state.focused) focusRing(x, y, x + side, y + side, 4);
}

float Painter::dropDownWidth(const char* label) const { return buttonWidth(1, label, false, false) + 18; }

void Painter::dropDown(float x0, float y0, float x1, float y1, const char* label, const ElementState& state) {
  float padding = buttonPadding(1, touch, false);
  list->rect(x0, y0, x1, y1, 8, dimIfDisabled(theme[byState(state, kFillPressed, kFillHover, kFill)], state));
  FontSpec font = uiFont(4, touch);
  // The 14 kept free on the right holds the 9 wide arrow, which ends at x1 - padding, and a gap of
  // 5 before it.
  stringFitted(x0 + padding, centredBaseline(font, y0, y1), font, label, x1 - padding - 14,
               dimIfDisabled(theme[kText], state));
  drawIcon(list, kIconShowMenu, x1 - padding - 4.5f, (y0 + y1) / 2, 9, dimIfDisabled(theme[kTextSecondary], state));
  if (state.focused) focusRing(x0, y0, x1, y1, 8);
}

// The value runs from 0 to 1 and is clamped. The knob's centre moves between x0 + r and x1 - r so
// the knob stays inside the given width; code that turns a pointer position into a value needs the
// same inset. On desktop, from 0 to 118, a value of 0.25 puts the centre at 9 + 100 * 0.25 = 34.
void Painter::slider(float x0, float y0, float x1, float y1, float value, bool fromCentre, const ElementState& state) {
  float r = byTouch(touch, 9, 14), cy = (y0 + y1) / 2;
  float left = x0 + r, right = x1 - r;
  list->rect(left, cy - 2, right, cy + 2, 2, dimIfDisabled(theme[kFillPressed], state));
  float v = std::clamp(value, 0.0f, 1.0f), t = left + (right - left) * v;
  uint32_t fill = dimIfDisabled(theme[state.disabled ? kTextTertiary : kAccent], state);
  if (fromCentre) {
    float centre = (left + right) / 2;
    // The knob may be on either side of the centre, so min and max put the edges in order: in that
    // example the fill runs from 34 to 59.
    list->rect(std::min(centre, t), cy - 2, std::max(centre, t), cy + 2, 2, fill);
    list->rect(centre - 0.5f, cy - 5, centre + 0.5f, cy + 5, 0, dimIfDisabled(theme[kTextSecondary], state));
  } else {
    list->rect(left, cy - 2, t, cy + 2, 2, fill);
  }
  // The shadow sits one lower and comes before the knob, which then covers the track, the fill and
  // most of the shadow.
  list->rect(t - r, cy - r + 1, t + r, cy + r + 1, r, dimIfDisabled(theme[kShadow], state));
  list->rect(t - r, cy - r, t + r, cy + r, r, dimIfDisabled(theme[isDarkColour(theme) ? kText : kRaised], state));
  list->rectMarked(t - r, cy - r, t + r, cy + r, r, dimIfDisabled(theme[kHairline], state));
  if (state.pressed) list->rectMarked(t - r - 2, cy - r - 2, t + r + 2, cy + r + 2, r + 2, theme[kAccentOutline]);
  if (state.focused) focusRing(t - r, cy - r, t + r, cy + r, r);
}

// Draws bars 2 wide at a step of 3, each showing the highest peak in its share of the samples. The
// played argument is the fraction of the strip shown in the accent colour, and allDim turns that
// off.
void Painter::waveform(float x0, float y0, float x1, float y1, const float* peaks, unsigned count, float played,
                       bool allDim) {
  float m = (y0 + y1) / 2;
  if (!peaks || count == 0) {
    list->line(x0, m, x1, m, 1, theme[kSeparator]);
    return;
  }
  // Taken as a float first: a strip of no width (x1 before x0) has a
  // negative count, which still gives its one bar.
  const float bars = std::floor((x1 - x0 + 1) / 3);
  // Converting a negative or too large float to unsigned is undefined, so the range is checked
  // before the cast.
  const unsigned n = bars >= 1 && bars < 4294967296.0f ? static_cast<unsigned>(bars) : 1u;
  for (unsigned i = 0; i < n; ++i) {
    // The product is taken in 64 bits because count * i can overflow 32. With 10 peaks and 4 bars
    // the shares are 0-2, 2-5, 5-7 and 7-10, end excluded, so no peak is skipped.
    unsigned from = static_cast<unsigned>(uint64_t{count} * i / n);
    // With fewer peaks than bars a share could be empty; from + 1 gives it one peak, so 2 peaks
    // over 4 bars each fill two bars.
    unsigned to = std::max(static_cast<unsigned>(uint64_t{count} * (i + 1) / n), from + 1);
    to = std::min(to, count);
    float peak = 0;
    for (unsigned k = from; k < to; ++k) peak = std::max(peak, peaks[k]);
    // Half the bar's height, at nine tenths of the room for a peak of 1, and at least 1 so silence
    // still shows. A strip 40 high with a peak of 0.5 gives 9 above and 9 below the middle.
    float h = std::max(1.0f, (y1 - y0) / 2 * peak * 0.9f);
    // The bar's start decides: of 4 bars at played 0.5, the first two are lit.
    bool lit = !allDim && static_cast<float>(i) / n < played;
    list->rect(x0 + 3.0f * i, m - h, x0 + 3.0f * i + 2, m + h, 1, theme[lit ? kAccent : kTextTertiary]);
  }
}

}  // namespace klu
