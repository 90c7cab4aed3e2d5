// A readable project folder of the repository as the package the program
// ships beside itself: the folder's files, and for a starter of the
// catalogue with art roles its pictures drawn in the pixel look, so that the
// starter's own game draws its hero, ground and items from pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// False, `out` empty, for a folder that is no project or a catalogue whose
// starter's art cannot be drawn. A picture the folder holds itself stays.
bool loadShippedPackage(const std::string& folder, const std::string& startersCatalogue, std::vector<uint8_t>& out);

}  // namespace klshell
