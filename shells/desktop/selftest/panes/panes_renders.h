// `--panes-renders`: the panes the panes self-test checks, drawn as a person
// sees them in a hidden window, one picture a scene.
#pragma once

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runPanesRendersEntry(const ModeCall& call);

}  // namespace klshell
