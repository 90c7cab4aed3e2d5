// The game's picture as the renderer takes it: the view and projection
// matrices, the quads grouped into batches by image, the post effects and
// the camera's flash; and the immediate commands a kept frame carries.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_draw_command.h"
#include "engine/core/render_effects.h"

// The pointers stay valid until the next render of the same Engine.
struct EnginePicture {
  float view[16] = {};
  float projection[16] = {};
  const EngineDrawBatch* batches = nullptr;
  uint32_t batchCount = 0;
  const EngineDrawCommand* commands = nullptr;
  uint32_t commandCount = 0;
  RenderEffects effects;
  float flash[4] = {};
};

// One untextured quad of one colour in 48 bytes instead of 128: x of the
// four vertices, their y, then the colour.
struct KeptQuad {
  float x[4];
  float y[4];
  float r, g, b, a;
};
static_assert(sizeof(KeptQuad) == 48);

// A kept frame's immediate commands: compact quads when every one is
// untextured and of one colour, else the full commands; at most one of the
// two holds elements.
struct KeptDrawList {
  std::vector<KeptQuad> quads;
  std::vector<EngineDrawCommand> commands;
};
