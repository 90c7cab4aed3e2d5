// The unsaved-projects store on disk. The store never looks inside a
// package; a sidecar that does not read hides its package without touching it.
#include "shells/desktop/session/session_unsaved_store.h"

#include <algorithm>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

// Keeps each unsaved project as two files with one stem, the package and a small JSON sidecar
// holding its id and name. Saving writes both and discarding removes both. Listing starts from the
// packages and takes the id and name from the sidecars, and finding by id searches that list, so a
// package without a readable sidecar is not found either.
constexpr const char kPackageEnding[] = ".kelto";
constexpr size_t kPackageEndingLength = sizeof(kPackageEnding) - 1;

void appendQuoted(const std::string& text, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : text) {
    if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += char(c);
  }
  out += '"';
}

std::string sidecarPath(const std::string& folder, const std::string& stem) { return folder + "/" + stem + ".json"; }

}  // namespace

// The preferences' file names follow the same rule.
std::string unsavedFileStem(const std::string& id) { return prefsFileName(id); }

std::string unsavedPackagePath(const std::string& folder, const std::string& id) {
  return folder + "/" + unsavedFileStem(id) + kPackageEnding;
}

std::string unsavedSidecarText(const std::string& id, const std::string& name) {
  std::string text = "{\"id\": ";
  appendQuoted(id, text);
  text += ", \"name\": ";
  appendQuoted(name, text);
  text += "}\n";
  return text;
}

bool saveUnsavedProject(const std::string& folder, const std::vector<uint8_t>& package, const std::string& id,
                        const std::string& name, std::string* error) {
  if (folder.empty()) {
    if (error) *error = "no place for unsaved projects";
    return false;
  }
  if (!isDirectory(folder) && !ensureFolder(folder)) {
    if (error) *error = "the folder for unsaved projects could not be made";
    return false;
  }
  const std::string sidecar = unsavedSidecarText(id, name);
  // The sidecar goes first. If the package then fails on a first save, the lone sidecar is never
  // listed, because listing goes by packages.
  if (!writeFileSafely(sidecarPath(folder, unsavedFileStem(id)), sidecar.data(), sidecar.size(), error)) return false;
  return writeFileSafely(unsavedPackagePath(folder, id), package.data(), package.size(), error);
}

std::vector<UnsavedProject> listUnsavedProjects(const std::string& folder) {
  std::vector<UnsavedProject> list;
  if (folder.empty()) return list;
  for (const FolderEntry& entry : listFolder(folder)) {
    const std::string& file = entry.name;
    // The <= also skips a file named just ".kelto", which has no stem.
    if (entry.isFolder || file.size() <= kPackageEndingLength ||
        file.compare(file.size() - kPackageEndingLength, kPackageEndingLength, kPackageEnding) != 0)
      continue;
    std::vector<uint8_t> text;
    JsonValue sidecar;
    if (!readWholeFile(sidecarPath(folder, file.substr(0, file.size() - kPackageEndingLength)), text) ||
        !parseJson(reinterpret_cast<const char*>(text.data()), text.size(), sidecar))
      continue;
    UnsavedProject project;
    project.id = jsonString(sidecar, "id", "");
    // Finding goes by id, so an entry without one is left out, while a missing name only falls
    // back to a default.
    if (project.id.empty()) continue;
    project.name = jsonString(sidecar, "name", "My Game");
    project.path = folder + "/" + file;
    // One number in nanoseconds, so 2 s and 5 ns give 2000000005. The cast comes before the
    // multiplication to keep it in 64 bits.
    project.modified = uint64_t(entry.modifiedSeconds) * 1000000000u + uint64_t(entry.modifiedNanoseconds);
    list.push_back(std::move(project));
  }
  // Newest first; equal times keep the folder listing's order.
  std::stable_sort(list.begin(), list.end(),
                   [](const UnsavedProject& a, const UnsavedProject& b) { return a.modified > b.modified; });
  return list;
}

// Matches the id inside the sidecar, not the file name, and takes the newest if two share it. A
// null out only asks whether it exists, and out stays untouched when nothing matches.
bool findUnsavedProject(const std::string& folder, const std::string& id, UnsavedProject* out) {
  for (UnsavedProject& project : listUnsavedProjects(folder)) {
    if (project.id != id) continue;
    if (out) *out = std::move(project);
    return true;
  }
  return false;
}

void discardUnsavedProject(const std::string& folder, const std::string& id) {
  // An empty folder would turn the paths below into names at the root of the disk.
  if (folder.empty()) return;
  removeFile(unsavedPackagePath(folder, id));
  removeFile(sidecarPath(folder, unsavedFileStem(id)));
}

}  // namespace klshell
