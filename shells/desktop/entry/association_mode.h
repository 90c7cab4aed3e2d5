// "--register" and "--unregister": .kelto files opened by this program on
// the desktop, or no longer, under $XDG_DATA_HOME or the folder given with
// "--association-root FOLDER"; the outcome is one line of the report.
#pragma once

#include "shells/desktop/base/environment.h"
#include "shells/desktop/entry/mode_table.h"
#include "shells/platform/files/file_association_xdg.h"

namespace klshell {

// The record the modes fill: the program's path and the root from the arguments or the environment.
FileAssociation associationFor(int argc, char** argv, const EnvLookup& env);
// 0 when the association is in place afterwards (register) or gone (unregister), else 1.
int runRegisterEntry(const ModeCall& call);
int runUnregisterEntry(const ModeCall& call);

}  // namespace klshell
