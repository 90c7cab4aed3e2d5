// The ring the game's sound goes through on its way to the shell's audio
// thread: each stepped frame mixes into the Engine's lock-free ring and
// announces the slot; the audio thread pulls announced slots in order. When
// every slot is announced and none heard yet, the frame mixes into scratch
// that is dropped rather than written over sound still to be played: the
// game's sounds advance the same whether anyone listens or not.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/sound/audio_ring.h"

namespace klu::game {

struct GameAudioRing {
  AudioRingReader ring;
  float* pending = nullptr;
  float scratch[kAudioSlotFrames * 2] = {};

  // Window thread: where the next frame mixes, never null; the scratch when
  // no slot is free.
  float* writeSlot() {
    pending = ring.slotToWrite();
    return pending ? pending : scratch;
  }
  void finishSlot() {
    if (pending) ring.announce(1.0);
    pending = nullptr;
  }
  // Audio thread: writes all 2 x `frames` floats.
  void pull(float* out, unsigned frames) {
    while (frames > 0) {
      const unsigned part = frames < unsigned(INT_MAX / 2) ? frames : unsigned(INT_MAX / 2);
      ring.read(out, int(part));
      out += 2 * size_t(part);
      frames -= part;
    }
  }
};

}  // namespace klu::game
