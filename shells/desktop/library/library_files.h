// Operations on whole projects of the library: to the trash (never deleted
// without it), a folder project as package bytes, a new project's package
// made from existing package bytes, and a new project's id and time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// The folder a reveal opens: the file's folder when selecting, else the path itself.
std::string revealTarget(const std::string& path, bool select);
// Shows a file selected in the file manager (select) or opens a folder; false when neither could be done.
bool revealInFileManager(const std::string& path, bool select);
// True when the path is gone afterwards; `error` (may be null) says why a step failed.
bool moveToRecycleBin(const std::string& path, std::string* error);
// The package of a folder project: its top-level files (no dot-files but
// ".credits.json") and its ".origin" files. False, `out` empty, for a folder
// that is no project or gives no package.
bool loadFolderAsPackage(const std::string& folder, std::vector<uint8_t>& out);
// The same files as the reproducible package: equal files give equal bytes,
// as the packages shipped with the program are built.
bool loadFolderAsReproduciblePackage(const std::string& folder, std::vector<uint8_t>& out);
// The package stamped as a new project with a new id and the current time;
// empty when the package cannot be opened. `newId` (may be null) gets the id.
std::vector<uint8_t> newProjectPackage(const std::vector<uint8_t>& package, const std::string& request,
                                       std::string* newId, const std::string& origin);
// A fresh GUID, 36 upper-case hexadecimal characters and dashes; empty when no random bytes could be had.
std::string newGuidText();
// Now in UTC as "YYYY-MM-DDTHH:MM:SSZ".
std::string utcTimestamp();

}  // namespace klshell
