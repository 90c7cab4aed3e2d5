// SDL's text input for the window: composition and committed text events
// (over IBus or Fcitx) fed into the text store, the keys an input method
// uses while it composes, and the switches of the module's hooks.
#pragma once

#include <cstdint>

#include "shells/desktop/input/text_input_module.h"
#include "shells/desktop/input/text_store.h"

union SDL_Event;
struct SDL_Window;

namespace klshell {

// Asks SDL for whole compositions (SDL_TEXTEDITING_EXT) rather than their
// first 31 bytes, so that the store cuts them between characters.
void askForWholeCompositions();
// Text input and editing events go to the store; true when it was one.
bool feedTextEvent(const SDL_Event& event, TextStore& store);
// Backspace, Tab, Enter, Escape, Space, Home, End, the arrows and Delete.
bool isInputMethodKey(int32_t sdlKeycode);
// Hooks that switch SDL's text input for the window (null: the focused one).
TextInputHooks sdlTextInputHooks(SDL_Window* window);

}  // namespace klshell
