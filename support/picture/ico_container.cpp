/*
 * Takes the largest picture out of an icon file as an image file of its own. The directory is
 * checked first, then the entry with the most pixels is chosen. PNG data is copied as it is, while
 * a bitmap gains a file header and gives up its mask separately. The output is written only after
 * the bounds checks pass, so a false return leaves it untouched.
 */
#include "support/picture/ico_container.h"

#include <cstring>

namespace klu {

namespace {

constexpr size_t kDirectoryBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kBmpFileHeaderBytes = 14;

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The BMP file of a headerless bitmap: its rows, without the mask's half of
// the height, and the mask when the colours carry no alpha.
bool bmpFromDib(const uint8_t* dib, size_t size, IcoPicture& out) {
  if (size < 40) return false;
  const uint32_t headerBytes = le32(dib);
  const int32_t width = int32_t(le32(dib + 4));
  const int32_t doubled = int32_t(le32(dib + 8));
  const uint32_t bits = le16(dib + 14);
  // The stored height covers picture and mask together, so it must be at least 2. Negative heights
  // are refused.
  if (headerBytes < 40 || headerBytes > size || width <= 0 || doubled <= 1 || bits == 0 || bits > 32) return false;
  const uint32_t height = uint32_t(doubled) / 2;
  uint64_t paletteEntries = le32(dib + 32);
  // A count of zero means a full palette: 256 entries, or 1024 bytes, at 8 bits.
  if (paletteEntries == 0 && bits <= 8) paletteEntries = uint64_t(1) << bits;
  // Rows are padded to 4 bytes: 17 pixels at 24 bits need 51 bytes and take 52.
  const uint64_t colourStride = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t colourStart = uint64_t(headerBytes) + paletteEntries * 4;
  const uint64_t colourEnd = colourStart + colourStride * height;
  if (colourEnd > size) return false;
  out.file.assign(kBmpFileHeaderBytes + size_t(colourEnd), 0);
  uint8_t* file = out.file.data();
  file[0] = 'B';
  file[1] = 'M';
  put32(file + 2, uint32_t(out.file.size()));
  // The pixels' place in the new file: with a 40-byte header and 256 palette entries, 14 + 40 +
  // 1024 = 1078.
  put32(file + 10, uint32_t(kBmpFileHeaderBytes + colourStart));
  std::memcpy(file + kBmpFileHeaderBytes, dib, size_t(colourEnd));
  // Must follow the copy, which brings the doubled height with it.
  put32(file + kBmpFileHeaderBytes + 8, height);
  out.mask.clear();
  out.maskStride = 0;
  if (bits < 32) {
    const uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
    // A missing or cut-off mask is no failure; the picture is then returned with an empty one.
    if (colourEnd + maskStride * height <= size) {
      out.maskStride = size_t(maskStride);
      out.mask.assign(dib + colourEnd, dib + colourEnd + maskStride * height);
    }
  }
  return true;
}

}  // namespace

bool looksLikeIco(const uint8_t* data, size_t size) {
  return data && size >= kDirectoryBytes + kEntryBytes && le16(data) == 0 && le16(data + 2) == 1 &&
         le16(data + 4) >= 1;
}

bool largestIcoPicture(const uint8_t* data, size_t size, IcoPicture& out) {
  if (!looksLikeIco(data, size)) return false;
  const size_t count = le16(data + 4);
  if (kDirectoryBytes + count * kEntryBytes > size) return false;
  const uint8_t* best = nullptr;
  uint32_t bestPixels = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + kDirectoryBytes + i * kEntryBytes;
    // A side of 0 stands for 256.
    const uint32_t w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
    // Among entries of equal size the last one wins.
    if (!best || w * h >= bestPixels) {
      best = entry;
      bestPixels = w * h;
    }
  }
  const uint64_t length = le32(best + 8), offset = le32(best + 12);
  // Both values are 64-bit, so their sum cannot wrap past the check.
  if (length == 0 || offset + length > size) return false;
  const uint8_t* picture = data + offset;
  if (length >= 8 && std::memcmp(picture, "\x89PNG\r\n\x1a\n", 8) == 0) {
    out.file.assign(picture, picture + length);
    out.mask.clear();
    out.maskStride = 0;
    return true;
  }
  return bmpFromDib(picture, size_t(length), out);
}

}  // namespace klu
