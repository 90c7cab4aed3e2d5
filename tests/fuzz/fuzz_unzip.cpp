// unzipAll on arbitrary bytes with the limits real callers use: it may
// refuse, but never crash, hang or unpack past its bound; what it gives is
// within the bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/zip/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<klu::ZipEntry> entries;
  const klu::UnzipLimits limits;
  klu::unzipAll(data, size, entries, limits);
  uint64_t total = 0;
  for (const klu::ZipEntry& entry : entries) total += entry.bytes.size();
  if (total > limits.maxTotalBytes) abort();
  return 0;
}
