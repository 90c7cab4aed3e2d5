// One slot of the session's time-travel history: a complete copy of the
// World at the end of one game frame and the quads the scripts drew in it.
#pragma once

#include <cstdint>

#include "engine/core/engine_picture.h"
#include "engine/world/world.h"

namespace klu::game {

using KeptQuad = ::KeptQuad;
using KeptDrawList = ::KeptDrawList;

// The history holds the last this many frames; frame n lives in slot n mod it.
inline constexpr uint32_t kKeptFrameSlots = 300;
// The shown frame that follows the live game.
inline constexpr uint32_t kLiveFrame = 0xFFFFFFFFu;

struct KeptFrame {
  uint32_t frame = 0;
  bool kept = false;  // false for a slot never used or dropped
  World world;
  KeptDrawList draws;
  // What the slot is counted for against the budget: the World's estimate
  // and the reserved capacity of both draw vectors.
  uint64_t bytes = 0;
};

}  // namespace klu::game
