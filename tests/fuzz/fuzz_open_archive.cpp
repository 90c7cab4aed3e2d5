// Session::openArchive on arbitrary bytes, into the project and into a pack
// folder: whatever it puts is a safe relative path within the size bounds,
// no two paths differ only in case, everything left out says why, and the
// project it leaves packs, unpacks and packs again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "project/assets/asset_names.h"
#include "project/session/session.h"
#include "support/zip/archive_path.h"

namespace {

void check(const char* prefix, const uint8_t* data, size_t size) {
  klu::game::Session session;
  const int count = session.openArchive(prefix, data, uint32_t(size));
  if (count < 0 || size_t(count) < session.files().size()) abort();
  std::set<std::string> folded;
  for (const auto& [path, bytes] : session.files()) {
    if (!klu::isSafeArchiveEntryName(path) || !folded.insert(klu::game::foldedName(path)).second) abort();
    (void)bytes;
  }
  // Whatever was left out says why.
  for (const klu::game::DroppedEntry& dropped : session.lastOpening().dropped)
    if (dropped.reason.empty()) abort();
  const std::vector<uint8_t> packed = session.reproduciblePackage();
  klu::game::Session again;
  again.openArchive(nullptr, packed.data(), uint32_t(packed.size()));
  if (again.reproduciblePackage() != packed) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (uint64_t(1) << 24)) return 0;
  check(nullptr, data, size);
  check("pack/", data, size);
  return 0;
}
