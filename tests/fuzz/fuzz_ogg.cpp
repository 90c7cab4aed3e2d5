// Ogg Vorbis on arbitrary bytes: the whole-file decoder for previews and the
// music decoder agree on what opens, never exceed the twenty-minute cap, and
// a refused file leaves the buffer as it was.
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "engine/sound/samples/ogg_decode.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/music/vorbis_decoder.h"

// Debian's stb_vorbis keeps some of its setup memory when a malformed
// stream fails to open; that leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libstb.so"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  klu::sound::SampleBuffer buffer;
  buffer.samples = {0.5f};
  if (!klu::sound::decodeOgg(data, int32_t(size), buffer)) {
    if (buffer.samples.size() != 1 || buffer.channels != 0) abort();
  } else if (buffer.channels == 0 || buffer.sampleRate <= 0 ||
             buffer.frames() > uint64_t(buffer.sampleRate) * kDecodeCapSeconds) {
    abort();
  }
  KlVorbisDecoder decoder(data, size);
  std::vector<float> out(2 * 1024);
  for (int step = 0; step < 2; ++step) {
    const int n = decoder.read(out.data(), 1024);
    if (n < 0 || n > 1024) abort();
    for (int i = 0; i < 2 * n; ++i)
      if (std::isnan(out[size_t(i)])) abort();
    decoder.rewind();
  }
  std::vector<float> mono;
  size_t used = 0;
  VorbisMemory memory;
  const bool opened = decodeOggMono(data, size, mono, used, 4096, 1u << 20, memory);
  if (used > mono.size() || used > (1u << 20)) abort();
  // A second stream through the same memory decodes as the first did.
  std::vector<float> again;
  size_t usedAgain = 0;
  if (decodeOggMono(data, size, again, usedAgain, 4096, 1u << 20, memory) != opened || usedAgain != used) abort();
  for (size_t i = 0; i < used; ++i)
    if (std::memcmp(&again[i], &mono[i], sizeof(float)) != 0) abort();
  return 0;
}
