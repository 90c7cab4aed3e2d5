// The game picture the shell draws (its record in game_picture_record.h).
// The session owns one and rebuilds it in place; a caller's copy of any kept
// frame owns its own arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_draw_command.h"
#include "project/session/picture/game_picture_record.h"

using GameDrawBatch = EngineDrawBatch;

namespace klu::game {

// A caller's own picture: after Session::renderFrame the picture's pointers
// and counts refer to the two arrays here.
struct GamePictureCopy {
  KLUGamePicture picture{};
  std::vector<EngineDrawCommand> commands;
  std::vector<GameDrawBatch> batches;
};

}  // namespace klu::game
