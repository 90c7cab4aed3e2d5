// Small functions every sound view and the sound bank share: a whole Ogg
// file as samples, the stereo 44100 Hz buffer the preview player plays, the
// peaks of waveform drawings and the two time labels of the sound panes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/samples/sample_buffer.h"

namespace klu::sound {

// False for null bytes or what is not an Ogg Vorbis stream; `out` untouched then.
bool decodeOgg(const void* bytes, int32_t size, SampleBuffer& out);

// Interleaved frames at another rate, each sample linear between its two
// neighbours; the count is frames x toRate / fromRate, rounded down.
std::vector<float> resampleLinear(const float* samples, uint32_t frames, uint32_t channels, uint32_t fromRate,
                                  uint32_t toRate);

// `stride` is the number of interleaved channels; mono is doubled and
// channels after the second are dropped. Never null.
std::shared_ptr<std::vector<float>> toStereo44k(const float* samples, uint32_t frames, uint32_t stride,
                                                uint32_t sampleRate);

std::vector<float> peaks(const float* samples, uint32_t frames, uint32_t stride, uint32_t buckets,
                         bool firstChannel);

// "250 ms" below one second, else "12.3 s".
std::string durationText(float seconds);
// "1:15.9"
std::string clockText(double seconds);

}  // namespace klu::sound
