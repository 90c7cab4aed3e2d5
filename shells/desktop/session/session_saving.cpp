// Saving a session to its place: a package file written whole, or a folder
// written file by file (only the files whose bytes changed, each replaced
// safely), with files the project dropped taken out of the folder. A file
// another program changed since the session last saw it is never written
// over: the session's bytes go beside it (the settings and the credits,
// changed in different members, take both changes). The autosave drives all this.
#include <algorithm>
#include <cstring>

#include "project/credits/credits.h"
#include "project/settings/project_settings.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/platform/files/file_posix.h"
#include "support/json/json_join.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

bool sameBytes(const std::vector<uint8_t>& a, const uint8_t* b, size_t size) {
  return a.size() == size && (size == 0 || std::memcmp(a.data(), b, size) == 0);
}

// The folder's file name of a project path ("a.png" or ".origin/a.png").
std::string folderFileName(const std::string& folder, const std::string& path) { return folder + "/" + path; }

// "main 2.py" beside "main.py" (in the same folder of the disk path).
std::string nameBeside(const std::string& diskPath) {
  const size_t slash = diskPath.rfind('/');
  const std::string folder = diskPath.substr(0, slash), file = diskPath.substr(slash + 1);
  const size_t dot = file.find('.', 1);
  std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
  // ".credits.json" keeps its copy as "credits 2.json", which the project reads and shows.
  if (stem.size() > 1 && stem[0] == '.') stem.erase(0, 1);
  const std::string suffix = dot == std::string::npos ? std::string() : file.substr(dot);
  return freeNameBeside(folder, stem, suffix);
}

}  // namespace

ProjectSession::DiskStamp ProjectSession::stampOf(const std::string& diskPath) {
  FolderEntry entry;
  DiskStamp stamp;
  if (statPath(diskPath, &entry) && !entry.isFolder) stamp = {entry.modifiedSeconds, entry.modifiedNanoseconds};
  return stamp;
}

void ProjectSession::setPath(const std::string& newPlace) {
  // What was read from the old place is what lies at the new one.
  if (!placeStampPath_.empty() && samePath(placeStampPath_, place)) placeStampPath_ = newPlace;
  if (!baselineFolder.empty() && samePath(baselineFolder, place)) baselineFolder = newPlace;
  place = newPlace;
  refreshPlace();
}

void ProjectSession::notePlaceStamp() {
  placeStampPath_ = place;
  placeStamp_ = stampOf(place);
}

bool ProjectSession::packageBytes(std::vector<uint8_t>& out) {
  flushEditors();
  int length = 0;
  const uint8_t* bytes = klu_game_archive(game, &length);
  if (!bytes || length <= 0) return false;
  out.insert(out.end(), bytes, bytes + length);
  return true;
}

bool ProjectSession::folderGoneAt(const std::string& path) const {
  return !path.empty() && !baselineFolder.empty() && samePath(baselineFolder, path) && !isDirectory(path);
}

bool ProjectSession::writeTo(const std::string& path, std::string* error) {
  divertedTo_.clear();
  if (isDirectory(path)) return writeFolder(path, error);
  if (folderGoneAt(path)) {
    if (error) *error = "its folder is gone";
    return false;
  }
  flushEditors();
  int length = 0;
  const uint8_t* bytes = klu_game_archive(game, &length);
  if (!bytes || length <= 0) {
    if (error) *error = "the project could not be packed";
    return false;
  }
  return writePackageFile(path, bytes, size_t(length), error);
}

bool ProjectSession::writePackageFile(const std::string& path, const uint8_t* bytes, size_t size, std::string* error) {
  std::vector<uint8_t> whole;
  if (!withUnreadEntries(path, bytes, size, whole, error)) return false;
  if (!whole.empty()) {
    bytes = whole.data();
    size = whole.size();
  }
  std::string target = path;
  // The package the session opened or last wrote, changed since by another program: keep both.
  if (samePath(path, placeStampPath_) && pathExists(path) && stampOf(path) != placeStamp_) {
    target = freeNameBeside(parentFolder(path), projectNameFromPath(path), ".kelto");
    if (target.empty()) {
      if (error) *error = "no free name beside it";
      return false;
    }
  }
  if (!writeFileSafely(target, bytes, size, error)) return false;
  if (target != path) {
    keptBoth.push_back({path, target});
    divertedTo_ = target;
    if (samePath(place, path)) place = target;
  }
  placeStampPath_ = target;
  placeStamp_ = stampOf(target);
  return true;
}

void ProjectSession::readBaseline(const std::string& folder) {
  baselineFolder = folder;
  baseline.clear();
  baselineStamps_.clear();
  // Stamps first: a file written between them and the read reads as changed, never as unchanged.
  std::map<std::string, DiskStamp> stamps;
  for (const FolderEntry& entry : listFolder(folder))
    if (!entry.isFolder) stamps[entry.name] = {entry.modifiedSeconds, entry.modifiedNanoseconds};
  for (const FolderEntry& entry : listFolder(folderFileName(folder, kOriginFolder)))
    if (!entry.isFolder)
      stamps[std::string(kOriginFolder) + "/" + entry.name] = {entry.modifiedSeconds, entry.modifiedNanoseconds};
  std::vector<PackageFile> files;
  PackageResult result;
  readFolderProject(folder, files, result);
  for (PackageFile& file : files) {
    baselineStamps_[file.path] = stamps[file.path];
    baseline[file.path] = std::move(file.bytes);
  }
}

bool ProjectSession::writeFolderFile(const std::string& folder, const std::string& path,
                                     const std::vector<uint8_t>& bytes, std::vector<std::string>& written,
                                     std::string* error) {
  const std::string disk = folderFileName(folder, path);
  std::vector<uint8_t> onDisk;
  bool changedOutside = false;
  if (pathExists(disk)) {
    auto known = baseline.find(path);
    auto stamp = baselineStamps_.find(path);
    const bool sameStamp = known != baseline.end() && stamp != baselineStamps_.end() && stamp->second == stampOf(disk);
    if (!sameStamp && readProjectFile(disk, onDisk))
      changedOutside = onDisk != bytes && (known == baseline.end() || onDisk != known->second);
  }
  if (!changedOutside) {
    if (!writeFileSafely(disk, bytes.data(), bytes.size(), error)) return false;
    baseline[path] = bytes;
    baselineStamps_[path] = stampOf(disk);
    written.push_back(path);
    return true;
  }
  // The settings and the credits, changed by the two in different members, take both changes.
  std::string joined;
  auto known = baseline.find(path);
  if ((path == klu::kSettingsFileName || path == klu::kCreditsFileName) && known != baseline.end() &&
      klu::joinObjectChanges(std::string(known->second.begin(), known->second.end()),
                               std::string(bytes.begin(), bytes.end()), std::string(onDisk.begin(), onDisk.end()),
                               joined)) {
    if (!writeFileSafely(disk, joined.data(), joined.size(), error)) return false;
    klu_game_set_file(game, path.c_str(), reinterpret_cast<const uint8_t*>(joined.data()), int(joined.size()));
    baseline[path].assign(joined.begin(), joined.end());
    baselineStamps_[path] = stampOf(disk);
    written.push_back(path);
    stampEdit();
    return true;
  }
  // Both versions stay, on disk and in the project: the other program's under
  // the name, the session's beside it.
  const std::string beside = nameBeside(disk);
  if (beside.empty()) {
    if (error) *error = "\xE2\x80\x9C" + path + "\xE2\x80\x9D was changed by another program and has no free name beside it";
    return false;
  }
  if (!writeFileSafely(beside, bytes.data(), bytes.size(), error)) return false;
  const std::string besidePath = beside.substr(folder.size() + 1);
  klu_game_set_file(game, besidePath.c_str(), bytes.data(), int(bytes.size()));
  klu_game_set_file(game, path.c_str(), onDisk.data(), int(onDisk.size()));
  baseline[besidePath] = bytes;
  baselineStamps_[besidePath] = stampOf(beside);
  baseline[path] = std::move(onDisk);
  baselineStamps_[path] = stampOf(disk);
  written.push_back(besidePath);
  keptBoth.push_back({path, besidePath});
  followKeptFile(path, besidePath);
  stampEdit();
  return true;
}

bool ProjectSession::writeFolder(const std::string& folder, std::string* error) {
  flushEditors();
  // A folder the session never read or wrote holds nothing that is the
  // project's: a file already there is kept (beside the session's own when
  // they differ), never written over or taken out.
  if (baselineFolder.empty() || !samePath(baselineFolder, folder)) {
    baselineFolder = folder;
    baseline.clear();
    baselineStamps_.clear();
  }
  std::vector<std::string> noted;       // every project path of the folder
  std::vector<std::string> writtenNow;  // paths whose bytes this pass wrote
  for (const std::string& path : fileNames()) {
    const bool origin = klu::game::isOriginEntry(path);
    if (!origin && path.find('/') != std::string::npos) continue;
    // The person's umask says who may read the folder, as for the project's own.
    if (origin && !isDirectory(folderFileName(folder, kOriginFolder))) makeNewFolder(folderFileName(folder, kOriginFolder));
    noted.push_back(path);
    int length = 0;
    const uint8_t* data = path == klu::kSettingsFileName
                              ? reinterpret_cast<const uint8_t*>(klu_game_settings_text(game, &length))
                              : klu_game_file(game, path.c_str(), &length);
    if (!data) continue;
    auto known = baseline.find(path);
    if (known != baseline.end() && sameBytes(known->second, data, size_t(length)) &&
        pathExists(folderFileName(folder, path)))
      continue;
    const std::vector<uint8_t> bytes(data, data + length);
    if (!writeFolderFile(folder, path, bytes, writtenNow, error)) return false;
  }
  for (const std::string& path : writtenNow) noted.push_back(path);
  std::sort(noted.begin(), noted.end());
  bool ok = true;
  for (auto at = baseline.begin(); at != baseline.end();) {
    const std::string& path = at->first;
    if (std::binary_search(noted.begin(), noted.end(), path) || klu::game::isOriginEntry(path)) {
      ++at;
      continue;
    }
    const std::string disk = folderFileName(folder, path);
    if (!pathExists(disk)) {
      baselineStamps_.erase(path);
      at = baseline.erase(at);
      continue;
    }
    std::vector<uint8_t> onDisk;
    const bool unchanged = stampOf(disk) == baselineStamps_[path] || (readProjectFile(disk, onDisk) && onDisk == at->second);
    if (!unchanged) {
      ++at;
      continue;
    }
    // Content written under another name in this pass was renamed: the old name just goes.
    bool renamed = false;
    for (const std::string& other : writtenNow)
      if (baseline[other] == at->second) renamed = true;
    if (renamed)
      removeFile(disk);
    else if (recycleFile)
      recycleFile(disk);
    if (pathExists(disk)) {
      if (error) *error = "\xE2\x80\x9C" + path + "\xE2\x80\x9D could not be taken out of the folder";
      ok = false;
      ++at;
      continue;
    }
    baselineStamps_.erase(path);
    at = baseline.erase(at);
  }
  return ok;
}

bool ProjectSession::saveAs(const std::string& path, std::string* error) {
  flushEditors();
  const int32_t revision = autosave.begin();
  if (!writeTo(path, error)) {
    autosave.failed(steadySeconds());
    return false;
  }
  autosave.saved(revision);
  if (divertedTo_.empty()) place = path;
  if (!isDirectory(place)) notePlaceStamp();
  const bool was = edited;
  edited = autosave.dirty();
  refreshPlace();
  if (edited != was && onEditedChanged) onEditedChanged();
  return true;
}

void ProjectSession::autosaveTick(double now) {
  bool midStroke = false;
  // The chrome may have replaced views since the list was read (a file opened straight into it).
  for (const PaneInfo& pane : panes())
    if (views && (pane.viewKind == 7 || pane.viewKind == 8 || pane.viewKind == 9) && views->editing(pane.view))
      midStroke = true;
  autosave.setPaused(midStroke);
  if (!midStroke) flushEditors();
  // What the running game stored once a second (and its cover) is an edit like
  // any other, so a kill keeps the last second's values.
  const unsigned writes = klu_game_session_writes(game);
  if (writes != sessionWrites) {
    sessionWrites = writes;
    stampEdit();
  }
  // After the flush, so what a pane holds counts as the project's unsaved change.
  if (!midStroke) takeOutsideChanges(now);
  if (autosave.due(now)) autosaveNow(now);
}

bool ProjectSession::autosaveNow(double now) {
  if (!save || saving) return false;
  flushEditors();
  const int32_t revision = autosave.begin();
  saving = true;
  const bool ok = save();
  saving = false;
  if (!ok) {
    autosave.failed(now);
    if (onSaveFailed) onSaveFailed();
    return false;
  }
  autosave.saved(revision);
  if (edited && !autosave.dirty()) setEdited(false);
  return true;
}

bool ProjectSession::saveNow() {
  flushEditors();
  if (klu_game_flush_storage(game)) stampEdit();
  if (!autosave.dirty()) return true;
  return autosaveNow(steadySeconds());
}

SaveState ProjectSession::saveState() {
  flushEditors();
  return SaveState(autosave.status(!place.empty()));
}

}  // namespace klshell
