// klu::sound::readWav on arbitrary bytes: a refusal leaves the buffer as it was; what it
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
#include "engine/sound/samples/wav.h"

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
  const bool read = klu::sound::readWav(sound, data, size);
  if (!read) {
    if (!sound.samples.empty() || sound.channels != 0) abort();
  } else if (!sound.samples.empty() && (size < kHeaderBytes || sound.samples.size() > (size - kHeaderBytes) / 2)) {
    abort();
  }
  SoundData held;
  held.samples.assign(7, 0.25f);
  held.channels = 5;
  held.sampleRate = 3;
  const bool heldRead = klu::sound::readWav(held, data, size);
  if (!heldRead && (held.samples.size() != 7 || held.channels != 5)) abort();
  if (heldRead != read || (read && held.samples.size() != sound.samples.size()) ||
      (read && !sound.samples.empty() &&
       std::memcmp(held.samples.data(), sound.samples.data(), sound.samples.size() * sizeof(float)) != 0))
    abort();
  if (read && (held.channels != sound.channels || held.sampleRate != sound.sampleRate)) abort();
  if (read) {
    mixOnce(sound, 1, false);
    mixOnce(sound, 1.37f, true);
    mixOnce(sound, 0.3f, false);
  }
  return 0;
}
