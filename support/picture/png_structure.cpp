// Chunks are a 4-byte big-endian length, a 4-byte type, the data and a CRC.
#include "support/picture/png_structure.h"

#include <zlib.h>

#include <cstring>

namespace klu {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type and CRC
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr size_t kHeaderLength = 13;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A critical chunk (its type's first letter upper case) whose CRC fails is
// damage the picture cannot be trusted past; an ancillary one is only
// commentary, so its CRC is left alone as PNG readers do.
bool criticalChunkDamaged(const uint8_t* type, uint32_t length) {
  if (type[0] & 0x20) return false;
  const uLong crc = crc32_z(0, type, size_t(4) + length);
  return uint32_t(crc) != be32(type + 4 + length);
}

// Samples per pixel of each colour type; 0 for the types PNG does not define.
unsigned samplesPerPixel(uint8_t colourType) {
  switch (colourType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

}  // namespace

bool scanPngStructure(const uint8_t* data, size_t size, PngHeader* header) {
  if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
  PngHeader found;
  uint64_t compressedBytes = 0;
  bool sawHeader = false;
  size_t at = sizeof kSignature;
  while (true) {
    if (size - at < kChunkOverhead) return false;
    const uint32_t length = be32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > kMaxChunkLength || length > size - at - kChunkOverhead) return false;
    const uint8_t* body = data + at + 8;
    if (criticalChunkDamaged(type, length)) return false;
    if (!sawHeader) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != kHeaderLength) return false;
      found.width = be32(body);
      found.height = be32(body + 4);
      found.bitDepth = body[8];
      found.colourType = body[9];
      sawHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressedBytes += length;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += kChunkOverhead + length;
  }
  const unsigned samples = samplesPerPixel(found.colourType);
  if (samples == 0 || found.bitDepth == 0 || found.bitDepth > 16) return false;
  if (found.width > kMaxChunkLength || found.height > kMaxChunkLength) return false;
  const uint64_t pixels = uint64_t(found.width) * found.height;
  const uint64_t bitsPerPixel = uint64_t(found.bitDepth) * samples;
  if (pixels > UINT64_MAX / bitsPerPixel) return false;
  const uint64_t leastRawBytes = pixels * bitsPerPixel / 8;
  if (leastRawBytes / kMaxDeflateRatio > compressedBytes) return false;
  if (header) *header = found;
  return true;
}

}  // namespace klu
