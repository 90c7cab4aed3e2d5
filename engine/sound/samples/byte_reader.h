// Little- and big-endian numbers from outside bytes, and a cursor over a
// byte range whose every read is checked against the range's end in 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
inline uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | uint32_t(p[1]); }
inline uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }

// Reads past the end fail and leave the cursor at the end.
struct ByteCursor {
  const uint8_t* bytes = nullptr;
  uint64_t size = 0;
  uint64_t at = 0;

  uint64_t left() const { return at < size ? size - at : 0; }
  bool has(uint64_t n) const { return n <= left(); }
  bool skip(uint64_t n) {
    if (!has(n)) {
      at = size;
      return false;
    }
    at += n;
    return true;
  }
  bool byte(uint8_t& out) {
    if (!has(1)) return false;
    out = bytes[at++];
    return true;
  }
  const uint8_t* here() const { return bytes + at; }
};
