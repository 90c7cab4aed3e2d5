// A pointer drag on the sprite canvas with one tool: what the tool does at
// the press, at every move to another pixel, at the release and when the
// drag is taken back. Painting goes through the document's setPixel and
// fill inside one change group, so a stroke is one undo step.
#pragma once

#include <cstdint>

#include "ui/sprite/document/sprite_records.h"
#include "ui/sprite/sprite_tools.h"

namespace klu::sprite {

class SpriteDocument;

enum StrokeMode : uint8_t { kStrokeReplace = 0, kStrokeAdd = 1, kStrokeSubtract = 2 };

struct SpriteStroke {
  uint8_t tool = kToolPencil;
  uint8_t mode = kStrokeReplace;
  bool active = false;
  int32_t startX = 0, startY = 0;
  int32_t lastX = 0, lastY = 0;
  bool hasPlotted = false;
  bool hasPrevious = false;
  bool restorable = false;
  int32_t plottedX = 0, plottedY = 0;
  int32_t previousX = 0, previousY = 0;
  uint32_t underColour = 0;
  bool moving = false;
  SpriteSelection savedSelection;
  int32_t originX = 0, originY = 0;

  void begin(SpriteDocument& doc, uint8_t tool, uint8_t mode, int32_t x, int32_t y);
  // x, y may lie outside the picture.
  void move(SpriteDocument& doc, int32_t x, int32_t y);
  void end(SpriteDocument& doc);
  void cancel(SpriteDocument& doc);

  void dragMarquee(SpriteDocument& doc, int32_t x, int32_t y);
  void drawPencil(SpriteDocument& doc, int32_t x, int32_t y);
  void drawShape(SpriteDocument& doc, int32_t x, int32_t y);
  void plotPixelPerfect(SpriteDocument& doc, int32_t x, int32_t y);

 private:
  void pick(SpriteDocument& doc, int32_t x, int32_t y);
  void startMove(SpriteDocument& doc);
  bool paints() const;
};

// The pixels of the current layer 4-connected to (x, y) of exactly its
// colour, as a picture-sized selection; an empty one outside the picture.
SpriteSelection wandMask(const SpriteDocument& doc, int32_t x, int32_t y);

// Bresenham's line from one pixel to another, both ends included.
template <typename Plot>
void forEachLinePixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
  const int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t err = dx - dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int32_t e2 = 2 * err;
    if (e2 >= -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// The outline of the rectangle with corners (x0, y0) and (x1, y1), both included.
template <typename Plot>
void forEachRectOutlinePixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
  const int32_t left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
  const int32_t top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
  for (int32_t x = left; x <= right; ++x) {
    plot(x, top);
    plot(x, bottom);
  }
  for (int32_t y = top; y <= bottom; ++y) {
    plot(left, y);
    plot(right, y);
  }
}

// The midpoint circle inside the box dragged from (x0, y0) to (x1, y1).
template <typename Plot>
void forEachCirclePixel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
  const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const int32_t hx = (x1 > x0 ? x1 - x0 : x0 - x1) / 2, hy = (y1 > y0 ? y1 - y0 : y0 - y1) / 2;
  const int32_t r = hx > hy ? hx : hy;
  if (r == 0) {
    plot(cx, cy);
    return;
  }
  int32_t a = r, b = 0, d = 1 - r;
  while (b <= a) {
    plot(cx + a, cy + b);
    plot(cx - a, cy + b);
    plot(cx + a, cy - b);
    plot(cx - a, cy - b);
    plot(cx + b, cy + a);
    plot(cx - b, cy + a);
    plot(cx + b, cy - a);
    plot(cx - b, cy - a);
    if (d <= 0) {
      d += 2 * b + 3;
    } else {
      d += 2 * (b - a) + 5;
      a -= 1;
    }
    b += 1;
  }
}

}  // namespace klu::sprite
