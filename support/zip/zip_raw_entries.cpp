// Taking entries out of a ZIP archive and adding them to another as they are.
#include "support/zip/zip_raw_entries.h"

#include "support/zip/zip_reader.h"

#include <algorithm>

namespace klu {
namespace {

// Moves ZIP records between archives without inflating them. Both public functions start at
// findEnd, which gives the bounds of the central directory. takeRawZipEntries walks that directory
// and copies the local and central record of each wanted entry; appendRawZipEntries writes own
// local records, added local records, own directory, added directory and end record, in that
// order. Only the added offsets and the end record's counts, size and offset are rewritten, and
// unzipAll then tests the result.
constexpr uint32_t kLocalSignature = 0x04034b50, kCentralSignature = 0x02014b50, kEndSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr size_t kLocalFixed = 30, kCentralFixed = 46, kEndFixed = 22, kMostComment = 0xFFFF;
constexpr size_t kCentralOffsetField = 42;
constexpr uint32_t kZip64Mark = 0xFFFFFFFF;
constexpr uint16_t kDescriptorFlag = 8;

// Assembled byte by byte, so neither alignment nor the host's byte order matters. The bounds are
// the caller's to check.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

struct EndRecord {
  size_t at = 0;  // where the end record starts
  uint32_t entries = 0, centralSize = 0, centralOffset = 0;
};

// The last end record whose comment reaches exactly to the archive's end.
bool findEnd(const uint8_t* zip, size_t size, EndRecord& end) {
  if (size < kEndFixed) return false;
  // A comment's length is a 16-bit field, which limits how far back the record can start. For
  // 100000 bytes the search runs from 99978 down to 34443.
  const size_t lowest = size - kEndFixed > kMostComment ? size - kEndFixed - kMostComment : 0;
  // Comparing before the decrement lets the search include position 0 and still stop, although the
  // index is unsigned.
  for (size_t at = size - kEndFixed + 1; at-- > lowest;) {
    if (le32(zip + at) != kEndSignature || at + kEndFixed + le16(zip + at + 20) != size) continue;
    // One disk only: the disk numbers are 0 and both counts agree.
    if (le16(zip + at + 4) != 0 || le16(zip + at + 6) != 0 || le16(zip + at + 8) != le16(zip + at + 10)) return false;
    end = {at, le16(zip + at + 10), le32(zip + at + 12), le32(zip + at + 16)};
    // Summed in 64 bits so that two large fields cannot wrap. Later reads of the directory rely on
    // it ending at or before the end record.
    return uint64_t(end.centralOffset) + end.centralSize <= at;
  }
  return false;
}

// The length of the local record at `offset` whose central record says the
// compressed size and flags; 0 when it does not fit in the bytes.
size_t localLength(const uint8_t* zip, size_t size, size_t offset, uint32_t compressed, uint32_t flags) {
  if (offset + kLocalFixed > size || le32(zip + offset) != kLocalSignature) return 0;
  // The name and extra lengths come from the local header, since its extra field may differ from
  // the central one.
  uint64_t end = uint64_t(offset) + kLocalFixed + le16(zip + offset + 26) + le16(zip + offset + 28) + compressed;
  if (end > size) return 0;
  if (flags & kDescriptorFlag) {
    const bool signed_ = end + 4 <= size && le32(zip + end) == kDescriptorSignature;
    // A descriptor is 12 bytes, or 16 with its optional signature. A 5-byte name, no extra field
    // and 100 data bytes end at 30 + 5 + 100 = 135, or at 151 with a signed descriptor.
    end += signed_ ? 16 : 12;
    if (end > size) return 0;
  }
  return size_t(end - offset);
}

}  // namespace

bool takeRawZipEntries(const uint8_t* zip, size_t size, const std::function<bool(const std::string&)>& keep,
                       std::vector<RawZipEntry>& out) {
  out.clear();
  EndRecord end;
  if (!zip || !findEnd(zip, size, end)) return false;
  size_t at = end.centralOffset;
  const size_t directoryEnd = size_t(end.centralOffset) + end.centralSize;
  for (uint32_t i = 0; i < end.entries; ++i) {
    // The fixed part must fit before its length fields are read; the full record is checked again
    // once they are known.
    if (at + kCentralFixed > directoryEnd || le32(zip + at) != kCentralSignature) {
      out.clear();
      return false;
    }
    const size_t nameLength = le16(zip + at + 28);
    const size_t recordLength = kCentralFixed + nameLength + le16(zip + at + 30) + le16(zip + at + 32);
    if (at + recordLength > directoryEnd) {
      out.clear();
      return false;
    }
    RawZipEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(zip + at + kCentralFixed), nameLength);
    if (keep(entry.name)) {
      const uint32_t compressed = le32(zip + at + 20), offset = le32(zip + at + kCentralOffsetField);
      // Sizes and flags come from the central record because a local header followed by a
      // descriptor may hold zero sizes. Passing centralOffset as the size makes the local record
      // end before the directory. A real record has at least 30 bytes, so 0 can stand for failure.
      const size_t length = compressed == kZip64Mark || offset == kZip64Mark || le32(zip + at + 24) == kZip64Mark
                                ? 0
                                : localLength(zip, end.centralOffset, offset, compressed, le16(zip + at + 8));
      if (length == 0) {
        out.clear();
        return false;
      }
      entry.local.assign(zip + offset, zip + offset + length);
      entry.central.assign(zip + at, zip + at + recordLength);
      out.push_back(std::move(entry));
    }
    at += recordLength;
  }
  return true;
}

namespace {

// Damaged entries are left out of both lists, so the archive's own entries keep the same indexes
// and the added ones can only follow. The limits on entry count and total size still apply, so a
// joined archive past them fails here.
bool ownEntriesReadBack(const std::vector<uint8_t>& zip, const std::vector<uint8_t>& joined) {
  UnzipLimits limits;
  limits.skipBadEntries = true;
  std::vector<ZipEntry> own, back;
  if (!unzipAll(zip.data(), zip.size(), own, limits, nullptr) ||
      !unzipAll(joined.data(), joined.size(), back, limits, nullptr) || back.size() < own.size())
    return false;
  for (size_t i = 0; i < own.size(); ++i)
    if (back[i].name != own[i].name || back[i].bytes != own[i].bytes) return false;
  return true;
}

}  // namespace

std::vector<uint8_t> appendRawZipEntries(const std::vector<uint8_t>& zip, const std::vector<RawZipEntry>& entries) {
  EndRecord end;
  if (!findEnd(zip.data(), zip.size(), end)) return {};
  uint64_t localEnd = end.centralOffset, centralSize = end.centralSize, count = end.entries;
  for (const RawZipEntry& e : entries) {
    // A shorter record would not hold the offset field that is patched below.
    if (e.central.size() < kCentralFixed) return {};
    localEnd += e.local.size();
    centralSize += e.central.size();
    ++count;
  }
  // Checked before anything is built, so the narrowing casts below lose nothing.
  if (count > 0xFFFF || localEnd + centralSize >= kZip64Mark) return {};
  std::vector<uint8_t> out(zip.begin(), zip.begin() + long(end.centralOffset));
  std::vector<uint32_t> offsets;
  for (const RawZipEntry& e : entries) {
    // Taken before the insert: with 500 bytes of own records, added records of 151 and 90 bytes
    // get offsets 500 and 651, and the directory starts at 741.
    offsets.push_back(uint32_t(out.size()));
    out.insert(out.end(), e.local.begin(), e.local.end());
  }
  // The own directory needs no change, because its local records keep their offsets.
  out.insert(out.end(), zip.begin() + long(end.centralOffset), zip.begin() + long(end.centralOffset + end.centralSize));
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t record = out.size();
    out.insert(out.end(), entries[i].central.begin(), entries[i].central.end());
    // The position is kept as an index because the insert may move the buffer.
    put32(out.data() + record + kCentralOffsetField, offsets[i]);
  }
  const size_t endAt = out.size();
  // Copies the archive's comment along with the end record.
  out.insert(out.end(), zip.begin() + long(end.at), zip.end());
  // Both counts must change together, since findEnd refuses a record where they differ.
  put16(out.data() + endAt + 8, uint32_t(count));
  put16(out.data() + endAt + 10, uint32_t(count));
  put32(out.data() + endAt + 12, uint32_t(centralSize));
  put32(out.data() + endAt + 16, uint32_t(localEnd));
  // The entries carried over may be damaged: the archive is kept only while
  // its own entries still read back from it, first and whole.
  if (!entries.empty() && !ownEntriesReadBack(zip, out)) return {};
  return out;
}

}  // namespace klu
