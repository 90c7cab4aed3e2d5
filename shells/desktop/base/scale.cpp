/*
 * Parses a scale factor and converts between points and pixels.
 */
#include "shells/desktop/base/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace klshell {

float parseScale(const char* text) {
  if (text == nullptr || *text == 0) return 0;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  // Written as a negation so that NaN is refused too.
  if (end == text || !(value > 0)) return 0;
  // "150" gives 1.5, while "8" stays 8 and is clamped to 4.
  if (*end == '%' || value >= 10) value /= 100;
  return static_cast<float>(std::clamp(value, 0.5, 4.0));
}

int toPixels(float points, float scale) { return static_cast<int>(std::lround(double(points) * scale)); }

float toPoints(int pixels, float scale) { return scale > 0 ? pixels / scale : static_cast<float>(pixels); }

// At scale 1.5, x 1 and width 1 give edges 2 and 3; the neighbour at x 2 starts at 3, without a
// gap.
PixelRect32 toPixelRect(float x, float y, float width, float height, float scale) {
  int left = toPixels(x, scale), top = toPixels(y, scale);
  int right = toPixels(x + width, scale), bottom = toPixels(y + height, scale);
  return {left, top, right - left, bottom - top};
}

}  // namespace klshell
