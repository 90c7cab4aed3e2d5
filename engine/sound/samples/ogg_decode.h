// Ogg Vorbis streams decoded whole from memory through stb_vorbis, both
// capped at twenty minutes so that a small file cannot ask for gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/samples/sample_buffer.h"

constexpr uint32_t kDecodeCapSeconds = 20 * 60;
constexpr uint64_t kDecodeCapFrames44k = uint64_t(kDecodeCapSeconds) * 44100;  // 52,920,000

// Whether the stream's comment header holds the counts and lengths it
// claims; stb_vorbis allocates by them unchecked, so a stream that lies is
// refused before it is opened.
bool oggCommentsFit(const uint8_t* bytes, uint64_t size);

// The granule position of the stream's last page: for a mono stream, the
// samples it decodes to. 0 when no page is found there.
uint64_t oggLastGranule(const uint8_t* bytes, uint64_t size);

struct stb_vorbis;

// stb_vorbis takes all its memory from this buffer, so that sizes read from
// a damaged stream fail as out of memory instead of asking the system for
// gigabytes. Null when the bytes do not open.
constexpr size_t kVorbisMemoryBytes = size_t(16) << 20;
// Left unfilled: stb_vorbis touches only what it uses, and zeroing 16 MiB for
// each of a SoundFont's many samples made loading it crawl.
// A buffer already held is used again, so many short streams decoded one
// after another share one.
using VorbisMemory = std::unique_ptr<char[]>;
stb_vorbis* openVorbis(const uint8_t* bytes, uint64_t size, VorbisMemory& memory);

// Appends the first channel of every decoded frame to `out`, growing it in
// steps (the first of `firstStep` floats, then doubling by at most 1 Mi
// floats) and never beyond `capFloats` in all; false when the stream cannot
// be opened or the buffer cannot grow. `memory` is stb_vorbis's, kept for the next stream.
bool decodeOggMono(const uint8_t* bytes, uint64_t size, std::vector<float>& out, size_t& used, size_t firstStep,
                   size_t capFloats, VorbisMemory& memory);

// The floats of a growing buffer: first `firstStep`, then doubling by at most 1 Mi.
size_t nextDecodeStep(size_t current, size_t firstStep);
// Grows `out` by those steps until it holds `wanted` floats; false when memory runs out.
bool growDecodeBuffer(std::vector<float>& out, size_t wanted, size_t firstStep);

// All channels as 16-bit values x 2^-15, at the stream's own rate; false for
// a stream without channels or samples.
bool decodeOggWhole(const uint8_t* bytes, uint64_t size, klu::sound::SampleBuffer& out);
