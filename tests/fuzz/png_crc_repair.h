// Mutations rarely keep a PNG chunk's CRC, and a critical chunk that fails
// its CRC is refused before the decoder sees it: a copy with each whole
// chunk's CRC made right lets a fuzz target reach the decoder past that
// check as well.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelto_fuzz {

// The bytes with the CRC of every chunk that lies whole inside them
// rewritten; a copy of them as they are when they are no PNG.
inline std::vector<uint8_t> withRightPngCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(data, data + size);
  if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) return out;
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = uint32_t(out[at]) << 24 | uint32_t(out[at + 1]) << 16 | uint32_t(out[at + 2]) << 8 |
                            out[at + 3];
    if (length > size - at - 12) break;
    const uint32_t crc = uint32_t(crc32_z(0, out.data() + at + 4, size_t(4) + length));
    uint8_t* field = out.data() + at + 8 + length;
    for (int i = 0; i < 4; ++i) field[i] = uint8_t(crc >> (24 - 8 * i));
    at += size_t(12) + length;
  }
  return out;
}

}  // namespace kelto_fuzz
