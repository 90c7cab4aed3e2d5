/*
 * Computes a CRC-32 bit by bit, without a table, chaining chunks through `crc`.
 */
#include <zlib.h>

#include <cstdint>

uLong crc32_z(uLong crc, const unsigned char* bytes, size_t length) {
  uint32_t c = ~uint32_t(crc);
  for (size_t i = 0; i < length; ++i) {
    c ^= bytes[i];
    // The mask is all ones when the low bit is set, else zero.
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
