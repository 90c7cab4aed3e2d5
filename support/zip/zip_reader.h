// Unpacks a whole ZIP archive held in memory (packages, packs, sound banks
// from outside) into its entries, within a bound on the bytes it extracts.
// Names come back as the archive holds them: a caller that writes entries to
// disk checks each one with isSafeArchiveEntryName first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/zip/zip_entry.h"

namespace klu {

inline constexpr uint64_t kUnzipDefaultMaxTotalBytes = uint64_t(2) << 30;  // 2 GiB

struct UnzipLimits {
  // The most content bytes all entries together may unpack to.
  uint64_t maxTotalBytes = kUnzipDefaultMaxTotalBytes;
  // The most one entry may unpack to.
  uint64_t maxEntryBytes = kUnzipDefaultMaxTotalBytes;
  // Leave out an entry that cannot be read or extracted, or whose content
  // does not match its record, instead of failing the whole archive.
  bool skipBadEntries = false;
  // The most entries the archive may list.
  uint64_t maxEntries = UINT64_MAX;
};

// Why unzipAll failed.
enum UnzipFailure : uint8_t {
  kUnzipRead = 0,        // no failure
  kUnzipNotZip = 1,      // the bytes are no ZIP archive at all
  kUnzipDamaged = 2,     // they begin as one but are cut short or damaged
  kUnzipTooLarge = 3,    // the recorded sizes add up past the limit (a zip bomb)
  kUnzipTooMany = 4,     // more entries than allowed
  kUnzipBadEntry = 5,    // an entry failed (only without skipBadEntries)
};

// Why an entry was left out under skipBadEntries.
enum UnzipSkip : uint8_t {
  kSkipUnreadable = 1,  // its record cannot be read
  kSkipTooLarge = 2,    // it alone unpacks to more than the entry limit
  kSkipDamaged = 3,     // it fails to extract, or differs from its size or CRC
};

struct UnzipSkipped {
  std::string name;  // empty when the record could not be read
  UnzipSkip why = kSkipUnreadable;
  uint64_t index = 0;  // its place in the central directory
};

struct UnzipReport {
  UnzipFailure failure = kUnzipRead;
  std::vector<UnzipSkipped> skipped;  // in archive order
};

// Every entry in central-directory order; directories and empty files come
// with no bytes. False for bytes that are not a readable ZIP archive, for an
// entry that fails to extract or whose content differs from its recorded
// size or CRC, and for an archive whose recorded sizes add up to more than
// the limit, hold an entry above the entry limit or list more entries than
// allowed (then nothing is extracted). With skipBadEntries, an entry that
// fails or passes the entry limit is left out instead (and its size counts
// for nothing). Entries read before a failure stay in the output. The
// report, when given, says why it failed and what was left out.
bool unzipAll(const uint8_t* data, size_t size, std::vector<ZipEntry>& out,
              const UnzipLimits& limits = {}, UnzipReport* report = nullptr);

// One named entry without unpacking the others: 1 with its content in
// `out` (none for a folder, as unzipAll gives it); 0 when the archive has
// no such entry; -1 for bytes that are no readable archive, or an entry
// past `maxBytes` or failing its size or CRC.
int unzipOne(const uint8_t* data, size_t size, const char* name, uint64_t maxBytes, std::vector<uint8_t>& out);

}  // namespace klu
