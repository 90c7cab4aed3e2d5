// `--record-renders`: the Platformer starter's sound bank pane drawn in a
// hidden window in four states of recording and Audio FX, its takes from a
// fake microphone.
#pragma once

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runRecordRendersEntry(const ModeCall& call);

}  // namespace klshell
