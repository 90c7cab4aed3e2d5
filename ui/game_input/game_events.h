// The UI's events offered to the running game: presses, moves, fingers,
// the wheel and keys over the rectangle where the scene is shown become the
// session's pending input, and the restart and stop shortcuts work in any
// run state.
#pragma once

#include "project/session/session.h"
#include "ui/view/event.h"

namespace klu::game {

// (x, y, width, height) is where the scene is shown, in the event's
// coordinates. True when the game took the event.
bool handleEvent(Session& session, const KLUEvent* event, float x, float y, float width, float height);

}  // namespace klu::game
