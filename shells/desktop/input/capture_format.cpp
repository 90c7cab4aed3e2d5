/*
 * Decides whether a device's sample layout can be recorded and converts its buffers to interleaved
 * floats. The check and the conversion are a pair: toFloat reads by container size without testing
 * it again, so it must be given a format that captureFormatOf accepted.
 */
#include "shells/desktop/input/capture_format.h"

#include <cstring>

namespace klshell {
namespace {

bool integerBits(uint16_t bits) { return bits == 16 || bits == 24 || bits == 32; }

}  // namespace

bool captureFormatOf(const WaveFormat* format, CaptureFormat& out) {
  if (!format || format->channels == 0 || format->sampleRate == 0 || format->blockAlign == 0) return false;
  const uint16_t bits = format->bitsPerSample;
  bool isFloat = false;
  uint16_t valid = bits;
  switch (format->tag) {
    case kWavePcm:
      if (!integerBits(bits)) return false;
      break;
    case kWaveFloat:
      if (bits != 32) return false;
      isFloat = true;
      break;
    case kWaveExtensible:
      // The valid bits and the sub-format belong to the 22-byte extension, so a shorter one is
      // refused before they are used.
      if (format->extraSize < 22) return false;
      if (format->subFormat == WaveSubFormat::ieeeFloat) {
        if (bits != 32) return false;
        isFloat = true;
      } else if (format->subFormat == WaveSubFormat::pcm) {
        if (!integerBits(bits)) return false;
      } else {
        return false;
      }
      if (format->validBits != 0) valid = format->validBits;
      break;
    default:
      return false;
  }
  // A frame may be padded but not too short: two 24-bit channels need 2 x 24 / 8 = 6 bytes, so 8
  // passes and 4 is refused.
  if (uint32_t(format->blockAlign) < uint32_t(format->channels) * bits / 8) return false;
  out = CaptureFormat{format->sampleRate, format->channels, bits, valid, isFloat, format->blockAlign};
  return true;
}

void toFloat(const CaptureFormat& format, const uint8_t* data, unsigned frames, std::vector<float>& out) {
  if (frames == 0 || format.channels == 0 || !data) return;
  const uint32_t bytes = format.bitsPerSample / 8;
  out.reserve(out.size() + size_t(frames) * format.channels);
  for (unsigned i = 0; i < frames; ++i) {
    // Stepping by blockAlign skips any padding after the last channel.
    const uint8_t* frame = data + size_t(i) * format.blockAlign;
    for (uint32_t c = 0; c < format.channels; ++c) {
      const uint8_t* p = frame + size_t(c) * bytes;
      float v = 0;
      if (format.isFloat) {
        std::memcpy(&v, p, 4);
      } else if (bytes == 2) {
        // Bytes 00 80 form 0x8000, which is -32768 as signed and gives exactly -1.0.
        v = float(int16_t(uint16_t(p[0] | p[1] << 8))) * (1.0f / 32768.0f);
      } else if (bytes == 3) {
        // The top byte's sign is carried down by the arithmetic shift.
        const int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        v = float(s) * (1.0f / 8388608.0f);
      } else {
        const int32_t s = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        // Scaled in double, which holds every 32-bit integer exactly, so rounding to float happens
        // once.
        v = float(double(s) * (1.0 / 2147483648.0));
      }
      out.push_back(v);
    }
  }
}

}  // namespace klshell
