/*
 * Finds the files an export needs, feeds them to the job, builds it and writes the result to disk.
 * startExport asks the job for its needs, which it knows once the project is set, and
 * exportFilePath maps each need to a path within ExportPlaces. The job carries its own errors, so
 * the two write functions can be called on a failed build and then pass on its error text. Names
 * from the job are checked before they are joined to a folder, both for reading and for writing.
 */
#include "shells/desktop/export/export_step.h"

#include <chrono>

#include "shells/desktop/base/error_text.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "support/zip/archive_path.h"

namespace klshell {
namespace {

std::string regularFileAt(const std::string& folder, const std::string& name) {
  // Without this check an empty folder would give "/" + name, a path at the root of the disk.
  if (folder.empty()) return {};
  const std::string path = folder + "/" + name;
  return pathExists(path) && !isDirectory(path) ? path : std::string();
}

}  // namespace

ExportPlaces exportPlaces(const EnvLookup& env) {
  ExportPlaces places;
  const std::string program = executablePath();
  const size_t slash = program.find_last_of('/');
  // A program at "/opt/kelto/kelto" gives "/opt/kelto". A path without a slash leaves the folder
  // empty, which the searches skip.
  if (slash != std::string::npos) places.programFolder = program.substr(0, slash);
  places.runtimesFolder = envText(env, "KELTO_SHELL_RUNTIMES");
  places.resourcesFolder = resourcesFolder();
  return places;
}

std::string exportFilePath(const KLUExportNeed& need, const ExportPlaces& places) {
  const std::string name = need.name ? need.name : "";
  // Names come from the job, which builds them from the project's pack ids:
  // none may climb out of the folders searched.
  if (!klu::isSafeArchiveEntryName(name)) return {};
  // Kind 0 is looked for in the runtimes folders only, and the copy beside the program wins over
  // the one from the environment. Other kinds start at the resources folder.
  if (need.kind == 0) {
    if (!places.programFolder.empty()) {
      std::string path = regularFileAt(places.programFolder + "/runtimes", name);
      if (!path.empty()) return path;
    }
    return regularFileAt(places.runtimesFolder, name);
  }
  // The resources folder comes before the downloaded packs. A name with a slash is not tried among
  // the packs: "a/b.json" is looked up here only, "b.json" in both.
  std::string path = regularFileAt(places.resourcesFolder, name);
  // A downloaded pack's archive and manifest lie in the packs folder.
  if (path.empty() && name.find('/') == std::string::npos && (name.ends_with(".keltopack") || name.ends_with(".json")))
    path = regularFileAt(packsFolder(), name);
  return path;
}

bool webRuntimeBeingBuilt(const ExportPlaces& places) {
  for (const std::string& folder : {places.programFolder.empty() ? std::string() : places.programFolder + "/runtimes",
                                    places.runtimesFolder}) {
    if (!folder.empty() && pathExists(folder + "/WebFull/.building")) return true;
  }
  return false;
}

std::string findExportFile(const KLUExportNeed& need) { return exportFilePath(need, exportPlaces(processEnvironment())); }

int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

KLUExportJob* startExport(int kind, const std::vector<uint8_t>& package, int64_t time, const std::string& name,
                          const ExportPlaces& places) {
  KLUExportJob* job = klu_export_create(kind);
  if (!job) return nullptr;
  klu_export_set_time(job, uint64_t(time));
  klu_export_set_name(job, name.c_str());
  if (!klu_export_set_project(job, package.data(), unsigned(package.size()))) {
    // A refused project still gives a built job, so the caller can read the error from it and must
    // free it as usual.
    klu_export_build(job);
    return job;
  }
  for (unsigned i = 0, n = klu_export_need_count(job); i < n; ++i) {
    KLUExportNeed need{};
    if (!klu_export_need(job, i, &need)) continue;
    const std::string path = exportFilePath(need, places);
    std::vector<uint8_t> bytes;
    // A file that is missing or unreadable does not stop the loop. The need stays unsupplied, and
    // the build that follows settles whether it can do without it.
    if (path.empty() || !readWholeFile(path, bytes)) continue;
    // The name is copied so that it does not hang on the job's memory while the next call changes
    // the job.
    const std::string needName = need.name;
    klu_export_supply(job, needName.c_str(), bytes.data(), unsigned(bytes.size()));
  }
  klu_export_build(job);
  return job;
}

KLUExportJob* startExport(int kind, const std::vector<uint8_t>& package, int64_t time, const std::string& name) {
  return startExport(kind, package, time, name, exportPlaces(processEnvironment()));
}

bool writeExportArchive(KLUExportJob* job, const std::string& path, std::string* error) {
  unsigned size = 0;
  const uint8_t* bytes = klu_export_archive(job, &size);
  // No archive means that the build failed, and the job's error says why.
  if (!bytes) {
    setError(error, klu_export_error(job));
    return false;
  }
  return writeFileSafely(path, bytes, size, error);
}

bool writeExportFiles(KLUExportJob* job, const std::string& folder, std::string* error) {
  const unsigned count = klu_export_file_count(job);
  if (count == 0) {
    setError(error, klu_export_error(job));
    return false;
  }
  if (!ensureFolder(folder)) {
    setError(error, "The folder " + folder + " could not be made");
    return false;
  }
  for (unsigned i = 0; i < count; ++i) {
    const std::string name = klu_export_file_name(job, i);
    // A name such as "../x" would be written outside the folder, so it ends the export before any
    // path is made from it.
    if (!klu::isSafeArchiveEntryName(name)) {
      setError(error, "The build holds a file name that cannot be written: " + name);
      return false;
    }
    unsigned size = 0;
    const uint8_t* bytes = klu_export_file_data(job, i, &size);
    const std::string path = folder + "/" + name;
    const size_t slash = path.find_last_of('/');
    // The last slash lies past folder.size() only when the name has a folder of its own. With
    // folder "out", "a.txt" has its slash at 3 and needs nothing more, while "js/a.txt" has it at
    // 6 and "out/js" is made first.
    if (slash > folder.size() && !ensureFolder(path.substr(0, slash))) {
      setError(error, "The folder for " + name + " could not be made");
      return false;
    }
    // Files the job marks as runnable get the execute bits. A failure ends the loop, and the files
    // written before it stay in the folder.
    if (!writeFileSafely(path, bytes, size, error, klu_export_file_runnable(job, i) ? 0755 : 0644)) return false;
  }
  return true;
}

}  // namespace klshell
