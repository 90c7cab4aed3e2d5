// The boxes the collision pass tests: half-open, [x0, x1) x [y0, y1), in
// 64-bit pixels so a box's far edge never overflows.
#pragma once

#include <cstdint>

struct CollisionBox {
  int64_t x0, y0, x1, y1;
};

// All four edges are compared without branching: in a crowd, whether two
// boxes overlap is too even a guess for the branch predictor.
inline bool overlap(const CollisionBox& a, const CollisionBox& b) {
  return (a.x0 < b.x1) & (b.x0 < a.x1) & (a.y0 < b.y1) & (b.y0 < a.y1);
}
