/*
 * Builds a game from a package file or a project folder with no window, and reports the result as
 * lines of text. The input is turned into package bytes, startExport makes a built job of them,
 * and the job is written twice: as a folder and as a ZIP beside it. Left-out entries and files
 * that were not found appear as indented lines, and the closing PASS or FAIL line agrees with the
 * exit code.
 */
#include "shells/desktop/export/export_command.h"

#include <cstring>

#include "project/packages/package_opening.h"
#include "project/session/session.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/library/library_files.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {

int runExportMode(const std::string& package, const std::string& output, bool desktop, FILE* out,
                  const ExportPlaces& places) {
  std::vector<uint8_t> bytes;
  // A project folder is built as the package it makes; anything else is read as a package.
  if (isDirectory(package)) {
    if (!loadFolderAsReproduciblePackage(package, bytes)) {
      std::fprintf(out, "FAIL %s is a folder without settings.keltoproj: it is not a Kelto project\n", package.c_str());
      return 1;
    }
  } else if (!readWholeFile(package, bytes)) {
    std::fprintf(out, "FAIL cannot read %s\n", package.c_str());
    return 1;
  } else {
    // A package is read as the window opens it, with the reader's words for
    // one it can't open and for each entry it leaves out.
    klu::game::Session reader;
    std::string problem = klu::game::openProjectPackage(reader, bytes);
    if (problem.empty()) {
      // The build gets the session's repacked bytes, not the file's own. The problem is asked for
      // again after the packing, so that one found there ends the run too.
      bytes = reader.reproduciblePackage();
      problem = reader.packageProblem();
    }
    if (!problem.empty()) {
      std::fprintf(out, "FAIL %s: %s\n", package.c_str(), problem.c_str());
      return 1;
    }
    for (const klu::game::DroppedEntry& dropped : reader.lastOpening().dropped)
      std::fprintf(out, "  %s\n", dropped.reason.c_str());
  }
  KLUExportJob* job = startExport(desktop ? 1 : 0, bytes, unixNow(), std::string(), places);
  const std::string folder = normalPath(output);
  std::string error;
  // The && skips the ZIP when the folder fails, so error holds the first failure.
  const bool written = writeExportFiles(job, folder, &error) && writeExportArchive(job, folder + ".zip", &error);
  if (written) {
    for (unsigned i = 0, n = klu_export_file_count(job); i < n; ++i) {
      unsigned size = 0;
      klu_export_file_data(job, i, &size);
      std::fprintf(out, "  %-24s %10u\n", klu_export_file_name(job, i), size);
    }
  }
  // This runs after a failed build too, since a missing required file can be the cause.
  for (unsigned i = 0, n = klu_export_need_count(job); i < n; ++i) {
    KLUExportNeed need{};
    if (klu_export_need(job, i, &need) && !need.supplied)
      std::fprintf(out, "  %s not found%s\n", need.name, need.required ? "" : " (optional: left out)");
  }
  std::fprintf(out, "%s %s%s%s\n", written ? "PASS" : "FAIL", folder.c_str(), written ? "" : ": ",
               written ? "" : error.c_str());
  std::fflush(out);
  klu_export_free(job);
  return written ? 0 : 1;
}

int runExportModeEntry(const ModeCall& call) {
  bool desktop = false;
  // Both flags choose the same desktop build. The caller must have made sure that argv[2] and
  // argv[3] exist, as they are read without a check.
  for (int i = 2; i < call.argc; ++i)
    if (std::strcmp(call.argv[i], "--windows") == 0 || std::strcmp(call.argv[i], "--desktop") == 0) desktop = true;
  return runExportMode(call.argv[2], call.argv[3], desktop, call.out, exportPlaces(processEnvironment()));
}

}  // namespace klshell
