/*
 * Decides what becomes of each "<name>.saving" copy found beside a project's files. A copy has to
 * pass three tests in turn before it is renamed over its file: it is newer, it can be read, and it
 * parses as the kind its name gives. One that fails is removed. The public functions differ only
 * in which copies they pick for this.
 */
#include "shells/desktop/session/cut_short_writes.h"

#include <memory>

#include "project/packages/package_opening.h"
#include "project/session/session.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"
#include "support/json/json_reader.h"
#include "support/picture/png_image.h"

namespace klshell {
namespace {

constexpr const char kSaving[] = ".saving";
// sizeof counts the terminator, so 8 - 1 gives 7.
constexpr size_t kSavingLength = sizeof kSaving - 1;

// Later than the file it was meant to replace (or that file is not there).
bool newerThanItsFile(const std::string& saving, const std::string& file) {
  FolderEntry copy, old;
  if (!statPath(saving, &copy) || copy.isFolder) return false;
  if (!statPath(file, &old)) return true;
  // Nanoseconds count only when the seconds are equal, and a copy with exactly the file's time is
  // not newer.
  return copy.modifiedSeconds > old.modifiedSeconds ||
         (copy.modifiedSeconds == old.modifiedSeconds && copy.modifiedNanoseconds > old.modifiedNanoseconds);
}

// The copy takes its file's place when it is the newer whole one; otherwise it goes.
void settleOne(const std::string& saving) {
  const std::string file = saving.substr(0, saving.size() - kSavingLength);
  std::vector<uint8_t> bytes;
  // The rename comes last, so the file is replaced only after the copy has parsed to its end.
  if (newerThanItsFile(saving, file) && readWholeFile(saving, bytes) && readsBackWhole(file, bytes) &&
      renameFile(saving, file))
    return;
  removeFile(saving);
}

}  // namespace

bool readsBackWhole(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  if (name.ends_with(".kelto")) {
    klu::game::Session reader;
    // The package is opened into a throwaway session, so the check touches no open project; an
    // empty answer means it opened.
    return klu::game::openProjectPackage(reader, bytes).empty();
  }
  if (name.ends_with(".png")) {
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int width = 0, height = 0;
    return klu::decodePng(bytes.data(), int(bytes.size()), pixels, &width, &height) && pixels;
  }
  if (name.ends_with(".json") || name.ends_with(".keltoproj")) {
    JsonValue value;
    // A bare value is refused although it is valid JSON: "12" could be the start of a longer text,
    // while an object or array has to be closed to parse.
    return klu::parseJsonWhole(reinterpret_cast<const char*>(bytes.data()), bytes.size(), value) &&
           (value.type == JsonValue::kObject || value.type == JsonValue::kArray);
  }
  return false;
}

void settleCutShortWrites(const std::string& folder, bool besideItsFileOnly) {
  for (const FolderEntry& entry : listFolder(folder)) {
    // A file called just ".saving" is passed over (7 <= 7), since no name would be left without
    // the ending.
    if (entry.isFolder || entry.isLink || entry.name.size() <= kSavingLength || !entry.name.ends_with(kSaving))
      continue;
    const std::string saving = folder + "/" + entry.name;
    if (besideItsFileOnly && !pathExists(saving.substr(0, saving.size() - kSavingLength))) continue;
    settleOne(saving);
  }
}

void settleCutShortWritesOf(const std::string& place) {
  // A place that is a package has a single candidate, settled even when the package itself is
  // gone.
  if (isDirectory(place)) {
    settleCutShortWrites(place, true);
    settleCutShortWrites(place + "/" + kOriginFolder, true);
  } else if (pathExists(place + kSaving) && !isDirectory(place + kSaving)) {
    settleOne(place + kSaving);
  }
}

}  // namespace klshell
