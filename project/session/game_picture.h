// The game picture the shell draws: the Engine's draw commands and batches
// of the frame the person looks at, with the matrices, the post effects to
// apply and the camera's flash. The session owns one and rebuilds it in
// place; a caller's copy of any kept frame owns its own arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_draw_command.h"

using GameDrawBatch = EngineDrawBatch;

// The pointers point into arrays the session owns and stay valid until the
// next rebuild.
struct KLUGamePicture {
  int32_t sessionId;
  uint32_t serial;  // the change counter it was built for; copies count from 2^31
  int32_t sceneWidth;
  int32_t sceneHeight;
  uint32_t frame;  // the frame shown
  uint32_t batchCount;
  const GameDrawBatch* batches;
  uint32_t commandCount;
  const EngineDrawCommand* commands;
  float view[16];
  float projection[16];
  float bloom;  // post effect intensities, 0 when off
  float scanlines;
  float curvature;
  float vignette;
  float aberration;
  float flash[4];  // red, green, blue, opacity; all 0 without a flash
};

namespace klu::game {

// A caller's own picture: after Session::renderFrame the picture's pointers
// and counts refer to the two arrays here.
struct GamePictureCopy {
  KLUGamePicture picture{};
  std::vector<EngineDrawCommand> commands;
  std::vector<GameDrawBatch> batches;
};

}  // namespace klu::game
