// Reading a project's file set out of arbitrary package bytes, as unpacking
// does: a set that is accepted holds only flat project names a folder can
// take, no two differing only by case, settings.keltoproj among them, in byte
// order; packed again it reads back as the same files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "project/assets/asset_names.h"
#include "project/file_sets/project_file_set.h"

using klu::game::PackageFile;
using klu::game::PackageResult;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  const std::vector<uint8_t> package(data, data + size);
  std::vector<PackageFile> files;
  PackageResult result;
  if (!klu::game::readPackageFiles(package, files, result)) {
    if (result.error.empty()) abort();  // a refusal always says why
    return 0;
  }
  std::set<std::string> folded;
  bool settings = false;
  std::string previous;
  for (const PackageFile& file : files) {
    const std::string name = klu::game::isOriginEntry(file.path) ? file.path.substr(8) : file.path;
    if (!klu::game::isProjectFileSetEntry(file.path) || !klu::game::windowsFileName(name)) abort();
    if (!folded.insert(klu::game::foldedName(file.path)).second) abort();
    if (!previous.empty() && !(previous < file.path)) abort();
    previous = file.path;
    settings = settings || file.path == "settings.keltoproj";
  }
  if (!settings) abort();
  std::vector<PackageFile> again;
  PackageResult second;
  if (!klu::game::readPackageFiles(klu::game::packageOf(files), again, second) || again.size() != files.size()) abort();
  for (size_t i = 0; i < files.size(); ++i)
    if (again[i].path != files[i].path || (files[i].path != "settings.keltoproj" && again[i].bytes != files[i].bytes))
      abort();
  return 0;
}
