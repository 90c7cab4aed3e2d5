// The web build's reading of ZIP archives, where libzip has no build: the
// central directory walked with every offset checked against the bytes,
// stored entries copied and deflated ones inflated by stb_image's decoder
// into exactly their recorded size, each checked against its CRC. ZIP64
// and encrypted archives are taken as damaged; packages never need them.
#include "support/zip/zip_reader.h"
#include "support/zip/zip_signature.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <climits>
#include <cstring>

namespace klu {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50, kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;

uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

struct Record {
  std::string name;
  uint32_t method = 0, flags = 0, crc = 0;
  uint64_t packedSize = 0, size = 0, localOffset = 0;
};

struct Directory {
  uint64_t count = 0;
  size_t first = 0, end = 0;  // the central directory's bytes
};

// The end record, searched back over the longest comment it may carry.
bool findDirectory(const uint8_t* data, size_t size, Directory* out) {
  if (size < kEndSize) return false;
  const size_t lowest = size - kEndSize > 0xFFFF ? size - kEndSize - 0xFFFF : 0;
  for (size_t at = size - kEndSize + 1; at-- > lowest;) {
    const uint8_t* p = data + at;
    if (u32(p) != kEndSignature || at + kEndSize + u16(p + 20) != size) continue;
    const uint32_t count = u16(p + 10), bytes = u32(p + 12), offset = u32(p + 16);
    if (count == 0xFFFF || bytes == 0xFFFFFFFF || offset == 0xFFFFFFFF) return false;  // ZIP64
    if (uint64_t(offset) + bytes > at) return false;
    *out = {count, offset, size_t(offset) + bytes};
    return true;
  }
  return false;
}

// The record at `at` in the directory; false when it does not fit or is no record.
bool readRecord(const uint8_t* data, const Directory& dir, size_t* at, Record* out) {
  if (dir.end - *at < kCentralSize || u32(data + *at) != kCentralSignature) return false;
  const uint8_t* p = data + *at;
  const size_t nameLength = u16(p + 28), rest = nameLength + u16(p + 30) + u16(p + 32);
  if (dir.end - *at - kCentralSize < rest) return false;
  out->flags = u16(p + 8);
  out->method = u16(p + 10);
  out->crc = u32(p + 16);
  out->packedSize = u32(p + 20);
  out->size = u32(p + 24);
  out->localOffset = u32(p + 42);
  out->name.assign(reinterpret_cast<const char*>(p + kCentralSize), nameLength);
  *at += kCentralSize + rest;
  return true;
}

// The entry's content, exactly its recorded size and CRC.
bool extract(const uint8_t* data, const Directory& dir, const Record& r, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if ((r.flags & 1) != 0 || r.size > uint64_t(INT_MAX) || r.packedSize > uint64_t(INT_MAX)) return false;
  if (r.localOffset > dir.first || dir.first - r.localOffset < kLocalSize) return false;
  const uint8_t* local = data + r.localOffset;
  if (u32(local) != kLocalSignature) return false;
  const uint64_t start = r.localOffset + kLocalSize + u16(local + 26) + u16(local + 28);
  if (start > dir.first || dir.first - start < r.packedSize) return false;
  const uint8_t* packed = data + start;
  if (r.method == 0) {
    if (r.packedSize != r.size) return false;
    bytes.assign(packed, packed + r.size);
  } else if (r.method == 8) {
    bytes.resize(size_t(r.size));
    // One byte more than recorded shows content past the record.
    std::vector<char> room(size_t(r.size) + 1);
    const int got = stbi_zlib_decode_noheader_buffer(room.data(), int(room.size()),
                                                     reinterpret_cast<const char*>(packed), int(r.packedSize));
    if (got < 0 || uint64_t(got) != r.size) return false;
    std::memcpy(bytes.data(), room.data(), size_t(r.size));
  } else {
    return false;
  }
  return crc32_z(0, bytes.data(), bytes.size()) == r.crc;
}

}  // namespace

bool unzipAll(const uint8_t* data, size_t size, std::vector<ZipEntry>& out, const UnzipLimits& limits,
              UnzipReport* report) {
  out.clear();
  UnzipReport local;
  UnzipReport& r = report ? *report : local;
  r = UnzipReport();
  auto fail = [&](UnzipFailure why) {
    r.failure = why;
    return false;
  };
  if (!data || size == 0) return fail(kUnzipNotZip);
  Directory dir;
  if (!findDirectory(data, size, &dir)) return fail(looksLikeZip(data, size) ? kUnzipDamaged : kUnzipNotZip);
  if (dir.count > limits.maxEntries) return fail(kUnzipTooMany);

  // Sizes are checked against the limits before anything is extracted.
  std::vector<Record> records;
  std::vector<bool> readable, tooLarge;
  size_t at = dir.first;
  uint64_t total = 0;
  for (uint64_t i = 0; i < dir.count; ++i) {
    Record record;
    if (!readRecord(data, dir, &at, &record)) {
      // A record that does not parse leaves no way to the next one.
      if (!limits.skipBadEntries) return fail(kUnzipBadEntry);
      for (; i < dir.count; ++i) {
        records.emplace_back();
        readable.push_back(false);
        tooLarge.push_back(false);
      }
      break;
    }
    const bool large = record.size > limits.maxEntryBytes;
    if (large && !limits.skipBadEntries) return fail(kUnzipTooLarge);
    if (!large) {
      if (record.size > limits.maxTotalBytes - total) return fail(kUnzipTooLarge);
      total += record.size;
    }
    records.push_back(std::move(record));
    readable.push_back(true);
    tooLarge.push_back(large);
  }

  for (size_t i = 0; i < records.size(); ++i) {
    if (!readable[i]) {
      r.skipped.push_back({std::string(), kSkipUnreadable});
      continue;
    }
    ZipEntry entry;
    entry.name = records[i].name;
    if (tooLarge[i]) {
      r.skipped.push_back({std::move(entry.name), kSkipTooLarge});
      continue;
    }
    if (!isZipDirectoryName(entry.name) && records[i].size != 0 && !extract(data, dir, records[i], entry.bytes)) {
      if (!limits.skipBadEntries) return fail(kUnzipBadEntry);
      r.skipped.push_back({std::move(entry.name), kSkipDamaged});
      continue;
    }
    out.push_back(std::move(entry));
  }
  return true;
}

int unzipOne(const uint8_t* data, size_t size, const char* name, uint64_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  Directory dir;
  if (!data || size == 0 || !findDirectory(data, size, &dir)) return -1;
  size_t at = dir.first;
  for (uint64_t i = 0; i < dir.count; ++i) {
    Record record;
    if (!readRecord(data, dir, &at, &record)) return -1;
    if (record.name != name) continue;
    if (isZipDirectoryName(record.name)) return 1;
    if (record.size > maxBytes || (record.size != 0 && !extract(data, dir, record, out))) {
      out.clear();
      return -1;
    }
    return 1;
  }
  return 0;
}

}  // namespace klu
