// Flat shapes drawn in slots on one cell of an indexed picture, designed on
// a small fixed grid and scaled to the cell: a pixel takes a shape's slot
// when at least half of its 16 sample points lie inside the shape. Shapes
// stay within the cell.
#pragma once

#include <cstdint>

#include "project/art/indexed_image.h"

namespace klu::art {

struct Canvas {
  IndexedImage* target = nullptr;
  int originX = 0, originY = 0;  // the cell's top-left pixel
  int width = 16, height = 16;   // the cell's size
  int designWidth = 16, designHeight = 16;

  // In design pixels.
  void rect(int x0, int y0, int x1, int y1, uint8_t slot);
  // The rest in units, eighths of a design pixel.
  void roundRect(int x0, int y0, int x1, int y1, int radius, uint8_t slot);
  void triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t slot);
  void ellipse(int cx, int cy, int rx, int ry, uint8_t slot);
  void diamond(int cx, int cy, int rx, int ry, uint8_t slot);
  void ring(int cx, int cy, int outer, int inner, uint8_t slot);
  // Three yellow diamonds: (long, short), (short, long) and (core, core).
  void star(int c, int longRadius, int shortRadius, int core);
};

}  // namespace klu::art
