// The perf mode's prepared projects: the starter game made into a package
// for one scenario (a long script to type into, a large sprite to draw on,
// or the game as it is) before the window opens it.
#pragma once

#include <cstdio>
#include <string>

namespace klshell {

// Writes the scenario's project as a package at `packagePath`; false when the starter cannot be read or the
// package not written. Lines describing the project go to `out` when it is not null.
bool preparePerfProject(const std::string& scenario, const std::string& packagePath, FILE* out);

}  // namespace klshell
