// The packs that come with the program: each "<stem>.keltopack" archive of
// the resources folder (and its "Mechanics" folder) with its "<stem>.json"
// manifest, handed to the core's pack registry.
#pragma once

#include <string>

namespace klshell {

// Registers the folder's packs in the order of their stems' bytes; the number
// the registry accepted. A pack whose manifest or archive is missing, empty
// or unreadable is skipped; 0 when the folder cannot be listed.
int registerPacksIn(const std::string& folder);
// Only the first call does anything: the packs of the resources folder and
// of its "Mechanics" folder; 0 without a resources folder and on later calls.
int registerPacksOnce();

}  // namespace klshell
