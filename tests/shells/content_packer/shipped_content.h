// The mechanics and asset packs beside the kelto program this build made,
// registered as the program registers them at start-up.
#pragma once

#include <string>

namespace klshell::test {

// The resources folder beside the kelto program.
std::string shippedResources();

// Empties the pack registry, then registers the shipped packs and mechanics
// through the shell's start-up path; the numbers it accepted.
void registerShipped(int* packs, int* mechanics);

}  // namespace klshell::test
