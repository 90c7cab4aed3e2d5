/*
 * Links SDL's text input to the text store: feedTextEvent passes committed text and compositions
 * on and reports whether the event was one of these, while sdlTextInputHooks wraps SDL's calls for
 * starting, stopping and placing text input.
 */
#include "shells/platform/devices/text_input_sdl.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace klshell {

void askForWholeCompositions() { SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1"); }

bool feedTextEvent(const SDL_Event& event, TextStore& store) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      // The length is bounded by the event's fixed array, so text that fills it without a closing
      // zero is not read past its end.
      store.input(std::string_view(event.text.text, strnlen(event.text.text, sizeof event.text.text)));
      return true;
    case SDL_TEXTEDITING:
      store.editing(std::string_view(event.edit.text, strnlen(event.edit.text, sizeof event.edit.text)),
                    event.edit.start, event.edit.length);
      return true;
    case SDL_TEXTEDITING_EXT:
      // SDL frees the text once the event has been handled.
      store.editing(event.editExt.text ? std::string_view(event.editExt.text) : std::string_view(),
                    event.editExt.start, event.editExt.length);
      return true;
    default:
      return false;
  }
}

bool isInputMethodKey(int32_t key) {
  // These are key codes, which follow the layout, not scancodes. Keys that type letters or digits
  // give false.
  switch (key) {
    case SDLK_BACKSPACE: case SDLK_TAB: case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_ESCAPE: case SDLK_SPACE:
    case SDLK_END: case SDLK_HOME: case SDLK_LEFT: case SDLK_UP: case SDLK_RIGHT: case SDLK_DOWN: case SDLK_DELETE:
      return true;
    default:
      return false;
  }
}

TextInputHooks sdlTextInputHooks(SDL_Window* window) {
  TextInputHooks hooks;
  hooks.context = window;
  hooks.start = [](void*) { SDL_StartTextInput(); };
  hooks.stop = [](void*) { SDL_StopTextInput(); };
  // The rectangle is in window coordinates and tells the input method where to put its candidate
  // list.
  hooks.setRect = [](void*, int x, int y, int w, int h) {
    SDL_Rect r{x, y, w, h};
    SDL_SetTextInputRect(&r);
  };
  return hooks;
}

}  // namespace klshell
