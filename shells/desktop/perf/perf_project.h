// The perf mode's prepared projects: the project given (a folder or a
// .kelto file), else the starter game, made into a package for one scenario
// (a long script to type into, a large sprite to draw on, or the game as it
// is) before the window opens it.
#pragma once

#include <cstdio>
#include <string>

namespace klshell {

// Writes the scenario's project, made from `project` (the starter when empty), as a package at `packagePath`;
// false when the project cannot be read or the package not written. Lines describing the project go to `out`
// when it is not null.
bool preparePerfProject(const std::string& scenario, const std::string& project, const std::string& packagePath,
                        FILE* out);

// The project a run times, in words: the path given, else the starter.
std::string perfProjectName(const std::string& project);

}  // namespace klshell
