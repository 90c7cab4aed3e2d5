// What the Engine knows of a sprite picture: its ".meta.json" metadata, its
// size, and the sheet the World's sprite animations read, made from both.
#pragma once

#include <cstdint>

#include "engine/world/tweens.h"
#include "support/sprite_metadata.h"

struct SpriteInfo {
  klu::sprite::SpriteMeta meta;
  uint16_t width = 0;
  uint16_t height = 0;
  SpriteSheet sheet;  // the grid size, width and animations of the above
};
