// Whole-stream Ogg Vorbis decoding for SoundFont 3 samples and for previews
// and imports of Ogg files.
#include "engine/sound/ogg_decode.h"

#include <algorithm>
#include <climits>
#include <new>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

// Decodes Ogg Vorbis held in memory, either appending the first channel to a float buffer after
// what it already holds, or reading a stream with all its channels into a new sample buffer. Both
// ways stop at a cap and close the stream before they return. The float buffer grows ahead of
// need, so its size can exceed its contents, and the caller's used count marks where those end.
constexpr size_t kMebiFloats = 1048576;

stb_vorbis* openStream(const uint8_t* bytes, uint64_t size) {
  if (!bytes || size == 0 || size > uint64_t(INT_MAX)) return nullptr;
  int error = 0;
  return stb_vorbis_open_memory(bytes, int(size), &error, nullptr);
}

}  // namespace

// Doubles up to 1048576 floats and then adds that many at a time: 1048576 leads to 2097152, then
// to 3145728. firstStep must be above zero, since the sizes grow from it.
size_t nextDecodeStep(size_t current, size_t firstStep) {
  if (current == 0) return firstStep;
  return current + std::min(current, kMebiFloats);
}

bool growDecodeBuffer(std::vector<float>& out, size_t wanted, size_t firstStep) {
  if (wanted <= out.size()) return true;
  size_t next = out.empty() ? firstStep : out.size();
  while (next < wanted) next = nextDecodeStep(next, firstStep);
  try {
    out.resize(next);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool decodeOggMono(const uint8_t* bytes, uint64_t size, std::vector<float>& out, size_t& used, size_t firstStep,
                   size_t capFloats) {
  stb_vorbis* stream = openStream(bytes, size);
  if (!stream) return false;
  bool ok = true;
  for (;;) {
    int channels = 0;
    float** frame = nullptr;
    const int n = stb_vorbis_get_frame_float(stream, &channels, &frame);
    if (n <= 0 || channels <= 0) break;
    // With a cap of 10000, 9500 used and a frame of 1024, 500 are taken and decoding ends. Being
    // past the cap gives 0 instead of wrapping around.
    const size_t take = std::min(size_t(n), capFloats > used ? capFloats - used : 0);
    if (take == 0) break;
    if (!growDecodeBuffer(out, used + take, firstStep)) {
      ok = false;
      break;
    }
    std::copy(frame[0], frame[0] + take, out.begin() + std::ptrdiff_t(used));
    used += take;
    if (take < size_t(n)) break;
  }
  stb_vorbis_close(stream);
  return ok;
}

bool decodeOggWhole(const uint8_t* bytes, uint64_t size, klu::sound::SampleBuffer& out) {
  stb_vorbis* stream = openStream(bytes, size);
  if (!stream) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(stream);
  const int channels = info.channels;
  std::vector<float> samples;
  bool ok = channels > 0 && channels <= 0xFFFF && info.sample_rate > 0;
  if (ok) {
    const uint64_t capFrames = uint64_t(info.sample_rate) * kDecodeCapSeconds;
    std::vector<short> block(size_t(4096) * size_t(channels));
    uint64_t frames = 0;
    while (frames < capFrames) {
      // The length passed is in shorts, but n counts frames, so the copy below multiplies by the
      // channels.
      const int n = stb_vorbis_get_samples_short_interleaved(stream, channels, block.data(), int(block.size()));
      if (n <= 0) break;
      const uint64_t take = std::min<uint64_t>(uint64_t(n), capFrames - frames);
      for (uint64_t i = 0; i < take * uint64_t(channels); ++i) samples.push_back(float(block[i]) * (1.0f / 32768.0f));
      frames += take;
    }
    // A stream that opens yet yields no frame fails, and out is then left as it was.
    ok = frames > 0;
  }
  stb_vorbis_close(stream);
  if (!ok) return false;
  out.samples = std::move(samples);
  out.sampleRate = int32_t(info.sample_rate);
  out.channels = uint16_t(channels);
  return true;
}
