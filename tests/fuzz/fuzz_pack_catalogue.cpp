// The pack catalogue on arbitrary bytes: a refused catalogue changes
// nothing, an accepted one lists only packs of safe ids, and every pack
// listed for download carries digests of the checked form and an allowed base.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "project/packs/pack_catalogue.h"
#include "project/packs/pack_downloads.h"
#include "project/packs/pack_names.h"
#include "project/packs/pack_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (uint64_t(1) << 22)) return 0;
  klu::packs::clear();
  klu::packs::registry().catalogueBase.clear();
  const klu::packs::Registry& r = klu::packs::registry();
  const int32_t before = r.changeCount;
  const int count = klu::packs::setCatalogue(data, uint32_t(size));
  if (r.catalogueText.empty()) {
    if (count != 0 || r.changeCount != before || !r.packs.empty()) abort();
    return 0;
  }
  if (r.changeCount != before + 1 || size_t(count) < r.packs.size()) abort();
  if (!r.catalogueBase.empty() && (!klu::packs::isAllowedBase(r.catalogueBase) || r.catalogueBase.back() != '/'))
    abort();
  for (const klu::packs::Pack& p : r.packs) {
    if (!klu::packs::isSafePackId(p.id) || p.downloadState != klu::packs::kStateDownloadable) abort();
    if (!p.catalogue.downloadable || p.catalogue.sha256.size() != 64 || p.catalogue.size == 0) abort();
    (void)klu::packs::downloadStatusText(p);
    (void)klu::packs::providerLine(p);
  }
  return 0;
}
