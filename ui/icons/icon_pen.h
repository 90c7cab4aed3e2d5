// Places an icon's unit coordinates on the page: a unit point (a, b) is drawn
// at origin + (a, b) × unit, widths and radii scaled by the unit, all in one colour.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"

namespace klu {

struct IconPen {
  CommandBuffer* list;
  float originX, originY;
  float unit;
  uint32_t colour;

  void line(float x0, float y0, float x1, float y1, float width);
  void rect(float x0, float y0, float x1, float y1, float radius);
  void outline(float x0, float y0, float x1, float y1, float radius);
  void disc(float cx, float cy, float r);
  void ring(float cx, float cy, float r);
  // A filled triangle pointing right: left side (x0, y0)-(x0, y1), tip at (x1, middle).
  void wedge(float x0, float y0, float x1, float y1);
  void triangle(float x0, float y0, float x1, float y1);
  // An arc around (8, cy) of the 16-unit box; angles clockwise from straight up.
  void arc(float cy, float radius, float start, float end, float width);
  // The symbols' arc around (9, cy) of the 18-unit box.
  void arcAround(float cy, float radius, float start, float end);
  // Lines through consecutive (x, y) pairs.
  void polyline(const float* points, unsigned count, float width);

  float px(float a) const { return originX + a * unit; }
  float py(float b) const { return originY + b * unit; }
};

// The pen of a box `size` points square centred on (x, y) with `units` units to its side.
IconPen penFor(CommandBuffer* list, float x, float y, float size, float units, uint32_t colour);

}  // namespace klu
