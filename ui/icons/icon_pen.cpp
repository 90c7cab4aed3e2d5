/*
 * Converts an icon's unit coordinates to page coordinates and adds the result to a command buffer.
 * penFor fixes the origin and scale, and line, rect and outline apply them; the round shapes, arcs
 * and polylines are built from those three. The wedge and the triangle go to the list directly,
 * because their strips are measured in page points. The list must be non-null, as no method checks
 * it.
 */
#include "ui/icons/icon_pen.h"

#include <algorithm>
#include <cmath>

namespace klu {

namespace {

void arcSegments(IconPen& pen, float cx, float cy, float radius, float start, float end, float width, float step) {
  // Rounding up keeps each segment within `step` radians: a sweep of 5 at a step of 0.3 gives 17.
  // An empty sweep still gives one, so n never divides by zero.
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(end - start) / step)));
  float previousX = cx + radius * std::sin(start), previousY = cy - radius * std::cos(start);
  for (int i = 1; i <= n; ++i) {
    float a = start + (end - start) * i / n;
    float x = cx + radius * std::sin(a), y = cy - radius * std::cos(a);
    pen.line(previousX, previousY, x, y, width);
    previousX = x;
    previousY = y;
  }
}

}  // namespace

IconPen penFor(CommandBuffer* list, float x, float y, float size, float units, uint32_t colour) {
  return IconPen{list, x - size / 2, y - size / 2, size / units, colour};
}

void IconPen::line(float x0, float y0, float x1, float y1, float width) {
  list->line(px(x0), py(y0), px(x1), py(y1), width * unit, colour);
}

void IconPen::rect(float x0, float y0, float x1, float y1, float radius) {
  list->rect(px(x0), py(y0), px(x1), py(y1), radius * unit, colour);
}

void IconPen::outline(float x0, float y0, float x1, float y1, float radius) {
  list->rectMarked(px(x0), py(y0), px(x1), py(y1), radius * unit, colour);
}

// A square whose corner radius is half its side is a circle.
void IconPen::disc(float cx, float cy, float r) { rect(cx - r, cy - r, cx + r, cy + r, r); }

void IconPen::ring(float cx, float cy, float r) { outline(cx - r, cy - r, cx + r, cy + r, r); }

void IconPen::wedge(float x0, float y0, float x1, float y1) {
  // Vertical lines half a point wide and apart, their height falling to 0 at the tip.
  float left = px(x0), right = px(x1), top = py(y0), bottom = py(y1), middle = (top + bottom) / 2;
  // If right is not beyond left the loop does not run, so the division below never meets a zero
  // width.
  for (float x = left; x < right; x += 0.5f) {
    float half = (bottom - top) / 2 * (1 - (x - left) / (right - left));
    list->line(x, middle - half, x, middle + half, 0.5f, colour);
  }
}

void IconPen::triangle(float x0, float y0, float x1, float y1) {
  float left = px(x0), right = px(x1), top = py(y0), bottom = py(y1), middle = (top + bottom) / 2;
  for (float x = left; x < right; x += 0.5f) {
    float half = (bottom - top) / 2 * (1 - (x - left) / (right - left));
    list->rect(x, middle - half, x + 0.5f, middle + half, 0, colour);
  }
}

void IconPen::arc(float cy, float radius, float start, float end, float width) {
  arcSegments(*this, 8, cy, radius, start, end, width, 0.3f);
}

void IconPen::arcAround(float cy, float radius, float start, float end) {
  arcSegments(*this, 9, cy, radius, start, end, 1.6f, 0.35f);
}

void IconPen::polyline(const float* points, unsigned count, float width) {
  // `count` is the number of points, not of floats; fewer than two draw nothing.
  for (unsigned i = 1; i < count; ++i) {
    line(points[2 * i - 2], points[2 * i - 1], points[2 * i], points[2 * i + 1], width);
  }
}

}  // namespace klu
