/*
 * Walks a project folder recursively and turns its files into one stored ZIP held in memory. The
 * recursion shares a single running byte total, so the size bound covers the whole tree and not
 * each folder. Any failure below stops the walk and gives up the whole package.
 */
#include "shells/desktop/folder_package.h"

#include <algorithm>

#include "project/packages/package_rules.h"
#include "shells/platform/file_posix.h"
#include "support/zip_writer.h"

namespace klshell {
namespace {

// Deeper folders than a project ever holds are not followed.
constexpr int kDeepestFolder = 16;

bool collect(const std::string& folder, const std::string& prefix, int depth, uint64_t* total,
             std::vector<klu::ZipEntry>& entries) {
  // The project folder itself is depth 0, so depth 16 is still read; anything deeper is left out
  // without failing the load.
  if (depth > kDeepestFolder) return true;
  std::vector<FolderEntry> listing = listFolder(folder);
  // Sorted so that the entry order doesn't depend on the order the system lists files in.
  std::sort(listing.begin(), listing.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  for (const FolderEntry& entry : listing) {
    std::string path = folder + "/" + entry.name, name = prefix + entry.name;
    if (entry.isFolder) {
      if (!collect(path, name + "/", depth + 1, total, entries)) return false;
      continue;
    }
    int64_t size = fileSize(path);
    if (size < 0) continue;  // not a regular file
    // Checked before reading, so a file over the bounds is never loaded into memory.
    if (uint64_t(size) > klu::game::kPackageMaxEntryBytes || *total + uint64_t(size) > klu::game::kPackageMaxTotalBytes)
      return false;
    klu::ZipEntry file;
    file.name = name;
    if (!readWholeFile(path, file.bytes)) return false;
    *total += file.bytes.size();
    entries.push_back(std::move(file));
  }
  return true;
}

}  // namespace

bool loadFolderAsPackage(const std::string& folder, std::vector<uint8_t>& package) {
  std::vector<klu::ZipEntry> entries;
  uint64_t total = 0;
  if (!isDirectory(folder) || !collect(folder, "", 0, &total, entries)) return false;
  package = klu::writeStoredZip(entries, 0);
  return !package.empty();
}

}  // namespace klshell
