// Writing and reading WAV files: the fixed 16-bit header of what we write,
// and the chunk walk to the format and data of what we read.
#include "engine/sound/samples/wav.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/sound/samples/byte_reader.h"
#include "support/core_output.h"

namespace klu::sound {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void putText(std::vector<uint8_t>& out, const char* text) {
  out.insert(out.end(), text, text + std::strlen(text));
}

bool fail(const char* reason) {
  klu::writeCoreOutput(std::string(reason) + "\n");
  return false;
}

struct WavFormat {
  uint32_t tag = 0;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t bits = 0;
  bool tooShort = false;  // a "fmt " body that cannot hold its fields
};

constexpr uint32_t kExtensibleTag = 0xFFFE;
// The fixed tail of the subformat GUID of every standard format code.
constexpr uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// An extensible format names its real one in its subformat; PCM and float
// read as their plain forms, anything else keeps the extensible tag.
uint32_t plainTag(uint32_t tag, const uint8_t* body, uint64_t length) {
  if (tag != kExtensibleTag || length < 40 || std::memcmp(body + 26, kSubformatTail, 14) != 0) return tag;
  const uint32_t sub = le16(body + 24);
  return sub == 1 || sub == 3 ? sub : tag;
}

float sampleAt(const uint8_t* p, const WavFormat& f) {
  if (f.tag == 3) {
    float value;
    std::memcpy(&value, p, 4);
    return value;
  }
  if (f.bits == 16) return float(int16_t(le16(p))) * (1.0f / 32768.0f);
  if (f.bits == 24) {
    // The sign comes from the top bit of the third byte.
    const int32_t n = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
    return float(n) * (1.0f / 8388608.0f);
  }
  return float(int32_t(le32(p))) * (1.0f / 2147483648.0f);
}

}  // namespace

std::vector<uint8_t> encodeWav(const float* samples, uint32_t sampleCount, int32_t sampleRate, int32_t channels) {
  std::vector<uint8_t> out;
  const uint32_t dataSize = 2u * sampleCount;
  out.reserve(size_t(dataSize) + 44);
  putText(out, "RIFF");
  put32(out, 36u + dataSize);
  putText(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, 1);
  put16(out, uint32_t(channels));
  put32(out, uint32_t(sampleRate));
  put32(out, uint32_t(sampleRate) * uint32_t(channels) * 2u);
  put16(out, uint32_t(channels) * 2u);
  put16(out, 16);
  putText(out, "data");
  put32(out, dataSize);
  // The samples are written in place: a push per byte took longer than the
  // synthesis of a short sound effect.
  out.resize(out.size() + size_t(dataSize));
  uint8_t* at = out.data() + 44;
  for (uint32_t i = 0; i < sampleCount; ++i, at += 2) {
    float x = samples[i];
    x = std::isnan(x) || x > 1.0f ? 1.0f : x;
    x = x < -1.0f ? -1.0f : x;
    const uint32_t v = uint32_t(int32_t(x * 32767.0f));
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
  }
  return out;
}

bool readWav(SampleBuffer& out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < 44) return fail("Invalid WAV: too small");
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return fail("Invalid WAV: missing RIFF/WAVE");
  WavFormat format;
  const uint8_t* sampleBytes = nullptr;
  uint64_t sampleSize = 0;
  // Positions and sizes are 64-bit so a chunk size near 4 GB cannot wrap.
  uint64_t at = 12;
  while (size - at >= 8) {
    const uint8_t* chunk = bytes + at;
    const uint64_t length = le32(chunk + 4);
    if (length > size - at - 8) break;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      format = WavFormat{};
      if (length >= 16) {
        format.tag = plainTag(le16(body), body, length);
        format.channels = le16(body + 2);
        format.rate = le32(body + 4);
        format.bits = le16(body + 14);
      } else {
        format.tooShort = true;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      sampleBytes = body;
      sampleSize = length;
    }
    const uint64_t next = length + 8 + (length & 1);
    if (next > size - at) break;
    at += next;
  }
  if (!sampleBytes) return fail("Invalid WAV: no data chunk");
  if (format.tooShort) return fail("Unsupported WAV format");
  if (format.channels != 1 && format.channels != 2) return fail("Only mono or stereo supported");
  if (format.tag == 1 && format.bits != 16 && format.bits != 24 && format.bits != 32)
    return fail("Unsupported PCM bit depth");
  if (format.tag != 1 && !(format.tag == 3 && format.bits == 32)) return fail("Unsupported WAV format");
  const uint64_t width = format.bits / 8;
  const uint64_t count = sampleSize / width;
  std::vector<float> samples(count);
  for (uint64_t i = 0; i < count; ++i) samples[i] = sampleAt(sampleBytes + i * width, format);
  out.samples = std::move(samples);
  out.sampleRate = int32_t(format.rate);
  out.channels = uint16_t(format.channels);
  return true;
}

bool decodeWav(const void* bytes, size_t size, SampleBuffer& out) {
  if (!bytes) return false;
  SampleBuffer fresh;
  if (!readWav(fresh, bytes, size) || fresh.channels == 0 || fresh.sampleRate == 0) return false;
  out = std::move(fresh);
  return true;
}

}  // namespace klu::sound
