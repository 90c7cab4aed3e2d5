// What the collision pass works with for one mover: the tile and body boxes
// it may touch and the bodies its broad phase found. Kept by the World
// between passes so a frame's pass allocates nothing once warmed up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/body_grid.h"
#include "engine/world/collision_box.h"
#include "engine/world/entity.h"

struct TileBox {
  CollisionBox box;
  int32_t row, column, tag;
};

struct BodyBox {
  CollisionBox box;
  Entity other;
};

struct CollisionScratch {
  BodyGrid grid;
  std::vector<TileBox> tiles;
  std::vector<BodyBox> bodies;
  std::vector<uint32_t> candidates;  // grid entries the last search found
  // A World copied over this one keeps its scratch: it is refilled per mover.
  void forget() {}
};
