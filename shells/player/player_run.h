// The desktop player: the exported game's package opened into a game
// session, shown in an SDL window with its sound, until the window closes
// or the game ends. A game stopped by a script error keeps its window open
// on the last picture with the error's text over it, until it is closed.
// With frames to capture it writes each as a PNG of the game's picture and
// ends after the last one.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shells/player/player_options.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

// The game picture of the session's shown frame at its own resolution, as a
// PNG; empty before the first frame.
std::vector<uint8_t> gamePicturePng(KLUGame* game);

// Steps a running session one game frame on a clock that moves by a fraction
// of a step each turn, so no frame is passed over; false once it stopped.
bool stepOneFrame(KLUGame* game, double& clock);

// The run; its exit code: 0 played (or every capture written), 1 failed.
int runPlayer(const PlayerOptions& options, FILE* log);

}  // namespace klshell
