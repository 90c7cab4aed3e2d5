// The web runtime's own ZIP reader on arbitrary bytes, under the limits a
// package is opened with: it may refuse, but never crash, hang or unpack
// past its bounds, and one entry read alone is the entry read with the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/zip/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  klu::UnzipLimits limits;
  limits.maxTotalBytes = 1 << 22;
  limits.maxEntryBytes = 1 << 20;
  limits.skipBadEntries = size % 2 == 0;
  std::vector<klu::ZipEntry> entries;
  klu::UnzipReport report;
  const bool read = klu::unzipAll(data, size, entries, limits, &report);
  uint64_t total = 0;
  for (const klu::ZipEntry& entry : entries) {
    if (entry.bytes.size() > limits.maxEntryBytes) abort();
    total += entry.bytes.size();
  }
  if (total > limits.maxTotalBytes || (read && report.failure != klu::kUnzipRead)) abort();
  if (read && !entries.empty() && report.skipped.empty()) {
    std::vector<uint8_t> alone;
    const klu::ZipEntry& first = entries.front();
    if (klu::unzipOne(data, size, first.name.c_str(), limits.maxEntryBytes, alone) == 1 && alone != first.bytes &&
        first.name.find('\0') == std::string::npos)
      abort();
  }
  return 0;
}
