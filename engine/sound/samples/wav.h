// WAV files: the one writer of every sound the system makes (16-bit PCM with
// a 44-byte header) and the strict reader of PCM 16/24/32 and float files,
// mono or stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/samples/sample_buffer.h"

namespace klu::sound {

// `sampleCount` counts samples over all channels, already interleaved.
std::vector<uint8_t> encodeWav(const float* samples, uint32_t sampleCount, int32_t sampleRate, int32_t channels);

// On failure prints one line naming the fault, returns false and leaves
// `out` as it was.
bool readWav(SampleBuffer& out, const void* bytes, size_t size);

// readWav into a fresh buffer that must also have a rate and channels; `out`
// is untouched on failure.
bool decodeWav(const void* bytes, size_t size, SampleBuffer& out);

}  // namespace klu::sound
