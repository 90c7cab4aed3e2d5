// Sound stage: decoded sounds and music that the Engine mixes each frame into
// the stereo block it hands to the platform.
//
// A sound of the project as the Engine caches it for a run: its name id and
// decoded samples, and the mixing of one sound voice of the World into a
// frame's stereo block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/components.h"

struct SoundData {
  std::vector<float> samples;  // interleaved by channel
  int32_t sampleRate = 0;
  int32_t channels = 0;

  // Decodes a RIFF/WAVE file of 16-, 24- or 32-bit PCM or 32-bit float into
  // the samples; 1 on success. On failure it prints the reason on standard
  // output and returns 0 with the samples left empty.
  int readWav(const void* bytes, size_t size);
};

// Empty samples mean silence: a missing or unreadable file is cached so.
struct Sound {
  uint64_t nameId = 0;
  SoundData data;
};

// Adds the voice into `out`, `frames` interleaved stereo frames, and moves it
// on; a voice at the end of its samples wraps when looping, else finishes.
void mixSoundVoice(SoundComponent& voice, const SoundData& sound, float* out, int frames);
