// Reading a `.keltopack` archive into pack files.
#include <algorithm>

#include "project/packs/manifests.h"
#include "project/packs/pack_files.h"
#include "support/zip/archive_path.h"
#include "support/zip/zip_reader.h"

namespace klu::packs {

namespace {

// The empty test comes first because front() and back() need at least one character. A trailing
// slash marks a folder entry, and "__MACOSX/" holds the side data macOS adds to zips.
bool passedOver(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.back() == '/') return true;
  if (name.find("__MACOSX/") != std::string::npos) return true;
  return !isSafeArchiveEntryName(name);
}

}  // namespace

bool importArchive(const uint8_t* data, size_t size, std::vector<PackFile>& files) {
  UnzipLimits limits;
  limits.maxTotalBytes = kArchiveMaxTotalBytes;
  limits.maxEntryBytes = kArchiveMaxTotalBytes;
  limits.maxEntries = kArchiveMaxEntries;
  limits.skipBadEntries = true;
  std::vector<ZipEntry> entries;
  if (!unzipAll(data, size, entries, limits)) return false;
  std::vector<PackFile> read;
  read.reserve(entries.size());
  for (ZipEntry& entry : entries) {
    if (passedOver(entry.name)) continue;
    PackFile file;
    // The kind is taken before the next line moves the name out of the entry.
    file.kind = fileKind(entry.name);
    file.name = std::move(entry.name);
    file.bytes = std::move(entry.bytes);
    read.push_back(std::move(file));
  }
  files.insert(files.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  // Sorts what the caller already had together with the new files; of two equal names, the one
  // already in `files` stays first.
  std::stable_sort(files.begin(), files.end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  return true;
}

}  // namespace klu::packs
