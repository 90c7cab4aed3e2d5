// The decoded form of any sound file: interleaved float samples with their
// rate and channel count. WAV and Ogg readers fill it; the mixer, previews
// and sound banks read it.
#pragma once

#include <cstdint>
#include <vector>

namespace klu::sound {

struct SampleBuffer {
  std::vector<float> samples;  // channels interleaved, nominally -1..1
  int32_t sampleRate = 0;
  uint16_t channels = 0;

  size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

}  // namespace klu::sound
