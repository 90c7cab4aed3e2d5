// `--packs-renders`: the asset packs browser and the project settings sheet
// over the Blank starter, in the states a person meets adding a pack.
#pragma once

#include "shells/desktop/base/mode_call.h"

namespace klshell {

int runPacksRendersEntry(const ModeCall& call);

}  // namespace klshell
