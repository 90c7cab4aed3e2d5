// One quad of the game's picture: four vertices with position, texture
// coordinates and colour, and the batches that group consecutive quads of
// one image. Scripts' free quads and lines are such commands too.
#pragma once

#include <cstdint>

struct EngineVertex {
  float x = 0;
  float y = 0;
  float u = 0;  // 0..1 across the batch's image; 0, 0 when untextured
  float v = 0;
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

// Vertices top-left, top-right, bottom-right, bottom-left of the rectangle.
struct EngineDrawCommand {
  EngineVertex vertices[4];
};
static_assert(sizeof(EngineDrawCommand) == 128);

struct EngineDrawBatch {
  uint32_t imageId = 0;  // 0: the white image
  uint32_t firstCommand = 0;
  uint32_t commandCount = 0;
};
