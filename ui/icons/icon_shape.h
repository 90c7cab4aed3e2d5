// An icon's drawing as data: a list of pen operations in the icon's units.
#pragma once

#include <cstdint>

namespace klu {

enum IconOpKind : uint8_t {
  kOpLine,        // a, b -> c, d; width e
  kOpRect,        // a, b, c, d; radius e
  kOpOutline,     // a, b, c, d; radius e
  kOpDisc,        // centre a, b; radius c
  kOpRing,        // centre a, b; radius c
  kOpWedge,       // a, b, c, d
  kOpTriangle,    // a, b, c, d
  kOpArc,         // centre y a, radius b, angles c to d, width e
  kOpArcAround,   // centre y a, radius b, angles c to d
  kOpPolyline,    // count a, width b, points
  kOpRectFixed,   // as kOpRect in a fixed colour (the app mark's letter)
};

struct IconOp {
  uint8_t op;
  float a = 0, b = 0, c = 0, d = 0, e = 0;
  const float* points = nullptr;
  uint32_t colour = 0;  // kOpRectFixed only
};

struct IconShape {
  const IconOp* ops;
  unsigned count;
};

// The shape tables: index by kind; an empty shape draws nothing.
const IconShape* iconShapes(unsigned* count);
const IconShape* symbolShapes(unsigned* count);
const IconShape* presetGlyphShapes(unsigned* count);

}  // namespace klu
