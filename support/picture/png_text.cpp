// Chunks are a 4-byte big-endian length, a 4-byte type, the data and a CRC
// over the type and the data; a tEXt chunk's data is the keyword, a NUL and
// the text.
#include "support/picture/png_text.h"

#include <zlib.h>

#include <cstring>

namespace klu {
namespace {

// Inserts a text chunk into a PNG held in memory and finds one again by its keyword. Both
// directions depend on the header chunk having a fixed length, so the first chunk after it starts
// at a known offset. Writing builds the chunk apart and splices it in there; reading walks the
// chunks from there and stops at the picture data.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkOverhead = 12;  // length, type and CRC
// 8 signature bytes, 12 of overhead and 13 of header data put the next chunk at byte 33.
constexpr size_t kAfterHeader = sizeof kSignature + kChunkOverhead + 13;
constexpr size_t kMaxKeyword = 79;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void appendBe32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Checks only the signature and the header's length and type, not its CRC.
bool opensWithHeader(const uint8_t* data, size_t size) {
  return data && size >= kAfterHeader && std::memcmp(data, kSignature, sizeof kSignature) == 0 &&
         be32(data + sizeof kSignature) == 13 && std::memcmp(data + sizeof kSignature + 4, "IHDR", 4) == 0;
}

}  // namespace

// An older chunk with the same keyword stays in the file. The new one stands before it, so pngText
// finds the new text.
std::vector<uint8_t> withPngText(const std::vector<uint8_t>& png, std::string_view keyword, std::string_view text) {
  if (!opensWithHeader(png.data(), png.size()) || keyword.empty() || keyword.size() > kMaxKeyword ||
      keyword.find('\0') != std::string_view::npos)
    return png;
  // The 1 is the NUL: an 8-byte keyword with a 3-byte text gives 12.
  const size_t length = keyword.size() + 1 + text.size();
  std::vector<uint8_t> chunk;
  chunk.reserve(kChunkOverhead + length);
  appendBe32(chunk, uint32_t(length));
  appendBe32(chunk, uint32_t('t') << 24 | uint32_t('E') << 16 | uint32_t('X') << 8 | uint32_t('t'));
  chunk.insert(chunk.end(), keyword.begin(), keyword.end());
  chunk.push_back(0);
  chunk.insert(chunk.end(), text.begin(), text.end());
  // The CRC leaves out the length field, hence the skip of 4 bytes.
  appendBe32(chunk, uint32_t(crc32_z(0, chunk.data() + 4, chunk.size() - 4)));
  std::vector<uint8_t> out(png.begin(), png.begin() + kAfterHeader);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

std::string pngText(const uint8_t* data, size_t size, std::string_view keyword) {
  if (!opensWithHeader(data, size)) return {};
  // The position never passes size, because each length is checked before the step, so the
  // subtraction cannot wrap.
  for (size_t at = kAfterHeader; size - at >= kChunkOverhead;) {
    const uint32_t length = be32(data + at);
    if (length > size - at - kChunkOverhead) return {};
    const uint8_t* type = data + at + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return {};
    const char* body = reinterpret_cast<const char*>(type + 4);
    // A length above the keyword's ensures the NUL tested here lies inside the chunk. That NUL
    // also rejects a longer keyword that merely begins with this one.
    if (std::memcmp(type, "tEXt", 4) == 0 && length > keyword.size() &&
        std::memcmp(body, keyword.data(), keyword.size()) == 0 && body[keyword.size()] == '\0')
      return std::string(body + keyword.size() + 1, length - keyword.size() - 1);
    at += kChunkOverhead + length;
  }
  return {};
}

}  // namespace klu
