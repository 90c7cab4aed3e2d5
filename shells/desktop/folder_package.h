// A folder project read as the package bytes a game session opens: every
// file below the folder in a stored ZIP, within the package's bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// False when the folder can't be listed, a file can't be read, or the files
// pass the package's bounds.
bool loadFolderAsPackage(const std::string& folder, std::vector<uint8_t>& package);

}  // namespace klshell
