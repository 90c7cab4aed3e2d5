// `--packs-renders`: the asset packs browser and the project settings sheet
// over the Blank starter, in the states a person meets adding a pack.
#pragma once

#include "shells/desktop/entry/mode_table.h"

namespace klshell {

int runPacksRendersEntry(const ModeCall& call);

}  // namespace klshell
