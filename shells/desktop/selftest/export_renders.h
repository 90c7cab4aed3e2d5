// `kelto --export-renders DIR [--scale S] [--warp]`: the Export sheet over
// the sample game's workspace in the states a build or a share goes through,
// each saved as a PNG picture for review.
#pragma once

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runExportRendersEntry(const ModeCall& call);

}  // namespace klshell
