// Ogg Vorbis streams decoded whole from memory through stb_vorbis, both
// capped at twenty minutes so that a small file cannot ask for gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/sample_buffer.h"

constexpr uint32_t kDecodeCapSeconds = 20 * 60;
constexpr uint64_t kDecodeCapFrames44k = uint64_t(kDecodeCapSeconds) * 44100;  // 52,920,000

// Appends the first channel of every decoded frame to `out`, growing it in
// steps (the first of `firstStep` floats, then doubling by at most 1 Mi
// floats) and never beyond `capFloats` in all; false when the stream cannot
// be opened or the buffer cannot grow.
bool decodeOggMono(const uint8_t* bytes, uint64_t size, std::vector<float>& out, size_t& used, size_t firstStep,
                   size_t capFloats);

// The floats of a growing buffer: first `firstStep`, then doubling by at most 1 Mi.
size_t nextDecodeStep(size_t current, size_t firstStep);
// Grows `out` by those steps until it holds `wanted` floats; false when memory runs out.
bool growDecodeBuffer(std::vector<float>& out, size_t wanted, size_t firstStep);

// All channels as 16-bit values x 2^-15, at the stream's own rate; false for
// a stream without channels or samples.
bool decodeOggWhole(const uint8_t* bytes, uint64_t size, klu::sound::SampleBuffer& out);
