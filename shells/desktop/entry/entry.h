// The program's entry: the UI language picked, then one command-line mode
// chosen by the first argument, or the interactive window. Returns the
// process's exit code: 0 passed, 1 failed, 2 usage or missing input.
#pragma once

namespace klshell {

int runEntry(int argc, char** argv);

}  // namespace klshell
