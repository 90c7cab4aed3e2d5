// Files an edit removed from the project: taken out of the core, then each
// parked under a flattened name in a fresh holding folder of the temporary
// folder and handed to the trash, where the person can restore it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/c_interface/klu_handles.h"

namespace klshell {

struct DeletedFile {
  std::string path;  // inside the project, "/" between folders
  std::vector<uint8_t> bytes;  // its last contents
};

// The files the core removed since the last call; empties the core's list.
std::vector<DeletedFile> takeDeletedFiles(KLUGame* game);
// Writes each file into "Kelto Deleted {GUID}" under `temporaryFolder` with
// '/', ':' and '\' in its path made '_', hands the full path to `recycle`,
// removes what is left and then the folder; how many `recycle` accepted.
int recycleDeletedFiles(const std::vector<DeletedFile>& files, const std::function<bool(const std::string&)>& recycle,
                        const std::string& temporaryFolder);
// As above in the system's temporary folder.
int recycleDeletedFiles(const std::vector<DeletedFile>& files, const std::function<bool(const std::string&)>& recycle);
// A new braced GUID in upper-case hexadecimal ("{8-4-4-4-12}"); empty when no random bytes could be had.
std::string newBracedGuid();

}  // namespace klshell
