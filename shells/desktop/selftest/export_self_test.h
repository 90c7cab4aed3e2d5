// `kelto --selftest-export DIR`: the Export sheet end to end on the sample
// game beside the program: the export commands reach the shell, the sheet
// builds and writes a web and a desktop build into DIR through hooks that
// stand in for the Save dialog and the file manager, and the archives hold
// the runtime, the licences notice and the same game package.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

// 0 when every check passed, else 1.
int runExportSelfTest(const std::string& folder, FILE* out);
int runExportSelfTestEntry(const ModeCall& call);

}  // namespace klshell
