// Answers a game session's screenshot request with its picture rendered by
// the game renderer at the scale the session asks for.
#pragma once

#include "shells/cpu_render/game_renderer.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {

// The pixels of the session's images, for the game renderer.
const KLUImage* gameImageLookup(void* session, int id);

// True when the session had a request; a failed render still answers it, with no pixels.
bool serveScreenshotRequest(GameRenderer* renderer, KLUGame* session);

}  // namespace klshell
