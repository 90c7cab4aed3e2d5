// A project between its two forms on disk: the file set of a project folder,
// the package of it, and unpacking a .kelto into a folder or packing a folder
// into a .kelto beside the original, so that a half-made result never takes
// the target's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/file_sets/project_file_set.h"

namespace klshell {

using klu::game::PackageFile;
using klu::game::PackageResult;

// The project's folder of provenance copies.
inline constexpr const char* kOriginFolder = ".origin";
// Why an AI app's read of a symbolic link in the folder is refused.
inline constexpr const char* kLinkLeftOutReason = "it is a symbolic link, which Kelto never follows";

// The folder's project files in byte order of their paths (top-level files
// not beginning with '.', ".credits.json", the files of ".origin"); every
// other entry goes to `leftOut` (folders with a trailing '/').
bool readFolderProject(const std::string& folder, std::vector<PackageFile>& files, PackageResult& result);
// The reproducible package of the folder's project files.
bool makePackage(const std::string& folder, std::vector<uint8_t>& out, PackageResult& result);
// Writes the package's project files into a new folder at `target`, by way of
// a hidden working folder beside it that takes the target's name only when
// every file is in it.
bool unpackPackage(const std::vector<uint8_t>& package, const std::string& target, PackageResult& result);
// Removes what an unpack makes: the folder's files, its ".origin" files, the folders.
void removeUnpackedFolder(const std::string& folder);
// The absolute path up to its last '/'; "." when it has none.
std::string parentFolder(const std::string& path);
// The last component less a ".kelto" ending in any case.
std::string projectNameFromPath(const std::string& path);
// folder/stem+suffix, else with " 2" .. " 9999" before the suffix: the first
// that names nothing; empty when all are taken.
std::string freeNameBeside(const std::string& folder, const std::string& stem, const std::string& suffix);
// Game.kelto unpacks into the folder Game (or Game 2 ...) beside it.
bool unpackBeside(const std::string& keltoFile, PackageResult& result);
// The folder Game packs into Game.kelto (or Game 2.kelto ...) beside it.
bool packageBeside(const std::string& folder, PackageResult& result);

}  // namespace klshell
