// "--app-renders FOLDER [PROJECT] [--scale S]": the workspaces of a project
// drawn by the application window's own painter, hidden, each after its game
// ran three seconds, into FOLDER/app-<workspace>.png.
#pragma once

#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runAppRendersEntry(const ModeCall& call);

}  // namespace klshell
