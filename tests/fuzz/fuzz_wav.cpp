// SoundData::readWav on arbitrary bytes: a refusal leaves no samples; what it
// reads fits in the file's data chunk, is read the same into a sound that
// held other samples, and mixes within its samples at any pitch, looping or
// not. A partial last frame may stay in the samples: the mixer takes whole
// frames only.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sound/sound.h"

namespace {

// The smallest file with samples: the RIFF header, a 16-byte "fmt " chunk
// and the "data" chunk's header, and samples of at least two bytes.
constexpr size_t kHeaderBytes = 12 + 8 + 16 + 8;

void mixOnce(const SoundData& sound, float pitch, bool loop) {
  SoundComponent voice{};
  voice.volume = 1;
  voice.pitch = pitch;
  voice.loop = loop;
  voice.delay = 3;
  std::vector<float> out(2 * 300);
  mixSoundVoice(voice, sound, out.data(), 300);
  bool finite = true;
  for (float s : sound.samples) finite &= std::isfinite(s) && std::fabs(s) <= 1e30f;
  if (!finite) return;
  for (float s : out)
    if (!std::isfinite(s)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoundData sound;
  const int read = sound.readWav(data, size);
  if (read != 0 && read != 1) abort();
  if (read == 0) {
    if (!sound.samples.empty()) abort();
  } else if (!sound.samples.empty() && (size < kHeaderBytes || sound.samples.size() > (size - kHeaderBytes) / 2)) {
    abort();
  }
  SoundData held;
  held.samples.assign(7, 0.25f);
  held.channels = 5;
  held.sampleRate = 3;
  if (held.readWav(data, size) != read || held.samples.size() != sound.samples.size() ||
      (!sound.samples.empty() &&
       std::memcmp(held.samples.data(), sound.samples.data(), sound.samples.size() * sizeof(float)) != 0))
    abort();
  if (read == 1 && (held.channels != sound.channels || held.sampleRate != sound.sampleRate)) abort();
  if (read == 1) {
    mixOnce(sound, 1, false);
    mixOnce(sound, 1.37f, true);
    mixOnce(sound, 0.3f, false);
  }
  return 0;
}
