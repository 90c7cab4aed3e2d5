// The ring the game's sound goes through on its way to the shell's audio
// thread: each stepped frame writes its 1470 stereo frames into the current
// slot and counts it with an atomic add, so the reader never sees a slot
// that is still being written.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/core/engine.h"

namespace klu::game {

constexpr uint32_t kAudioRingSlots = 15;

struct GameAudioRing {
  std::array<std::array<float, kAudioFramesPerUpdate * 2>, kAudioRingSlots> slots{};
  uint32_t writeIndex = 0;
  std::atomic<uint64_t> written{0};

  float* writeSlot() { return slots[writeIndex].data(); }
  void finishSlot() {
    writeIndex = (writeIndex + 1) % kAudioRingSlots;
    written.fetch_add(1);
  }
};

}  // namespace klu::game
