// Starts a program that goes on after this one ends (the updater's
// installer): its path given whole, never looked up on PATH, in a session
// of its own with its standard streams on the null device and a working
// folder of the caller's choice; and a bounded wait for its end.
#pragma once

#include <string>
#include <vector>

namespace klshell {

// argv[0] is the program's path. The started process's id, or -1.
int startProgram(const std::vector<std::string>& argv, const std::string& workingFolder);
// Waits up to timeoutMs for it to end; its exit code (128 + the signal that
// ended it), or -1 when it still runs or cannot be waited for. It is never killed.
int waitForProgram(int pid, int timeoutMs);

}  // namespace klshell
