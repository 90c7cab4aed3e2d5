// The stored (uncompressed) ZIP writer: the bytes follow from the entries and
// one time value alone, so the same project always packs to the same archive.
// It refuses what the plain 16- and 32-bit fields cannot describe (no ZIP64).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/zip/zip_entry.h"

namespace klu {

inline constexpr uint64_t kStoredZipMaxEntries = 0xFFFF;
inline constexpr uint64_t kStoredZipMaxNameBytes = 0xFFFF;
// 0xFFFFFFFF in a size or offset field tells readers to look for a ZIP64
// record, which this writer never writes, so the largest value is one less.
inline constexpr uint64_t kStoredZipMaxField = 0xFFFFFFFE;

// Running byte counts of an archive being laid out.
struct StoredZipLayout {
  uint64_t entries = 0;
  uint64_t localBytes = 0;    // local headers, names and data: the central directory's offset
  uint64_t centralBytes = 0;  // central directory records and names
};

// Counts one more entry; false, with the layout unchanged, when the archive
// would pass the entry count, the name length or a 32-bit size or offset.
bool addStoredZipEntry(StoredZipLayout& layout, uint64_t nameBytes, uint64_t dataBytes);

// The whole archive, every entry dated with the one time (Unix seconds), in
// the list's order; names that are UTF-8 text without control bytes are
// flagged as UTF-8. Empty when the entries do not fit (see addStoredZipEntry),
// when a name holds a NUL byte and when a directory name (ending in '/') has
// bytes, so that what is written always reads back the same. An archive with
// no entries is the 22-byte end record.
std::vector<uint8_t> writeStoredZip(const std::vector<ZipEntry>& entries, int64_t unixSeconds);
std::vector<uint8_t> writeStoredZipViews(const std::vector<ZipEntryView>& entries, int64_t unixSeconds);

// Appends the value's four bytes, least significant first.
void appendLe32(std::vector<uint8_t>& out, uint32_t value);

}  // namespace klu
