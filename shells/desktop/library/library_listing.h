// The projects of the home library: the folder projects and .kelto packages
// directly in the projects folder, newest first, with their display names;
// safe file names for typed names, a free name for a new project and the
// rename of a project into the folder, which never replaces another. A
// project's display name from its path is projectNameFromPath (session_package_disk.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

struct LibraryEntry {
  std::string path;  // the project folder or the .kelto file
  std::string name;  // the folder's name or the file's without ".kelto", as valid UTF-8
  uint64_t modified = 0;  // 100-nanosecond units since 1601
  bool isFolder = false;
};

// Newest first; equal times by name, the later in byte order first. Empty
// for an empty path or a folder that cannot be listed.
std::vector<LibraryEntry> listLibrary(const std::string& libraryFolder);
// Trimmed; control bytes and \ / : * ? " < > | made '-'; leading ' ', '-',
// '.' and trailing '.', ' ' removed; " Game" after a reserved device name. May be empty.
std::string fileSafeName(const std::string& name);
// The folder + "/" + the safe name (or the translated "My Game"), with " 2",
// " 3" ... until no entry of the folder has that name, ".kelto" unless asFolder.
std::string freeProjectPath(const std::string& libraryFolder, const std::string& name, bool asFolder);
// The new path, or empty when the name is not usable, is taken, or the move failed.
std::string renameProject(const std::string& libraryFolder, const std::string& path, const std::string& newName);
bool isLibraryProject(const std::string& libraryFolder, const std::string& path);

}  // namespace klshell
