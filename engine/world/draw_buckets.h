// The Engine's draw storage as the World fills it each frame: visible
// entities sorted by layer, then hierarchy depth, then kind of visual.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/entity.h"

constexpr int kDrawLayers = 256;
constexpr int kDrawDepths = 64;  // deeper entities are never drawn

// The six lists of a bucket, in order.
constexpr int kDrawAll = 0;
constexpr int kDrawSprites = 1;
constexpr int kDrawTilemaps = 2;
constexpr int kDrawTexts = 3;
constexpr int kDrawShapes = 4;
constexpr int kDrawMeshes = 5;
constexpr int kDrawListCount = 6;

struct DrawBucket {
  std::array<std::vector<Entity>, kDrawListCount> lists;
};

struct DrawLayer {
  std::array<DrawBucket, kDrawDepths> depths;
  uint8_t used = 0;
  uint8_t highestDepth = 0;
};

struct DrawBuckets {
  std::vector<uint8_t> layersInUse;  // ascending after a fill
  std::vector<DrawLayer> layers = std::vector<DrawLayer>(kDrawLayers);
};
