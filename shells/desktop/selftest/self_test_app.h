// "--selftest-app PATH": the application's main path driven headless through
// the code the window uses, from a shipped starter copied to PATH through
// typing, Run, the kept layout, saving and reopening, to strokes in the
// sprite and tilemap editors and their side files kept through a save; then
// the later groups of checks on the same record and one summary line.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

struct Checks;

// 0 when every check passed; 1 when one failed or a set-up step stopped the run.
int runAppSelfTest(const std::string& path, FILE* out);
int runAppSelfTestEntry(const ModeCall& call);

}  // namespace klshell
