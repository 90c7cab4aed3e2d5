/*
 * Turns flat shapes into slot pixels using integer arithmetic alone. Each shape method scales its
 * coordinates to eighths of a cell pixel, then passes cover a bounding box and a lambda that tells
 * whether a point lies inside. cover clips the box to the picture and the cell, samples each
 * remaining pixel and does the writing. Horizontal and vertical measures are scaled separately, so
 * a circle becomes an ellipse when the cell and the design grid differ in proportion.
 */
#include "project/art/art_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace klu::art {

namespace {

using I = int64_t;

// Rounds down, where plain division would round toward zero: -1 gives -1 and -9 gives -2.
// Otherwise a box edge just left of the cell would land in column 0.
I floorDiv8(I v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

// Every pixel of the box (in eighths of a cell pixel, from the cell's
// origin) that holds at least 8 of its 16 sample points inside the shape.
template <class Inside>
void cover(Canvas& c, I x0, I y0, I x1, I y1, uint8_t slot, Inside inside) {
  if (!c.target) return;
  // Kept to the cell too: a shape reaching past it would mark the next frame.
  const I firstColumn = std::max<I>({floorDiv8(x0), -I(c.originX), 0});
  const I lastColumn = std::min<I>({floorDiv8(x1), I(c.target->width) - c.originX - 1, I(c.width) - 1});
  const I firstRow = std::max<I>({floorDiv8(y0), -I(c.originY), 0});
  const I lastRow = std::min<I>({floorDiv8(y1), I(c.target->height) - c.originY - 1, I(c.height) - 1});
  for (I i = firstRow; i <= lastRow; ++i)
    for (I j = firstColumn; j <= lastColumn; ++j) {
      int hits = 0;
      // The samples sit at offsets 1, 3, 5 and 7 in both directions, the centres of a 4 by 4 split
      // of the pixel, so none falls on a pixel's border.
      for (int a = 1; a < 8; a += 2)
        for (int b = 1; b < 8; b += 2) hits += inside(8 * j + a, 8 * i + b) ? 1 : 0;
      if (hits >= 8) c.target->set(int(c.originX + j), int(c.originY + i), slot);
    }
}

// The ellipse equation multiplied through by (rx * ry) squared, which avoids division. Points on
// the outline count as inside.
bool inEllipse(I dx, I dy, I rx, I ry) { return (ry * dx) * (ry * dx) + (rx * dy) * (rx * dy) <= (rx * ry) * (rx * ry); }

}  // namespace

void Canvas::rect(int x0, int y0, int x1, int y1, uint8_t slot) {
  // Multiplying before dividing keeps fractions of a pixel: design x 3 on a 24 pixel cell with a
  // 16 pixel design gives 36, the middle of pixel 4. The right and bottom edges are exclusive.
  const I X0 = I(x0) * 8 * width / designWidth, X1 = I(x1) * 8 * width / designWidth;
  const I Y0 = I(y0) * 8 * height / designHeight, Y1 = I(y1) * 8 * height / designHeight;
  cover(*this, X0, Y0, X1, Y1, slot, [&](I px, I py) { return X0 <= px && px < X1 && Y0 <= py && py < Y1; });
}

void Canvas::roundRect(int x0, int y0, int x1, int y1, int radius, uint8_t slot) {
  const I X0 = I(x0) * width / designWidth, X1 = I(x1) * width / designWidth;
  const I Y0 = I(y0) * height / designHeight, Y1 = I(y1) * height / designHeight;
  const I rx = I(radius) * width / designWidth, ry = I(radius) * height / designHeight;
  cover(*this, X0, Y0, X1, Y1, slot, [&](I px, I py) {
    if (!(X0 <= px && px < X1 && Y0 <= py && py < Y1)) return false;
    if (rx <= 0 || ry <= 0) return true;
    // Moves the point to the nearest corner centre on each axis. Along the straight sides at least
    // one difference is 0, so only points in the four corners can fail the ellipse test.
    const I cx = px < X0 + rx ? X0 + rx : px > X1 - rx ? X1 - rx : px;
    const I cy = py < Y0 + ry ? Y0 + ry : py > Y1 - ry ? Y1 - ry : py;
    return inEllipse(px - cx, py - cy, rx, ry);
  });
}

void Canvas::triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t slot) {
  const I X[3] = {I(x0) * width / designWidth, I(x1) * width / designWidth, I(x2) * width / designWidth};
  const I Y[3] = {I(y0) * height / designHeight, I(y1) * height / designHeight, I(y2) * height / designHeight};
  cover(*this, std::min({X[0], X[1], X[2]}), std::min({Y[0], Y[1], Y[2]}), std::max({X[0], X[1], X[2]}),
        std::max({Y[0], Y[1], Y[2]}), slot, [&](I px, I py) {
          bool below = false, above = false;
          for (int e = 0; e < 3; ++e) {
            const int a = e, b = (e + 1) % 3;
            // The cross product's sign tells which side of edge a to b the point is on. Inside
            // points never see both signs, so the corners may be given in either turning
            // direction.
            const I v = (X[b] - X[a]) * (py - Y[a]) - (Y[b] - Y[a]) * (px - X[a]);
            below = below || v < 0;
            above = above || v > 0;
          }
          return !(below && above);
        });
}

void Canvas::ellipse(int cx, int cy, int rx, int ry, uint8_t slot) {
  const I CX = I(cx) * width / designWidth, CY = I(cy) * height / designHeight;
  const I RX = I(rx) * width / designWidth, RY = I(ry) * height / designHeight;
  // At zero radii inEllipse holds for every point, so an ellipse scaled down to nothing would
  // still fill a pixel.
  if (height <= 0 || RX <= 0) return;
  cover(*this, CX - RX, CY - RY, CX + RX, CY + RY, slot, [&](I px, I py) { return inEllipse(px - CX, py - CY, RX, RY); });
}

void Canvas::diamond(int cx, int cy, int rx, int ry, uint8_t slot) {
  const I CX = I(cx) * width / designWidth, CY = I(cy) * height / designHeight;
  const I RX = I(rx) * width / designWidth, RY = I(ry) * height / designHeight;
  if (RX < 1 || RY < 1) return;
  cover(*this, CX - RX, CY - RY, CX + RX, CY + RY, slot,
        [&](I px, I py) { return RY * std::llabs(px - CX) + RX * std::llabs(py - CY) <= RX * RY; });
}

void Canvas::ring(int cx, int cy, int outer, int inner, uint8_t slot) {
  const I CX = I(cx) * width / designWidth, CY = I(cy) * height / designHeight;
  const I OX = I(outer) * width / designWidth, OY = I(outer) * height / designHeight;
  const I IX = I(inner) * width / designWidth, IY = I(inner) * height / designHeight;
  cover(*this, CX - OX, CY - OY, CX + OX, CY + OY, slot, [&](I px, I py) {
    return inEllipse(px - CX, py - CY, OX, OY) && !inEllipse(px - CX, py - CY, IX, IY);
  });
}

void Canvas::star(int c, int longRadius, int shortRadius, int core) {
  diamond(c, c, longRadius, shortRadius, 13);
  diamond(c, c, shortRadius, longRadius, 13);
  diamond(c, c, core, core, 13);
}

}  // namespace klu::art
