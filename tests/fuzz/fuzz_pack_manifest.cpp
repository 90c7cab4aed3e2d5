// Pack and mechanic manifests with their archives on arbitrary bytes: a
// registration either leaves the registry exactly as it was or adds one
// record whose id and names keep the rules every reader relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "project/packs/manifests.h"
#include "project/packs/pack_names.h"
#include "project/packs/pack_registry.h"
#include "support/zip/archive_path.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (uint64_t(1) << 22)) return 0;
  klu::packs::clear();
  const auto [manifest, archive] = kelto_fuzz::twoTexts(data, size);
  const klu::packs::Registry& r = klu::packs::registry();
  const int32_t before = r.changeCount;
  const bool accepted =
      klu::packs::loadManifest(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size(),
                               reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
  if (!accepted) {
    if (r.changeCount != before || !r.packs.empty() || !r.mechanics.empty() || !r.pictures.empty()) abort();
    return 0;
  }
  if (r.changeCount != before + 1 || r.packs.size() + r.mechanics.size() != 1) abort();
  for (const klu::packs::Pack& p : r.packs) {
    if (!klu::packs::isSafePackId(p.id)) abort();
    for (const klu::packs::PackFile& f : p.files)
      if (!klu::isSafeArchiveEntryName(f.name) || f.name[0] == '.') abort();
  }
  for (const klu::mechanics::Mechanic& m : r.mechanics)
    if (m.id.empty() || m.module.empty() || m.module.find_first_of("/\\.: ") != std::string::npos || m.files.empty())
      abort();
  return 0;
}
