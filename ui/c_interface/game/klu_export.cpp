/*
 * Wraps the C++ export job in plain C functions that forward to the job held in the handle and
 * turn its answers into ints, pointers and sizes. The job keeps all the state: setting the project
 * fills its needs, supplies are matched to them by name, and a build leaves the archive, the
 * package and the entry list behind. The getters for those results look at the job's built flag
 * first, so they give null or 0 until a build has succeeded. Texts and bytes are lent from the
 * job's own members, so none of them outlives klu_export_free.
 */
#include "ui/c_interface/game/klu_export.h"

#include "project/export/export_job.h"

struct KLUExportJob {
  klu::ExportJob job;
  explicit KLUExportJob(int kind) : job(kind) {}
};

namespace {

// Null stands for "nothing to lend" and gives a null pointer with size 0, so a getter only has to
// choose between a vector and null. The size is written in both cases, which keeps a stale count
// from staying with the caller.
const uint8_t* sized(const std::vector<uint8_t>* bytes, unsigned* size) {
  if (size) *size = bytes ? unsigned(bytes->size()) : 0;
  return bytes ? bytes->data() : nullptr;
}

}  // namespace

extern "C" {

KLUExportJob* klu_export_create(int kind) {
  // Kind 2 is folded into 0 before the check, so the job itself is made with 0 or 1 only; 3 or -1
  // gives null.
  if (kind == 2) kind = 0;
  if (kind != 0 && kind != 1) return nullptr;
  return new KLUExportJob(kind);
}

void klu_export_free(KLUExportJob* job) { delete job; }

void klu_export_set_time(KLUExportJob* job, uint64_t unixSeconds) {
  if (job) job->job.setTime(unixSeconds);
}

void klu_export_set_name(KLUExportJob* job, const char* name) {
  if (job) job->job.setName(name ? name : "");
}

int klu_export_set_project(KLUExportJob* job, const uint8_t* bytes, unsigned size) {
  return job && job->job.setProject(bytes, size) ? 1 : 0;
}

unsigned klu_export_need_count(KLUExportJob* job) { return job ? unsigned(job->job.needs.size()) : 0; }

int klu_export_need(KLUExportJob* job, unsigned index, KLUExportNeed* out) {
  // A refused call leaves out untouched, so its fields mean something only after a 1.
  if (!job || !out || index >= job->job.needs.size()) return 0;
  const klu::ExportNeed& need = job->job.needs[index];
  out->kind = uint32_t(need.kind);
  out->required = need.required;
  out->supplied = need.supplied;
  out->name = need.name.c_str();
  return 1;
}

int klu_export_supply(KLUExportJob* job, const char* name, const uint8_t* bytes, unsigned size) {
  if (!job || !name) return 0;
  // Null bytes are passed with length 0 whatever size says, so the job is never told of bytes that
  // have no buffer.
  return job->job.supply(name, bytes, bytes ? size : 0) ? 1 : 0;
}

int klu_export_build(KLUExportJob* job) { return job && job->job.build() ? 1 : 0; }

const char* klu_export_error(KLUExportJob* job) { return job ? job->job.error.c_str() : ""; }
const char* klu_export_title(KLUExportJob* job) { return job ? job->job.title.c_str() : ""; }
const char* klu_export_archive_name(KLUExportJob* job) { return job ? job->job.archiveName.c_str() : ""; }

const uint8_t* klu_export_archive(KLUExportJob* job, unsigned* size) {
  return sized(job && job->job.built ? &job->job.archive : nullptr, size);
}

const uint8_t* klu_export_package(KLUExportJob* job, unsigned* size) {
  return sized(job && job->job.built ? &job->job.package : nullptr, size);
}

unsigned klu_export_file_count(KLUExportJob* job) {
  return job && job->job.built ? unsigned(job->job.archiveEntries.size()) : 0;
}

const char* klu_export_file_name(KLUExportJob* job, unsigned index) {
  if (!job || !job->job.built || index >= job->job.archiveEntries.size()) return nullptr;
  return job->job.archiveEntries[index].name.c_str();
}

const uint8_t* klu_export_file_data(KLUExportJob* job, unsigned index, unsigned* size) {
  // The index is checked before the entry's address is taken: with 3 entries, index 3 gives null
  // and size 0.
  const bool ok = job && job->job.built && index < job->job.archiveEntries.size();
  return sized(ok ? &job->job.archiveEntries[index].bytes : nullptr, size);
}

int klu_export_file_runnable(KLUExportJob* job, unsigned index) {
  return job && job->job.built && job->job.isRunnableEntry(index) ? 1 : 0;
}

}  // extern "C"
