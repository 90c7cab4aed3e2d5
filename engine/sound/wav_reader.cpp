// Reading a sound's WAV file: the chunk walk to its format and data, and the
// conversion of each sample to a float.
#include <cstdio>
#include <cstring>

#include "engine/sound/sound.h"

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

int fail(SoundData& sound, const char* reason) {
  std::printf("%s\n", reason);
  std::fflush(stdout);
  sound.samples.clear();
  return 0;
}

struct WavFormat {
  uint32_t tag = 0;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t bits = 0;
};

// A format chunk shorter than 16 bytes gives only the fields that fit in it.
WavFormat readFormat(const uint8_t* body, uint32_t size) {
  WavFormat f;
  if (size >= 2) f.tag = le16(body);
  if (size >= 4) f.channels = le16(body + 2);
  if (size >= 8) f.rate = le32(body + 4);
  if (size >= 16) f.bits = le16(body + 14);
  return f;
}

}  // namespace

int SoundData::readWav(const void* data, size_t size) {
  samples.clear();
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < 44) return fail(*this, "Invalid WAV: too small");
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return fail(*this, "Invalid WAV: missing RIFF/WAVE");
  WavFormat format;
  const uint8_t* sampleBytes = nullptr;
  size_t sampleSize = 0;
  // Each chunk is an id, a size and its body, padded to an even length; one
  // that claims more than the file holds ends the walk.
  size_t at = 12;
  while (size - at >= 8) {
    const uint8_t* chunk = bytes + at;
    const uint32_t length = le32(chunk + 4);
    if (length > size - at - 8) break;
    if (std::memcmp(chunk, "fmt ", 4) == 0) format = readFormat(chunk + 8, length);
    if (std::memcmp(chunk, "data", 4) == 0) {
      sampleBytes = chunk + 8;
      sampleSize = length;
    }
    const size_t next = size_t(length) + 8 + (length & 1);
    if (next > size - at) break;
    at += next;
  }
  if (!sampleBytes) return fail(*this, "Invalid WAV: no data chunk");
  if (format.channels != 1 && format.channels != 2) {
    std::printf("Only mono or stereo supported\n");
    std::fflush(stdout);
  }
  const bool pcm = format.tag == 1;
  if (pcm && format.bits != 16 && format.bits != 24 && format.bits != 32)
    return fail(*this, "Unsupported PCM bit depth");
  if (!pcm && !(format.tag == 3 && format.bits == 32)) return fail(*this, "Unsupported WAV format");
  const size_t width = format.bits / 8;
  const size_t count = sampleSize / width;
  samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = sampleBytes + i * width;
    float value = 0;
    if (!pcm) {
      std::memcpy(&value, p, 4);
    } else if (width == 2) {
      value = float(int16_t(le16(p))) * (1.0f / 32768.0f);
    } else if (width == 3) {
      // The sign comes from the top bit of the third byte.
      const int32_t n = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      value = float(n) * (1.0f / 8388608.0f);
    } else {
      value = float(int32_t(le32(p))) * (1.0f / 2147483648.0f);
    }
    samples[i] = value;
  }
  sampleRate = int32_t(format.rate);
  channels = int32_t(format.channels);
  return 1;
}
