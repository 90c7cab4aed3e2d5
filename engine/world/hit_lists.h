// What the collision pass reports: the tiles and bodies each mover touched,
// in the order they were found. The Engine owns the lists for one frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/entity.h"

struct TileHit {
  Entity mover;
  int32_t row = 0;  // after wrapping
  int32_t column = 0;
  int32_t tag = 0;
  friend bool operator==(const TileHit&, const TileHit&) = default;
};

struct BodyHit {
  Entity mover;
  Entity other;
  friend bool operator==(const BodyHit&, const BodyHit&) = default;
};

struct HitLists {
  std::vector<TileHit> tiles;
  std::vector<BodyHit> bodies;
};
