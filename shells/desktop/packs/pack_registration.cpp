/*
 * Finds archives by their suffix, pairs each with the manifest of the same stem and hands both to
 * the core's registry. registerPacksOnce runs this over the shipped folders and then lets the
 * downloads code run it over its own folder.
 */
#include "shells/desktop/packs/pack_registration.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shells/desktop/packs/pack_downloads.h"
#include "shells/desktop/base/resources.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {

namespace {

constexpr char kArchiveSuffix[] = ".keltopack";
// sizeof counts the closing zero byte, so 11 - 1 gives the 10 characters compared below.
constexpr size_t kArchiveSuffixLength = sizeof kArchiveSuffix - 1;

}  // namespace

int registerPacksIn(const std::string& folder) {
  std::vector<std::string> stems;
  for (const FolderEntry& entry : listFolder(folder)) {
    const std::string& name = entry.name;
    // The <= also leaves out a file named just ".keltopack", whose stem would be empty.
    if (entry.isFolder || name.size() <= kArchiveSuffixLength ||
        name.compare(name.size() - kArchiveSuffixLength, kArchiveSuffixLength, kArchiveSuffix) != 0)
      continue;
    stems.push_back(name.substr(0, name.size() - kArchiveSuffixLength));
  }
  std::sort(stems.begin(), stems.end());
  int registered = 0;
  std::vector<uint8_t> manifest, archive;
  for (const std::string& stem : stems) {
    const std::string base = folder + "/" + stem;
    if (!readNonEmptyFile(base + ".json", manifest) || !readNonEmptyFile(base + kArchiveSuffix, archive)) continue;
    if (manifest.size() > INT32_MAX || archive.size() > INT32_MAX) continue;
    if (klu_packs_register(manifest.data(), int(manifest.size()), archive.data(), int(archive.size())) != 0)
      ++registered;
  }
  return registered;
}

int registerPacksOnce() {
  static bool done = false;
  if (done) return 0;
  // Set before the folder is looked up, so a first call that finds no resources is not repeated.
  done = true;
  const std::string resources = resourcesFolder();
  if (resources.empty()) return 0;
  const int shipped = registerPacksIn(resources) + registerPacksIn(resources + "/Mechanics");
  return shipped + registerDownloadedPacks();
}

}  // namespace klshell
