// "--home-renders FOLDER [--scale S]": the home over a small fixture library
// (projects in the folder and elsewhere, recents, one of them missing, a kept
// new project), drawn by a hidden main window in light, in dark and with the
// New Project sheet open, into FOLDER/home-light.png, home-dark.png and home-setup.png.
// The fixture lives in a folder of the run's own, removed after.
#pragma once

#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runHomeRendersEntry(const ModeCall& call);

}  // namespace klshell
