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
  const float* samples = sound.samples.data();
  // Mono plays the same sample in both ears; channels after the second are skipped.
  const size_t right = channels > 1 ? 1 : 0;
  // Delay frames pass in one step.
  int i = int(std::min<uint32_t>(voice.delay, uint32_t(frames)));
  voice.delay -= uint32_t(i);
  const bool interpolate = pitch != 1.0f || voice.fraction != 0;
  size_t position = voice.position;
  float fraction = voice.fraction;
  for (; i < frames; ++i) {
    if (position >= length) {
      if (!voice.loop) {
        voice.position = uint32_t(position);
        voice.fraction = fraction;
        voice.finished = 1;
        return;
      }
      position = 0;
      fraction = 0;
    }
    const float* frame = samples + position * channels;
    float l = frame[0], r = frame[right];
    if (interpolate) {
      // Between this frame and the next; the last frame leans on itself.
      const size_t next = position + 1 < length ? position + 1 : (voice.loop ? 0 : position);
      const float* after = samples + next * channels;
      l += (after[0] - l) * fraction;
      r += (after[right] - r) * fraction;
    }
    out[2 * i] += l * leftGain;
    out[2 * i + 1] += r * rightGain;
    fraction += pitch;
    const int whole = int(fraction);  // fraction stays non-negative
    fraction -= float(whole);
    position += size_t(whole);
  }
  voice.position = uint32_t(position);
  voice.fraction = fraction;
  if (position >= length && !voice.loop) voice.finished = 1;
}
