// The flat project file set and its name rules; reading it out of package
// bytes through a scratch session, which already bounds sizes and refuses
// names that could leave a folder.
#include "project/file_sets/project_file_set.h"

#include <algorithm>
#include <map>

#include "project/assets/asset_names.h"
#include "project/packages/package_rules.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"

namespace klu::game {
namespace {

constexpr const char kOrigin[] = ".origin/";
// The terminating NUL is not counted, which leaves 8.
constexpr size_t kOriginLength = sizeof(kOrigin) - 1;
constexpr const char kNoSettings[] = "it has no settings.keltoproj: it is not a Kelto project";

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string badNameText(const std::string& path) { return quoted(path) + " is not a name a project's folder can hold"; }

std::string caseClashText(const std::string& earlier, const std::string& later) {
  // The helper takes the later path first, the reverse of this function's order.
  return caseClashProblem(later, earlier);
}

// Takes a copy so that it can upper-case the ASCII letters: "com1" matches as "COM1", while "COM0"
// and "COM10" do not.
bool isDeviceBase(std::string base) {
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
         base[3] <= '9';
}

// The name checked for a path: an origin entry's own name, else the path.
std::string checkedName(const std::string& path) { return isOriginEntry(path) ? path.substr(kOriginLength) : path; }

}  // namespace

bool isOriginEntry(const std::string& path) {
  return path.size() > kOriginLength && path.compare(0, kOriginLength, kOrigin) == 0 &&
         path.find('/', kOriginLength) == std::string::npos;
}

bool isProjectFileSetEntry(const std::string& path) {
  // Tested first, because these names begin with a dot and the general rule below would turn them
  // away.
  if (isOriginEntry(path) || path == ".credits.json") return true;
  return !path.empty() && path[0] != '.' && path.find('/') == std::string::npos;
}

bool windowsFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The byte is unsigned so that UTF-8 bytes from 0x80 up do not become negative and pass for
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || std::string_view("\\/:*?\"<>|").find(char(c)) != std::string_view::npos) return false;
  // Windows drops trailing spaces and dots, so such a name would come out as a different one.
  if (name.back() == ' ' || name.back() == '.') return false;
  // Windows reserves device names whatever the extension: "aux.tar.gz" is cut to "aux", and "nul
  // .txt" to "nul " and then "nul". A name such as ".credits.json" has an empty base and passes.
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  return base.empty() || !isDeviceBase(base);
}

bool checkPackageNames(const std::vector<PackageFile>& files, PackageResult& result) {
  bool hasSettings = false;
  // The pointers refer to paths inside `files`, which does not change during the check.
  std::map<std::string, const std::string*> byFolded;  // folded path -> the first path of it
  for (const PackageFile& file : files) {
    if (file.path == kSettingsFileName) hasSettings = true;
    // An origin entry is checked without its folder, since windowsFileName refuses "/". Any other
    // path with a folder in it therefore fails here.
    if (!windowsFileName(checkedName(file.path))) {
      result.error = badNameText(file.path);
      return false;
    }
    // emplace keeps the first path when the folded key is already there, so the message can name
    // both. The key is the whole path, folder included, so an origin copy does not clash with the
    // top-level file it shares a name with.
    auto [at, inserted] = byFolded.emplace(foldedName(file.path), &file.path);
    if (!inserted) {
      result.error = caseClashText(*at->second, file.path);
      return false;
    }
  }
  // Tested after the loop, so a bad or clashing name is reported before missing settings.
  if (!hasSettings) {
    result.error = kNoSettings;
    return false;
  }
  return true;
}

bool readPackageFiles(const std::vector<uint8_t>& package, std::vector<PackageFile>& files, PackageResult& result) {
  files.clear();
  Session session;
  // openArchive takes a 32-bit size. Without this test a package of 4294967306 bytes would be cast
  // down to 10.
  if (package.size() > UINT32_MAX) {
    result.error = packageRefusalText(kUnzipTooLarge);
    return false;
  }
  if (!package.empty()) session.openArchive(nullptr, package.data(), uint32_t(package.size()));
  const std::string& refusal = session.lastOpening().refusal;
  if (package.empty() || !refusal.empty()) {
    // An empty package was never opened and has no refusal text, so it shares the wording for
    // bytes that are not a ZIP.
    const bool notZip = package.empty() || refusal == packageRefusalText(kUnzipNotZip);
    result.error = notZip ? "it is not a .kelto (not a ZIP archive)" : refusal;
    return false;
  }
  // An entry the session left out would be missing from the folder: refuse the package.
  for (const DroppedEntry& dropped : session.lastOpening().dropped) {
    // The first dropped entry ends the read whichever branch it takes; the branches differ in the
    // message. An unsafe path is named as a bad name, a named entry the session does not hold gets
    // its drop reason or a case clash, and the rest get the drop reason.
    if (!dropped.name.empty() && !unsafePathProblem(dropped.name).empty()) {
      result.error = badNameText(dropped.name);
    } else if (!dropped.name.empty() && session.fileBytes(dropped.name) == nullptr) {
      result.error = dropped.reason;
      // If the session holds a path that folds to the same name, the clash is the more useful
      // message and replaces the general reason.
      for (const std::string& path : session.filePaths())
        if (foldedName(path) == foldedName(dropped.name)) result.error = caseClashText(path, dropped.name);
    } else {
      result.error = dropped.reason;
    }
    return false;
  }
  for (const std::string& path : session.filePaths()) {
    if (!isProjectFileSetEntry(path)) {
      // Unlike a dropped entry, a file outside the flat set does not fail the read; it is listed
      // for the caller.
      result.leftOut.push_back(path);
      continue;
    }
    const std::vector<uint8_t>* bytes =
        path == kSettingsFileName ? session.stampedSettings() : session.fileBytes(path);
    // A path without bytes becomes an empty file, so the set still has an entry for it.
    files.push_back({path, bytes ? *bytes : std::vector<uint8_t>()});
  }
  return checkPackageNames(files, result);
}

void sortPackageFiles(std::vector<PackageFile>& files) {
  // std::string compares bytes as unsigned values, independent of locale: "Zed" sorts before
  // "alpha".
  std::sort(files.begin(), files.end(), [](const PackageFile& a, const PackageFile& b) { return a.path < b.path; });
}

std::vector<uint8_t> packageOf(const std::vector<PackageFile>& files) {
  Session session;
  for (const PackageFile& file : files)
    if (!session.putFile(file.path, file.bytes)) return {};
  return session.reproduciblePackage();
}

}  // namespace klu::game
