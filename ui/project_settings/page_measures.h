// The text measures the pack, origin, credits and art pages lay out by: the
// text roles they use with their extents measured on "Ag", and the line
// step of a role, its ascent and descent plus a gap, rounded up.
#pragma once

#include <cmath>

#include "ui/paint/painter.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

// A heading in the strong font wraps to at most this many lines.
inline constexpr unsigned kMostHeadingLines = 4;

struct RoleMeasure {
  FontSpec font{};
  TextMetrics ag{};
  // The step between two lines of the role with that gap.
  float step(float gap) const { return std::ceil(ag.ascent + ag.descent + gap); }
};

struct PageMeasures {
  RoleMeasure title, body, button, small, code, strong;  // roles 2, 3, 4, 5, 7 and the strong font
  float row = 0;                                         // a row and push button's height
  float control = 0;                                     // a small control's height
  float listRow = 0;
  float field = 0;  // a text field's height
};

inline RoleMeasure roleMeasure(const Painter& p, FontSpec font) {
  return RoleMeasure{font, p.measureString(font, "Ag")};
}

inline PageMeasures pageMeasures(const Painter& p, bool touch) {
  PageMeasures m;
  m.title = roleMeasure(p, uiFont(2, touch));
  m.body = roleMeasure(p, uiFont(3, touch));
  m.button = roleMeasure(p, uiFont(4, touch));
  m.small = roleMeasure(p, uiFont(5, touch));
  m.code = roleMeasure(p, uiFont(7, touch));
  m.strong = roleMeasure(p, uiStrongFont(touch));
  const float* metrics = uiMetrics(touch);
  m.row = metrics[0];
  m.control = metrics[1];
  m.listRow = metrics[10];
  m.field = metrics[11];
  return m;
}

}  // namespace klu
