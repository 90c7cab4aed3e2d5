// Writing the session's files out as a package: the compressed archive the
// shell saves and publishes, and the stored archive whose bytes follow from
// the project's content alone. settings.keltoproj leaves with its version
// stamp brought up to date; the session's own copy is never changed.
#include <functional>
#include <string>
#include <vector>

#include "project/packages/package_rules.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/zip/zip_deflate_writer.h"
#include "support/zip/zip_writer.h"

namespace klu::game {
namespace {

constexpr int kDeflateLevel = 6;
constexpr int64_t kReproducibleTime = 315532800;  // 1980-01-01 00:00:00 UTC
ZipEntryView viewOf(const std::string& path, const std::vector<uint8_t>& bytes) {
  return {path, bytes.data(), bytes.size()};
}

}  // namespace

const std::vector<uint8_t>* Session::stampedSettings() {
  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  if (!settings) return nullptr;
  const std::string text = stampedSettingsText(reinterpret_cast<const char*>(settings->data()), settings->size(),
                                               versionNeeds().version);
  stampedSettings_.assign(text.begin(), text.end());
  return &stampedSettings_;
}

const std::string* Session::stampedSettingsString() {
  const std::vector<uint8_t>* stamped = stampedSettings();
  if (!stamped) return nullptr;
  stampedSettingsString_.assign(stamped->begin(), stamped->end());
  return &stampedSettingsString_;
}

const VersionNeeds& Session::versionNeeds() {
  if (versionNeedsRevision_ != revision_) {
    versionNeeds_ = computeVersionNeeds(files_);
    versionNeedsRevision_ = revision_;
  }
  return versionNeeds_;
}

const std::string& Session::neededVersion() {
  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  neededVersion_ = settings ? newerVersionNeeded(reinterpret_cast<const char*>(settings->data()), settings->size())
                            : std::string();
  return neededVersion_;
}

bool Session::packageViews(const std::function<bool(const std::string&)>& keep, std::vector<ZipEntryView>& views) {
  views.clear();
  std::vector<const FileMap::value_type*> kept;
  std::vector<PackagedFile> sizes;
  for (const auto& file : files_) {
    if (!keep(file.first)) continue;
    kept.push_back(&file);
    sizes.push_back({file.first, file.second.size()});
  }
  // A package that openArchive would not read back in full loses the
  // project, so it is never written.
  packageProblem_ = packageSaveProblem(sizes);
  if (!packageProblem_.empty()) return false;
  const std::vector<uint8_t>* stamped = stampedSettings();
  for (const FileMap::value_type* file : kept)
    views.push_back(file->first == kSettingsFileName && stamped ? viewOf(file->first, *stamped)
                                                                : viewOf(file->first, file->second));
  return true;
}

const std::vector<uint8_t>& Session::archive() {
  output_.clear();
  std::vector<ZipEntryView> entries;
  const auto keep = [this](const std::string& path) {
    return isCompressedPackageEntry(path, packageFolderEntries_.count(path) != 0);
  };
  if (packageViews(keep, entries) && !writeDeflatedZip(entries, kDeflateLevel, output_)) output_.clear();
  return output_;
}

const std::vector<uint8_t>& Session::reproduciblePackage() {
  output_.clear();
  std::vector<ZipEntryView> entries;
  if (packageViews(isReproduciblePackageEntry, entries)) output_ = writeStoredZipViews(entries, kReproducibleTime);
  return output_;
}

}  // namespace klu::game
