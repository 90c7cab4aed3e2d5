// WAV bytes from outside through the effects' reader and every effect, with
// parameters taken from the input's last bytes: the result is a playable WAV
// (the input itself, or a mono 16-bit file the reader takes back).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sound/audio_fx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16) || size < 40) return 0;
  klu::sound::FxParams params;
  std::memcpy(&params, data, sizeof params);
  const std::vector<uint8_t> wav(data + sizeof params, data + size);
  for (unsigned kind = 0; kind < 9; kind++) {
    const std::vector<uint8_t> out = klu::sound::applyAudioFx(wav, kind, params);
    if (out == wav) continue;
    std::vector<float> mono;
    int rate = 0;
    if (!klu::sound::readWavMono16(out, mono, rate) || mono.empty() || rate <= 0) abort();
  }
  return 0;
}
