// Mixing one sound voice into a stereo block: delay, equal-power pan, and
// pitch, copied frame for frame at pitch 1 and interpolated otherwise; a
// voice at the end of its sound wraps when looping, else finishes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sound/sound.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

// Frames copied at pitch 1: both channels of a stereo sound side by side
// (one loop over the interleaved samples), a mono one into both.
void addCopiedFrames(const float* frame, size_t channels, size_t right, float leftGain, float rightGain,
                     float* out, int run) {
  if (channels == 2) {
    const float gains[2] = {leftGain, rightGain};
    for (int j = 0; j < 2 * run; ++j) out[j] += frame[j] * gains[j & 1];
    return;
  }
  for (int k = 0; k < run; ++k, frame += channels) {
    out[2 * k] += frame[0] * leftGain;
    out[2 * k + 1] += frame[right] * rightGain;
  }
}

// The first frame from `i` on whose step sum start + (frame - first) * pitch
// reaches `room` (the last position whose next frame is still inside the
// sound), at most `frames`. The sums are exact, so the division only
// guesses and the two loops settle the boundary.
int exactRunEnd(double start, double pitch, double room, int first, int i, int frames) {
  if (!(start + double(i - first) * pitch < room)) return i;
  const double guess = std::ceil((room - start) / pitch);
  int64_t d = int64_t(std::min(guess, double(frames - first)));
  while (d > i - first && start + double(d - 1) * pitch >= room) --d;
  while (d < frames - first && start + double(d) * pitch < room) ++d;
  return int(std::min<int64_t>(first + d, frames));
}

// Interpolated frames i..end-1 at exact positions, every next frame inside
// the sound: frame k sits at base + the whole part of start + (k - first) *
// pitch. Both are whole multiples of 2^-24, so the sum is kept as an integer
// count of 2^-24 steps: its high bits are the whole part, its low 24 bits
// the fraction, which a float holds exactly.
void addExactFrames(const float* samples, size_t channels, size_t right, int64_t base, double start, double pitch,
                    int first, int i, int end, float leftGain, float rightGain, float* out) {
  constexpr double kSteps = 16777216.0;
  int64_t sum = int64_t((start + double(i - first) * pitch) * kSteps);
  const int64_t step = int64_t(pitch * kSteps);
  for (int k = i; k < end; ++k, sum += step) {
    const float f = float(sum & 0xFFFFFF) * (1.0f / 16777216.0f);
    const float* a = samples + size_t(base + (sum >> 24)) * channels;
    const float* b = a + channels;
    out[2 * k] += (a[0] + f * (b[0] - a[0])) * leftGain;
    out[2 * k + 1] += (a[right] + f * (b[right] - a[right])) * rightGain;
  }
}

}  // namespace

void mixSoundVoice(SoundComponent& voice, const SoundData& sound, float* out, int frames) {
  if (voice.finished || sound.samples.empty() || !(sound.channels > 0) || frames <= 0) return;
  const size_t channels = size_t(sound.channels);
  const size_t length = sound.samples.size() / channels;
  if (length == 0) return;
  // The angle's half-turn share in single precision, the angle itself in double.
  const float share = (voice.pan + 1) * 0.5f;
  const float angle = float(double(share) * std::numbers::pi * 0.5);
  const float leftGain = voice.volume * maths::cos(angle), rightGain = voice.volume * maths::sin(angle);
  if (voice.delay > 0) {
    const uint32_t skipped = std::min<uint32_t>(voice.delay, uint32_t(frames));
    voice.delay -= skipped;
    out += 2 * size_t(skipped);
    frames -= int(skipped);
  }
  // NaN fails the test and plays at 1.
  const float pitch = std::clamp(voice.pitch > 0 ? voice.pitch : 1.0f, 0.25f, 4.0f);
  const float* samples = sound.samples.data();
  const size_t right = channels >= 2 ? 1 : 0;
  size_t position = voice.position;
  if (pitch == 1.0f && voice.fraction == 0.0f) {
    // Whole runs of frames up to the sound's end, so the loop that adds
    // them has no test in it.
    int i = 0;
    while (i < frames) {
      if (position >= length) {
        if (!voice.loop) {
          voice.finished = 1;
          break;
        }
        position = 0;
      }
      const int run = int(std::min<size_t>(size_t(frames - i), length - position));
      addCopiedFrames(samples + position * channels, channels, right, leftGain, rightGain, out + 2 * size_t(i), run);
      i += run;
      position += size_t(run);
      if (position == length) {
        if (!voice.loop) {
          voice.finished = 1;
          break;
        }
        position = 0;
      }
    }
    voice.position = uint32_t(position);
    return;
  }
  // Interpolated frames. Each step adds the pitch to the fraction taken as a
  // float; when the pitch and the fraction are whole multiples of 2^-24
  // every fraction on the way is such a multiple below 1, so the float holds
  // it exactly and frame i sits at fraction + i * pitch, also exactly: the
  // frames then need not wait for one another.
  const auto whole24 = [](double x) { return std::floor(x * 16777216.0) == x * 16777216.0; };
  // (A sound of 2^38 frames or more would overflow the runs' step counts.)
  const bool exact = whole24(pitch) && whole24(voice.fraction) && uint64_t(length) < (uint64_t{1} << 38);
  int64_t base = int64_t(position);  // the position is base + the whole part of the step sum
  double start = voice.fraction;
  int first = 0;
  double fraction = voice.fraction;
  for (int i = 0; i < frames; ++i) {
    if (exact) {
      // The frames before the one that would read the sound's last frame
      // need no wrap test: mixed in one run.
      const int end = exactRunEnd(start, double(pitch), double(length) - 1.0 - double(base), first, i, frames);
      if (end > i) {
        addExactFrames(samples, channels, right, base, start, double(pitch), first, i, end, leftGain, rightGain, out);
        i = end - 1;
        continue;
      }
    }
    double t = 0;
    size_t whole = 0;
    if (exact) {
      t = start + double(i - first) * double(pitch);
      whole = size_t(t);
      position = size_t(base + int64_t(whole));
      fraction = t - double(whole);
    }
    if (position >= length) {
      if (!voice.loop) {
        voice.finished = 1;
        fraction = 0;
        break;
      }
      position %= length;
      if (exact) {
        base = int64_t(position);
        start = fraction;
        first = i;
      }
    }
    const size_t next = position + 1 < length ? position + 1 : (voice.loop ? 0 : position);
    const float* a = samples + position * channels;
    const float* b = samples + next * channels;
    const float f = float(fraction);
    out[2 * i] += (a[0] + f * (b[0] - a[0])) * leftGain;
    out[2 * i + 1] += (a[right] + f * (b[right] - a[right])) * rightGain;
    if (exact) continue;
    // s lies in [0.25, 5): the cast truncates it as trunc would, without a library call.
    const double s = double(f) + double(pitch);
    const size_t step = size_t(s);
    position += step;
    fraction = s - double(step);
  }
  if (exact && !voice.finished) {
    const double t = start + double(frames - first) * double(pitch);
    const size_t whole = size_t(t);
    position = size_t(base + int64_t(whole));
    fraction = t - double(whole);
  }
  voice.position = uint32_t(std::min<size_t>(position, UINT32_MAX));
  voice.fraction = float(fraction);
}
