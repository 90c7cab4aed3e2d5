// The packs that come with the program: each "<stem>.keltopack" archive of
// the resources folder (and its "Mechanics" folder) with its "<stem>.json"
// manifest, handed to the core's pack registry, and after them the packs
// the person downloaded.
#pragma once

#include <string>

namespace klshell {

// Registers the folder's packs in the order of their stems' bytes; the number
// the registry accepted. A pack whose manifest or archive is missing, empty
// or unreadable is skipped; 0 when the folder cannot be listed.
int registerPacksIn(const std::string& folder);
// Only the first call does anything: the packs of the resources folder, of
// its "Mechanics" folder and the downloaded ones; 0 without a resources
// folder (not even downloaded packs then) and on later calls.
int registerPacksOnce();

}  // namespace klshell
