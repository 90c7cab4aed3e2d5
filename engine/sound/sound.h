// Sound stage: WAV, Ogg Vorbis, tracker and MIDI files decoded (MIDI through
// the SoundFont synthesiser) into sounds and music that the Engine mixes each
// frame into the stereo block it hands to the platform, and that previews play;
// sound effects synthesised from recipes, sound banks and audio FX.
//
// A sound of the project as the Engine caches it for a run: its name id and
// decoded samples, and the mixing of one sound voice of the World into a
// frame's stereo block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/samples/sample_buffer.h"
#include "engine/world/components.h"

// Interleaved float samples with their rate and channel count, as the WAV
// reader fills them.
using SoundData = klu::sound::SampleBuffer;

// The rate a sound without one of its own is played at.
inline constexpr double kUnknownSoundRate = 44100.0;

// Empty samples mean silence: a missing or unreadable file is cached so.
struct Sound {
  uint64_t nameId = 0;
  SoundData data;
};

// Adds the voice into `out`, `frames` interleaved stereo frames, and moves it
// on; a voice at the end of its samples wraps when looping, else finishes.
void mixSoundVoice(SoundComponent& voice, const SoundData& sound, float* out, int frames);
