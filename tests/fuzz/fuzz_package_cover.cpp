// One entry read out of arbitrary package bytes: when the whole archive
// unpacks, the single read finds a "cover.png" the archive holds with the same
// bytes, or says it has none; it never reads past the limit it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/zip/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint64_t kLimit = 1 << 20;
  std::vector<uint8_t> one;
  const int found = klu::unzipOne(data, size, "cover.png", kLimit, one);
  if (found != 1 && !one.empty()) abort();
  if (one.size() > kLimit) abort();
  std::vector<klu::ZipEntry> all;
  klu::UnzipLimits limits;
  limits.maxTotalBytes = limits.maxEntryBytes = kLimit;
  if (!klu::unzipAll(data, size, all, limits)) return 0;
  bool named = false, same = false;
  for (const klu::ZipEntry& e : all)
    if (e.name == "cover.png") {
      named = true;
      same = same || e.bytes == one;
    }
  if (found == 1 && !same) abort();
  if (found == 0 && named) abort();
  return 0;
}
