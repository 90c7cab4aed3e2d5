/*
 * Turns SDL controller state into polled RawPad readings. Once open has started the controller
 * layer, readState refreshes SDL, finds the device for the slot, reopens it if the pad there has
 * changed, and translates its buttons and axes. The handle and instance id kept for each slot
 * carry over between calls, so an unchanged pad stays open. Before open succeeds and after close,
 * readState answers 1, meaning no pad.
 */
#include "shells/platform/devices/gamepad_sdl.h"

#include <SDL2/SDL.h>

namespace klshell {
namespace {

struct ButtonBit {
  SDL_GameControllerButton button;
  uint16_t bit;
};
constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, kPadA},
    {SDL_CONTROLLER_BUTTON_B, kPadB},
    {SDL_CONTROLLER_BUTTON_X, kPadX},
    {SDL_CONTROLLER_BUTTON_Y, kPadY},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLb},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRb},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
};

// The joystick device index of the n-th game controller, or -1.
int deviceOfSlot(unsigned slot) {
  // Joysticks that SDL does not know as game controllers are not counted: with one at index 0 and
  // controllers at 1 and 2, slot 1 gives 2.
  unsigned seen = 0;
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (seen++ == slot) return i;
  }
  return -1;
}

}  // namespace

// Negating -32768 would give 32768, one more than int16_t holds, so it becomes 32767.
int16_t upPositive(int16_t sdlY) { return sdlY == INT16_MIN ? INT16_MAX : int16_t(-sdlY); }

uint8_t triggerByte(int16_t sdlTrigger) {
  if (sdlTrigger <= 0) return 0;
  // Adding 16383, half the divisor, rounds to the nearest: 32767 gives 255, 16384 gives 128, and
  // 65 is the lowest value that gives 1.
  return uint8_t((int32_t(sdlTrigger) * 255 + 16383) / 32767);
}

bool SdlGamepads::open() {
  if (held_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  held_ = true;
  return true;
}

void SdlGamepads::close() {
  for (unsigned s = 0; s < kPadSlots; ++s) {
    if (slots_[s]) SDL_GameControllerClose(slots_[s]);
    slots_[s] = nullptr;
    ids_[s] = -1;
  }
  // The handles above are closed while their subsystem still runs. held_ makes a second close
  // harmless to SDL's count of users.
  if (held_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  held_ = false;
}

int SdlGamepads::readState(void* context, unsigned slot, RawPad* out) {
  auto* self = static_cast<SdlGamepads*>(context);
  if (!self || !self->held_ || slot >= kPadSlots || !out) return 1;
  // Picks up plugged and unplugged pads as well as new values.
  SDL_GameControllerUpdate();
  const int device = deviceOfSlot(slot);
  const int32_t id = device >= 0 ? SDL_JoystickGetDeviceInstanceID(device) : -1;
  // Device indexes shift as pads come and go, so the instance id tells whether this slot still
  // means the same pad. A failed open leaves -1 here, and the next read tries again.
  if (self->ids_[slot] != id || (self->slots_[slot] && !SDL_GameControllerGetAttached(self->slots_[slot]))) {
    if (self->slots_[slot]) SDL_GameControllerClose(self->slots_[slot]);
    self->slots_[slot] = device >= 0 ? SDL_GameControllerOpen(device) : nullptr;
    self->ids_[slot] = self->slots_[slot] ? id : -1;
  }
  SDL_GameController* pad = self->slots_[slot];
  if (!pad) return 1;
  RawPad raw;
  for (const ButtonBit& b : kButtons)
    if (SDL_GameControllerGetButton(pad, b.button)) raw.buttons |= b.bit;
  raw.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  raw.leftY = upPositive(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  raw.rightX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
  raw.rightY = upPositive(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
  raw.leftTrigger = triggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  raw.rightTrigger = triggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  *out = raw;
  return 0;
}

}  // namespace klshell
