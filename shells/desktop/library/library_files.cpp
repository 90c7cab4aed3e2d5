/*
 * Builds package bytes from project folders or from other packages through the game C interface,
 * and hands paths to the desktop's file manager and trash. Both folder loaders run folderPackage,
 * which fills a fresh game handle with the folder's files and then calls the take function it was
 * given. The bytes are copied out while the handle still lives, since GameHandle destroys the game
 * on every return. newProjectPackage takes the same way out, after opening a package and stamping
 * it with a new id and time.
 */
#include "shells/desktop/library/library_files.h"

#include <ctime>

#include "shells/desktop/session/deleted_files.h"
#include "shells/desktop/base/folder_display.h"
#include "shells/desktop/base/paths.h"
#include "shells/platform/dialogs/file_manager_dbus.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/files/trash_gio.h"
#include "shells/platform/devices/window_sdl.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_origin.h"

namespace klshell {

namespace {

struct GameHandle {
  KLUGame* game = klu_game_create();
  ~GameHandle() { klu_game_destroy(game); }
};

// The prefix goes before each name in the package, so "a.txt" under ".origin/" becomes
// ".origin/a.txt". A file that cannot be read is left out and the others still go in.
void putFolderFiles(KLUGame* game, const std::string& folder, const std::string& prefix, bool dotFiles) {
  // A symbolic link is never followed: what it leads to is not the project's.
  for (const FolderEntry& e : listFolder(folder)) {
    if (e.isFolder || e.isLink) continue;
    if (!dotFiles && e.name[0] == '.' && e.name != ".credits.json") continue;
    std::vector<uint8_t> bytes;
    if (!readProjectFile(folder + "/" + e.name, bytes)) continue;
    // An empty vector may have a null data(), so an empty file is handed over as a real pointer
    // with length 0.
    static const uint8_t kNothing = 0;
    klu_game_set_file(game, (prefix + e.name).c_str(), bytes.empty() ? &kNothing : bytes.data(), int(bytes.size()));
  }
}

bool takeArchive(KLUGame* game, std::vector<uint8_t>& out) {
  int length = 0;
  const uint8_t* zip = klu_game_archive(game, &length);
  if (!zip || length <= 0) return false;
  out.assign(zip, zip + length);
  return true;
}

// Has the same signature as takeArchive, so folderPackage can call either one.
bool takeReproduciblePackage(KLUGame* game, std::vector<uint8_t>& out) {
  unsigned length = 0;
  const uint8_t* zip = klu_game_package(game, &length);
  if (!zip || length == 0) return false;
  out.assign(zip, zip + length);
  return true;
}

bool folderPackage(const std::string& folder, std::vector<uint8_t>& out,
                   bool (*take)(KLUGame*, std::vector<uint8_t>&)) {
  // Cleared first: the take functions write only on success, so every false return leaves it
  // empty.
  out.clear();
  if (!isFolderProject(folder)) return false;
  GameHandle session;
  if (!session.game) return false;
  putFolderFiles(session.game, folder, "", false);
  FolderEntry origin;
  if (statPath(folder + "/.origin", &origin) && !origin.isLink)
    putFolderFiles(session.game, folder + "/.origin", ".origin/", true);
  return take(session.game, out);
}

}  // namespace

// With select, "/home/x.kelto" gives "/home", "/x.kelto" gives "/" and a bare "x.kelto" gives ".".
std::string revealTarget(const std::string& path, bool select) {
  if (!select) return path;
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool revealInFileManager(const std::string& path, bool select) {
  if (path.empty()) return false;
  // The file manager shows the item selected; without one on the bus its folder opens.
  if (select && fileManagerShowItems({explorerSelectArgument(path)})) return true;
  return openUrl(fileUrl(revealTarget(path, select)));
}

bool moveToRecycleBin(const std::string& path, std::string* error) {
  const std::string absolute = normalPath(path);
  if (!pathExists(absolute)) {
    if (error) *error = "it is not there any more";
    return false;
  }
  std::string why;
  if (!trashPath(absolute, &why) && error) *error = "the trash refused it (" + why + ")";
  // The answer comes from a fresh look at the disk, not from what trashPath returned.
  return !pathExists(absolute);
}

bool loadFolderAsPackage(const std::string& folder, std::vector<uint8_t>& out) {
  return folderPackage(folder, out, takeArchive);
}

bool loadFolderAsReproduciblePackage(const std::string& folder, std::vector<uint8_t>& out) {
  return folderPackage(folder, out, takeReproduciblePackage);
}

std::vector<uint8_t> newProjectPackage(const std::vector<uint8_t>& package, const std::string& request,
                                       std::string* newId, const std::string& origin) {
  std::vector<uint8_t> out;
  GameHandle session;
  if (!session.game || package.empty() ||
      !klu_game_open(session.game, "", package.data(), unsigned(package.size())))
    return out;
  // Both are made once here, so the id reported through newId is the one stamped into the package.
  const std::string id = newGuidText(), createdAt = utcTimestamp();
  // A refused request or origin leaves the old project id: no new project of it.
  if (!klu_game_unpack_with_origin(session.game, request.empty() ? nullptr : request.c_str(), id.c_str(),
                                   createdAt.c_str(), origin.empty() ? nullptr : origin.c_str()))
    return out;
  takeArchive(session.game, out);
  if (newId) *newId = id;
  return out;
}

std::string newGuidText() {
  const std::string braced = newBracedGuid();
  // The braced form has 38 characters; dropping both braces leaves 36. Another length counts as a
  // failure and gives an empty string.
  return braced.size() == 38 ? braced.substr(1, 36) : std::string();
}

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The text takes 20 characters and its terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace klshell
