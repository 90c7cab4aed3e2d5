// The engine key a UI key event stands for: the game sees keys by the
// Engine's key codes (1 to 103), the UI by its own key codes, digit-key
// positions and characters.
#pragma once

#include "ui/view/event.h"

namespace klu::game {

// The engine key code of a key event, 0 when it has none.
int engineKeyCode(const KLUEvent& event);

}  // namespace klu::game
