// The shell's half of an export: finding each file an export job needs
// beside the program (the player runtimes under "runtimes", the app's
// resources), supplying it, building, and writing the build to disk as one
// ZIP archive or as a folder of files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shells/desktop/base/environment.h"
#include "ui/c_interface/game/klu_export.h"

namespace klshell {

// Where the runtimes and resources are looked for; empty folders are skipped.
struct ExportPlaces {
  std::string programFolder;   // runtimes/<need> below it comes first
  std::string runtimesFolder;  // KELTO_SHELL_RUNTIMES
  std::string resourcesFolder;  // then, for a pack, the downloaded packs' folder
};

// The places of this process: its own folder, the environment, the resources folder.
ExportPlaces exportPlaces(const EnvLookup& env);

// The file for the need, or empty when none is there (a folder does not count).
std::string exportFilePath(const KLUExportNeed& need, const ExportPlaces& places);
std::string findExportFile(const KLUExportNeed& need);

// Whether the web runtime is being built beside the program (the first build
// of Kelto makes it after the window opens): tools/build-web marks its folder
// until it is done.
bool webRuntimeBeingBuilt(const ExportPlaces& places);

int64_t unixNow();

// A job given everything found and built; never null for kinds 0 to 2. The
// caller frees it with klu_export_free.
KLUExportJob* startExport(int kind, const std::vector<uint8_t>& package, int64_t time, const std::string& name,
                          const ExportPlaces& places);
KLUExportJob* startExport(int kind, const std::vector<uint8_t>& package, int64_t time, const std::string& name);

bool writeExportArchive(KLUExportJob* job, const std::string& path, std::string* error);
// Every entry of the built archive into the folder, made with its parents.
bool writeExportFiles(KLUExportJob* job, const std::string& folder, std::string* error);

}  // namespace klshell
