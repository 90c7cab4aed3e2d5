// The running game's gamepads: slots 0 to 3 read once a frame through a
// state reader, converted to the session's pad records (dead zones taken
// out of the sticks, triggers and buttons as 0..1) and handed to the game.
// A slot without a pad is asked again only after a second.
#pragma once

#include <cstdint>

#include "project/session/gamepad_records.h"
#include "shells/platform/devices/raw_pad.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {


// The game's record of a raw pad: connected, dead zones removed.
void padFromRaw(const RawPad& raw, GamepadState& out);

struct Gamepads {
  PadReader getState = nullptr;  // null: no pads
  void* context = nullptr;
  bool enabled = false;
  bool connected[kPadSlots] = {};
  double retryAt[kPadSlots] = {};
  GamepadState pads[kPadSlots] = {};
  uint32_t polls = 0;
  bool cleared = false;
  GamepadState out[kPadSlots] = {};

  void poll(double now, bool enabled);
  // Every frame of a running game, with the window's active flag.
  void feed(KLUGame* game, double now, bool enabled);
};

}  // namespace klshell
