/*
 * Looks up fonts and metrics in constant tables by role and touch flag; it keeps no state, so the
 * calls can come in any order.
 */
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

struct TextRole {
  float touch, desktop;
  uint32_t style;
};

constexpr TextRole kRoles[] = {
    {34, 26, 6}, {22, 17, 5}, {17, 13, 4}, {16, 13, 0}, {15, 13, 2}, {13, 11, 3}, {14, 13, 7}, {12, 11, 10},
};

// Callers read these by position, so an index must mean the same metric in both tables.
constexpr float kTouchMetrics[kMetricCount] = {44, 36, 18, 44, 36, 32, 44, 20, 32, 4, 44, 44, 7, 44, 44};
constexpr float kDesktopMetrics[kMetricCount] = {28, 22, 15, 30, 24, 20, 28, 16, 20, 3, 28, 28, 7, 0, 32};

}  // namespace

FontSpec uiFont(unsigned role, bool touch) {
  const TextRole& r = kRoles[role < 8 ? role : 3];
  return makeFont(touch ? r.touch : r.desktop, r.style);
}

FontSpec uiStrongFont(bool touch) { return makeFont(touch ? kRoles[4].touch : kRoles[4].desktop, 1); }

const float* uiMetrics(bool touch) { return touch ? kTouchMetrics : kDesktopMetrics; }

}  // namespace klu
