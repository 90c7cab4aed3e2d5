// Where the shell keeps things, from the XDG base folders, and the few path
// operations the shell compares and shows paths with. Paths are UTF-8 and
// compare case-sensitively, as Linux file systems do.
#pragma once

#include <cstdint>
#include <string>

#include "shells/desktop/base/environment.h"

namespace klshell {

// $HOME, else empty.
std::string homeFolder(const EnvLookup& env);
// $XDG_CONFIG_HOME/kelto, else ~/.config/kelto: the preferences.
std::string configFolder(const EnvLookup& env);
// $XDG_DATA_HOME/kelto, else ~/.local/share/kelto: downloaded packs and unsaved projects.
std::string dataFolder(const EnvLookup& env);
// $XDG_CACHE_HOME/kelto, else ~/.cache/kelto: what may be fetched again (downloaded updates).
std::string cacheFolder(const EnvLookup& env);
// The user's documents folder from ~/.config/user-dirs.dirs (XDG_DOCUMENTS_DIR), else ~/Documents.
std::string documentsFolder(const EnvLookup& env);
// KELTO_LIBRARY_DIR made absolute, else the documents folder + "/Kelto"; empty when neither is known.
std::string libraryFolder(const EnvLookup& env);

// The canonical absolute form: made absolute against the working folder,
// "." and ".." and repeated separators resolved, no trailing separator (but "/").
std::string normalPath(const std::string& path);
bool samePath(const std::string& a, const std::string& b);
// Strictly below the folder.
bool isInsideFolder(const std::string& path, const std::string& folder);
// A folder holding settings.keltoproj directly.
bool isFolderProject(const std::string& folder);
// The newest modification time of the files below the folder (subfolders' files
// when depth > 0), in 100-nanosecond units since 1601; 0 when none.
uint64_t newestWriteTime(const std::string& folder, int depth);
// The path's own time; for a folder the larger of that and newestWriteTime(path, 1).
uint64_t modifiedTime(const std::string& path);
// The user's folder of that kind from ~/.config/user-dirs.dirs ("DESKTOP",
// "DOWNLOAD", "DOCUMENTS"), else the home folder + the fallback ("/Desktop").
std::string userFolder(const EnvLookup& env, const char* kind, const char* fallback);
// The folder of that kind in the text of a user-dirs.dirs file
// (XDG_DOCUMENTS_DIR="$HOME/Docs" gives <home>/Docs); empty when it names none.
std::string userDirsEntry(const std::string& text, const char* kind, const std::string& home);
// Where a project lives, in words for the home screen: "On This PC" inside the
// projects folder, else "Desktop", "Downloads", "Documents" or "Home Folder"
// (translated); empty elsewhere.
std::string placeLabel(const std::string& path, const std::string& libraryFolder, const EnvLookup& env);
// The parent folder's name, " › " and the last component.
std::string folderCaption(const std::string& path);

}  // namespace klshell
