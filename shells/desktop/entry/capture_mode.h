// "--capture" and "--audit-walk": this build reads and checks their arguments
// and then refuses, as it has no repository to read scenes from.
#pragma once

#include "shells/desktop/entry/mode_table.h"

namespace klshell {

int runCaptureMode(const ModeCall& call);

}  // namespace klshell
