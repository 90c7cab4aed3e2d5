// "--pad-check SECONDS": the whole gamepad path without a window. A minimal
// game runs in a session, the pads are polled into it as the window does
// for a running game, and once a second the pads as the game sees them are
// written out.
#pragma once

#include <cstdio>

#include "shells/desktop/entry/mode_table.h"
#include "shells/platform/devices/raw_pad.h"

namespace klshell {

// Always 0.
int runPadCheck(double seconds, FILE* out, PadReader reader, void* context);
// The mode's entry: the seconds from argv[2], the pads through SDL.
int runPadCheckEntry(const ModeCall& call);

}  // namespace klshell
