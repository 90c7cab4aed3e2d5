// Mixing one sound voice into a stereo block: delay, pitch with
// interpolation, equal-power pan, and looping or finishing at the end.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sound/sound.h"

void mixSoundVoice(SoundComponent& voice, const SoundData& sound, float* out, int frames) {
  if (voice.finished || sound.samples.empty() || sound.channels == 0) return;
  const size_t channels = size_t(sound.channels);
  const size_t length = sound.samples.size() / channels;
  if (length == 0) return;
  const float pitch = std::clamp(voice.pitch <= 0 ? 1.0f : voice.pitch, 0.25f, 4.0f);
  const float angle = (voice.pan + 1) * 0.5f * std::numbers::pi_v<float> * 0.5f;
  const float leftGain = voice.volume * std::cos(angle), rightGain = voice.volume * std::sin(angle);
  auto sampleAt = [&](size_t frame, size_t channel) {
    return sound.samples[frame * channels + std::min(channel, channels - 1)];
  };
  for (int i = 0; i < frames; ++i) {
    if (voice.delay > 0) {
      --voice.delay;
      continue;
    }
    if (voice.position >= length) {
      if (!voice.loop) {
        voice.finished = 1;
        return;
      }
      voice.position = 0;
      voice.fraction = 0;
    }
    const size_t at = voice.position;
    float left = sampleAt(at, 0), right = sampleAt(at, 1);
    if (pitch != 1.0f || voice.fraction != 0) {
      // Between this frame and the next; the last frame leans on itself.
      const size_t next = at + 1 < length ? at + 1 : (voice.loop ? 0 : at);
      left += (sampleAt(next, 0) - left) * voice.fraction;
      right += (sampleAt(next, 1) - right) * voice.fraction;
    }
    out[2 * i] += left * leftGain;
    out[2 * i + 1] += right * rightGain;
    const float advanced = voice.fraction + pitch;
    const float whole = std::floor(advanced);
    voice.fraction = advanced - whole;
    voice.position += uint32_t(whole);
  }
  if (voice.position >= length && !voice.loop) voice.finished = 1;
}
