// The pack registry and the import batch behind the klu_packs_* and
// klu_import_* functions.
#include "ui/c_interface/game/klu_packs.h"

#include <memory>

#include "project/assets/import_batch.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_catalogue.h"
#include "project/packs/pack_downloads.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/c_boundary.h"

using klu::capi::guarded;
using klu::capi::text;

// An import job: the batch on the session's asset registry with the error
// text last handed out.
struct KLUImportJob {
  // Made by klu_import_begin together with the job, so the functions below use it without testing
  // it for null.
  std::unique_ptr<klu::game::ImportBatch> batch;
  // klu_import_errors hands out a pointer into this string, so the text has to live in the job and
  // not in a local.
  std::string errors;
  // Set once by klu_import_finish and never reset. From then on files and pixels are refused,
  // while the names and the error text can still be read.
  bool ended = false;
};

namespace {

namespace packs = klu::packs;

const uint8_t* bytesOf(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Shared by the pack and mechanic id getters. The index is unsigned, so the one upper bound is
// enough: with three records, index 3 gives null. The pointer leads into the registry's own string
// and holds only until that record is changed or removed.
template <typename Record>
const char* idAt(const std::vector<Record>& records, unsigned index) {
  return index < records.size() ? records[index].id.c_str() : nullptr;
}

// Runs the body on the job inside guarded; a null job gives the fallback without running it. It is
// noexcept because its callers are C functions: an exception that got past it would end the
// process instead of unwinding into the shell.
template <typename Result, typename Body>
Result onJob(KLUImportJob* job, Result fallback, Body&& body) noexcept {
  return guarded(fallback, [&]() -> Result { return job ? body(*job) : fallback; });
}

}  // namespace

extern "C" {

int klu_packs_register(const uint8_t* manifest, int manifestLength, const uint8_t* archive, int archiveLength) {
  return guarded(0, [&] {
    const uint32_t size = klu::capi::length(manifest, manifestLength);
    // Without a manifest there is nothing to load, so this ends with 0 before the loader runs. An
    // archive length of 0 is not refused here but passed on to loadManifest.
    if (size == 0) return 0;
    return packs::loadManifest(manifest, size, archive, klu::capi::length(archive, archiveLength)) ? 1 : 0;
  });
}

void klu_packs_clear(void) {
  guarded([] { packs::clear(); });
}

int klu_packs_count(void) {
  return guarded(0, [] { return int(packs::registry().packs.size()); });
}

const char* klu_packs_pack_id(unsigned index) {
  return guarded<const char*>(nullptr, [&] { return idAt(packs::registry().packs, index); });
}

int klu_packs_mechanic_count(void) {
  return guarded(0, [] { return int(packs::registry().mechanics.size()); });
}

const char* klu_packs_mechanic_id(unsigned index) {
  return guarded<const char*>(nullptr, [&] { return idAt(packs::registry().mechanics, index); });
}

int klu_packs_set_catalogue(const char* json, int length) {
  return guarded(0, [&] { return packs::setCatalogue(bytesOf(json), klu::capi::length(json, length)); });
}

int klu_packs_apply_catalogue(const char* json, int length) {
  return guarded(0, [&] { return packs::applyCatalogueText(bytesOf(json), klu::capi::length(json, length)); });
}

const char* klu_packs_catalogue_text(int* length) {
  // Written before the guarded part, so that the length reads 0 on each path that returns null.
  klu::capi::writeOut(length, 0);
  return guarded<const char*>(nullptr, [&]() -> const char* {
    const std::string& kept = packs::registry().catalogueText;
    if (kept.empty()) return nullptr;
    klu::capi::writeOut(length, kept.size());
    return kept.c_str();
  });
}

const char* klu_packs_base_url(void) {
  return guarded<const char*>("", [] {
    // downloadBase's result must outlive this call for the pointer to stay usable, hence the
    // static string. The next call assigns it again, so a caller that keeps the text has to copy
    // it.
    static std::string base;
    base = packs::downloadBase();
    return base.c_str();
  });
}

void klu_packs_set_folder(const char* path) {
  guarded([&] {
    packs::Registry& r = packs::registry();
    r.downloadFolder = text(path);
    // Counted on every call, even when the same folder is set again.
    ++r.changeCount;
  });
}

int klu_packs_set_base(const char* base) {
  return guarded(0, [&] { return packs::setBaseOverride(text(base)) ? 1 : 0; });
}

int klu_packs_state(const char* id) {
  return guarded(0, [&] { return id ? int(packs::packState(id)) : 0; });
}

// A reason is given only while the pack's state is failed. A null id, an unknown pack and a pack
// in another state all give 0, so a reason still stored from an earlier attempt does not show.
int klu_packs_failure(const char* id) {
  return guarded(0, [&] {
    const packs::Pack* pack = id ? packs::findPack(id) : nullptr;
    return pack && packs::packState(id) == packs::kStateFailed ? int(pack->failureReason) : 0;
  });
}

int klu_packs_download(const char* id, KLUPackDownload* out) {
  return guarded(0, [&] {
    // composeDownloadUrls has to succeed first: the two addresses are read from the registry
    // afterwards, and findPack's result is used below without a null test on the strength of it.
    // On 0 the caller's struct is left untouched.
    if (!id || !out || !packs::composeDownloadUrls(id)) return 0;
    const packs::Registry& r = packs::registry();
    const packs::CatalogueEntry& entry = packs::findPack(id)->catalogue;
    // These are pointers into registry strings, not copies. The two addresses are shared by all
    // packs, so asking for a second pack replaces the first one's; finish with one answer before
    // the next call.
    out->archiveUrl = r.archiveUrl.c_str();
    out->manifestUrl = r.manifestUrl.c_str();
    out->sha256 = entry.sha256.c_str();
    out->manifestSha256 = entry.manifestSha256.c_str();
    out->size = int64_t(entry.size);
    out->manifestSize = int64_t(entry.manifestSize);
    return 1;
  });
}

void klu_packs_set_progress(const char* id, uint64_t received, uint64_t total) {
  guarded([&] {
    if (id) packs::setDownloadProgress(id, received, total);
  });
}

void klu_packs_set_failed(const char* id, int reason) {
  guarded([&] {
    // The range is tested before the narrowing to uint8_t, which would otherwise turn 256 into 0
    // and -1 into 255. Both become kFailureOffline instead, while 0 to 255 pass unchanged.
    if (id) packs::setDownloadFailure(id, uint8_t(reason < 0 || reason > 255 ? packs::kFailureOffline : reason));
  });
}

int klu_packs_deliver(const char* id, const uint8_t* manifest, int manifestLength, const uint8_t* archive,
                      int archiveLength) {
  // A null id and the guard's fallback give the same code, so kDeliverNotListed can also mean that
  // the delivery broke off.
  return guarded(int(packs::kDeliverNotListed), [&] {
    if (!id) return int(packs::kDeliverNotListed);
    return int(packs::deliverDownload(id, manifest, manifestLength, archive, archiveLength));
  });
}

const char* klu_import_types(void) { return klu::game::kImportPickerExtensions; }

// The unique_ptr owns the job until release, so a batch that fails to construct leaves no job
// behind. After that the shell owns it and must hand it to klu_import_free.
KLUImportJob* klu_import_begin(KLUGame* game) {
  return klu::capi::onSession<KLUImportJob*>(game, nullptr, [](klu::game::Session& s) {
    auto job = std::make_unique<KLUImportJob>();
    job->batch = std::make_unique<klu::game::ImportBatch>(s.assets());
    return job.release();
  });
}

int klu_import_file(KLUImportJob* job, const char* name, const uint8_t* bytes, int size) {
  return onJob(job, int(klu::game::kRefused), [&](KLUImportJob& j) {
    if (j.ended || (!bytes && size != 0)) {
      // Null bytes with a size other than 0 mean the shell could not supply the file. The batch
      // still gets the name, with no bytes and a size of 1, and the answer is kRefused whatever
      // the batch returns. After the finish the batch is not called at all.
      if (!j.ended) j.batch->importFile(name, nullptr, 1);
      return int(klu::game::kRefused);
    }
    // A negative size beside real bytes counts as 0, since a plain cast to size_t would make it
    // enormous.
    return j.batch->importFile(name, bytes, size > 0 ? size_t(size) : 0);
  });
}

int klu_import_pixels(KLUImportJob* job, const char* name, const uint32_t* pixels, unsigned width, unsigned height) {
  return onJob(job, 0, [&](KLUImportJob& j) {
    if (j.ended) return 0;
    // Sides beyond the limit go in as no picture, which the batch notes.
    const bool fits = width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
    // A picture of 20000 by 10 goes in as null, 0 and 0. The limit also keeps both unsigned sides
    // within int for the casts.
    return j.batch->importPixels(name, fits ? pixels : nullptr, fits ? int(width) : 0, fits ? int(height) : 0) ? 1
                                                                                                              : 0;
  });
}

int klu_import_finish(KLUImportJob* job) {
  return onJob(job, 0, [](KLUImportJob& j) {
    if (j.ended) return 0;
    // Set before the batch finishes, so a finish that fails is not run a second time. A repeated
    // call gives 0, not the earlier count.
    j.ended = true;
    return j.batch->finish();
  });
}

const char* klu_import_name(KLUImportJob* job, unsigned index) {
  return onJob<const char*>(job, nullptr, [&](KLUImportJob& j) -> const char* {
    const std::vector<std::string>& names = j.batch->importedNames();
    return index < names.size() ? names[index].c_str() : nullptr;
  });
}

const char* klu_import_errors(KLUImportJob* job) {
  return onJob<const char*>(job, "", [](KLUImportJob& j) {
    j.errors = j.batch->messageText();
    return j.errors.c_str();
  });
}

void klu_import_free(KLUImportJob* job) {
  guarded([&] {
    // Freeing an open job finishes it first, so what was imported is kept and not dropped. To
    // learn the count, call klu_import_finish before this; the names and error text go with the
    // job.
    if (job && !job->ended) klu_import_finish(job);
    delete job;
  });
}

const char* klu_import_error_title(void) {
  return guarded<const char*>(klu::game::kImportProblemTitle, [] {
    static L10nCachedText title;
    return l10n_cached_lookup(title, klu::fnv1a64(klu::game::kImportProblemTitle), klu::game::kImportProblemTitle);
  });
}

}  // extern "C"
