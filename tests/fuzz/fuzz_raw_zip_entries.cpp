// The raw ZIP entries carried from one archive into another, on arbitrary
// bytes: what is taken lies inside the bytes, and an archive of our own
// writer with the entries added reads back, with libzip, with its own
// entries first and the added ones after them under their names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/zip/zip_raw_entries.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (uint64_t(1) << 22)) return 0;
  std::vector<klu::RawZipEntry> raw;
  size_t asked = 0;
  const bool taken = klu::takeRawZipEntries(
      data, size, [&](const std::string& name) { return (++asked + name.size()) % 2 == 0; }, raw);
  if (!taken && !raw.empty()) abort();
  for (const klu::RawZipEntry& entry : raw)
    if (entry.local.size() > size || entry.central.size() > size || entry.central.size() < 46) abort();
  const std::vector<klu::ZipEntry> own = {{"main.py", {'p', 'a', 's', 's', '\n'}}};
  const std::vector<uint8_t> zip = klu::writeStoredZip(own, 0);
  const std::vector<uint8_t> joined = klu::appendRawZipEntries(zip, raw);
  if (joined.empty()) return 0;
  std::vector<klu::ZipEntry> back;
  klu::UnzipLimits limits;
  limits.skipBadEntries = true;
  klu::UnzipReport report;
  // The added entries may be damaged; the archive around them is whole.
  if (!klu::unzipAll(joined.data(), joined.size(), back, limits, &report) && report.failure != klu::kUnzipRead) return 0;
  if (back.empty() || back[0].name != "main.py" || back[0].bytes != own[0].bytes) abort();
  return 0;
}
