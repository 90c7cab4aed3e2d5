// The frame's audio: every sound voice and music track of the World summed
// into one block of interleaved stereo floats, unclipped.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

// Decoded music passes through one buffer shared by every Engine; all of
// them run on the thread that steps games.
constexpr int kMusicScratchFrames = kAudioFramesPerUpdate;
float musicScratch[kMusicScratchFrames * 2];

// Pulls the track's frames into out; the block always ends, also when a
// looping decoder gives nothing right after its rewind.
void mixTrack(MusicComponent& track, KlMusicDecoder& decoder, float* out, int frames) {
  const float angle = (track.pan + 1) * 0.5f * std::numbers::pi_v<float> * 0.5f;
  const float leftGain = track.volume * maths::cos(angle), rightGain = track.volume * maths::sin(angle);
  decoder.setLooping(track.loop != 0);
  int remaining = frames;
  bool rewound = false;
  while (remaining > 0) {
    const int got = decoder.read(musicScratch, std::min(remaining, kMusicScratchFrames));
    if (got <= 0) {
      if (!track.loop) {
        track.finished = 1;
        return;
      }
      if (rewound) return;
      decoder.rewind();
      track.framesPlayed = 0;
      rewound = true;
      continue;
    }
    rewound = false;
    const int n = std::min(got, remaining);
    for (int i = 0; i < n; ++i) {
      out[0] += musicScratch[2 * i] * leftGain;
      out[1] += musicScratch[2 * i + 1] * rightGain;
      out += 2;
    }
    track.framesPlayed += uint32_t(n);
    remaining -= n;
  }
}

}  // namespace

void Engine::mixAudio(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  for (auto& [entity, voice] : world.sounds()) {
    if (voice.finished) continue;
    mixSoundVoice(voice, sound(voice.soundId)->data, out, frames);
  }
  for (auto& [entity, track] : world.music()) {
    if (track.finished) continue;
    if (KlMusicDecoder* decoder = findMusic(entity)) mixTrack(track, *decoder, out, frames);
  }
}
