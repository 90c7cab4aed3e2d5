// WAV playing time from the "fmt " byte rate and the "data" chunk's size.
#include <cstring>

#include "project/catalogue/asset_catalogue.h"

namespace klu {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

float wavDuration(const uint8_t* bytes, size_t length) {
  // The 20 bytes are the 12-byte RIFF header and one chunk header of 8, so `length - at` starts at
  // 8 or more and cannot wrap.
  if (!bytes || length < 20 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return 0;
  uint32_t byteRate = 0;
  size_t at = 12;
  while (length - at >= 8) {
    const uint8_t* chunk = bytes + at;
    const uint64_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && length - at >= 24) byteRate = le32(chunk + 16);
    if (std::memcmp(chunk, "data", 4) == 0) {
      const uint64_t present = length - at - 8;
      // A declared size past the end counts the bytes present: 88200 of them at 44100 a second
      // give 2.0.
      const uint64_t data = size < present ? size : present;
      return byteRate == 0 ? 0.0f : float(double(data) / double(byteRate));
    }
    // Odd chunks carry a pad byte, so a body of 5 moves on by 14; 64 bits keep a huge size from
    // wrapping.
    const uint64_t next = uint64_t(at) + 8 + size + (size & 1);
    if (next > length || length - next < 8) return 0;
    at = size_t(next);
  }
  return 0;
}

}  // namespace klu
