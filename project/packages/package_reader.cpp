// Reading a .kelto package (or a pack's archive, under a folder prefix) into
// the session's file map. Entries whose names could leave the project's
// folder once saved as files are refused by the session's path rule, and
// the archive's sizes are bounded before anything is extracted; each
// refusal is kept with its reason for the shell to show.
#include <string>
#include <vector>

#include "project/packages/package_opening.h"
#include "project/packages/package_rules.h"
#include "project/session/session.h"
#include "support/zip/zip_reader.h"

namespace klu::game {
namespace {

bool isDirectoryName(const std::string& name) { return !name.empty() && name.back() == '/'; }

}  // namespace

int Session::openArchive(const char* prefix, const uint8_t* zip, uint32_t size) {
  opening_ = PackageOpening();
  if (!zip || size == 0) {
    opening_.refusal = packageRefusalText(kUnzipNotZip);
    return 0;
  }
  UnzipLimits limits;
  limits.maxTotalBytes = kPackageMaxTotalBytes;
  limits.maxEntryBytes = kPackageMaxEntryBytes;
  limits.skipBadEntries = true;
  std::vector<ZipEntry> entries;
  UnzipReport report;
  const bool read = unzipAll(zip, size, entries, limits, &report);
  const std::string folder = prefix ? prefix : "";
  for (const UnzipSkipped& skipped : report.skipped) {
    const std::string path = skipped.name.empty() ? std::string() : folder + skipped.name;
    opening_.dropped.push_back({path, skippedEntryText(path, skipped.why)});
  }
  if (!read) {
    opening_.refusal = packageRefusalText(report.failure);
    return 0;
  }
  int count = 0;
  for (ZipEntry& entry : entries) {
    if (isDirectoryName(entry.name)) continue;
    const std::string path = folder + entry.name;
    if (path.find("__MACOSX/") != std::string::npos) continue;
    std::string refusal;
    if (!putFile(path, entry.bytes, &refusal)) {
      opening_.dropped.push_back({path, std::move(refusal)});
      continue;
    }
    if (folder.empty() && path.find('/') != std::string::npos) packageFolderEntries_.insert(path);
    ++count;
  }
  return count;
}

std::string openProjectPackage(Session& session, const std::vector<uint8_t>& package) {
  if (package.size() > UINT32_MAX) return packageRefusalText(kUnzipTooLarge);
  if (session.openArchive(nullptr, package.data(), uint32_t(package.size())) > 0) return {};
  const std::string& refusal = session.lastOpening().refusal;
  return refusal.empty() ? emptyPackageText() : refusal;
}

}  // namespace klu::game
