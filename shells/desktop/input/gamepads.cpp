/*
 * Reads the pad slots and gives the game a normalized record for each live one. Each frame feed
 * first polls, then passes every slot on, with null for a slot without a pad. When input is
 * switched off, the game's pads are cleared once and polling stops.
 */
#include "shells/desktop/input/gamepads.h"

#include <algorithm>

#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// The dead zone is cut out and what is left stretched back to the full range.
float stick(int16_t raw, int deadZone, float span) {
  // With the left stick's numbers, 32767 gives (32767 - 7849) / 24918 = 1, while 7848 stays 0.
  float v = 0;
  if (raw > deadZone) v = float(raw - (deadZone + 1)) / span;
  else if (raw < -deadZone) v = float(raw + (deadZone + 1)) / span;
  // The negative side reaches one step further: -32768 gives -24919 / 24918, just past -1.
  return std::clamp(v, -1.0f, 1.0f);
}

// Button bits in the record's order; guide has none (0).
constexpr uint16_t kButtonBits[17] = {kPadA,  kPadB,  kPadX,  kPadY,  kPadBack, 0,        kPadStart, kPadLeftStick, kPadRightStick,
                                      kPadLb, kPadRb, 0,      0,      kPadUp,   kPadDown, kPadLeft,  kPadRight};
constexpr int kLeftTrigger = 11, kRightTrigger = 12;

}  // namespace

void padFromRaw(const RawPad& raw, GamepadState& out) {
  out = GamepadState{};
  out.connected = 1;
  out.sticks[0] = stick(raw.leftX, 7848, 24918);
  out.sticks[1] = stick(raw.leftY, 7848, 24918);
  out.sticks[2] = stick(raw.rightX, 8688, 24078);
  out.sticks[3] = stick(raw.rightY, 8688, 24078);
  // The triggers have no button bit and get 0 here, so their values must be written after this
  // loop.
  for (int i = 0; i < 17; ++i) out.buttons[i] = (kButtonBits[i] != 0 && (raw.buttons & kButtonBits[i])) ? 1.0f : 0.0f;
  out.buttons[kLeftTrigger] = float(raw.leftTrigger) / 255.0f;
  out.buttons[kRightTrigger] = float(raw.rightTrigger) / 255.0f;
}

void Gamepads::poll(double now, bool on) {
  enabled = on;
  if (!on) return;
  for (unsigned slot = 0; slot < kPadSlots; ++slot) {
    // Only an absent pad waits for its retry time; a connected one is read at every poll.
    if (!connected[slot] && now < retryAt[slot]) continue;
    ++polls;
    RawPad raw;
    if (getState && getState(context, slot, &raw) == 0) {
      connected[slot] = true;
      padFromRaw(raw, pads[slot]);
    } else {
      connected[slot] = false;
      retryAt[slot] = now + 1;
      pads[slot] = GamepadState{};
    }
  }
}

void Gamepads::feed(KLUGame* game, double now, bool on) {
  poll(now, on);
  if (!on) {
    // With no game to clear, the flag stays unset and the clearing waits until one is passed.
    if (game && !cleared) {
      for (unsigned slot = 0; slot < kPadSlots; ++slot) klu_game_set_gamepad(game, int(slot), nullptr);
      cleared = true;
    }
    return;
  }
  cleared = false;
  for (unsigned slot = 0; slot < kPadSlots; ++slot) {
    out[slot] = GamepadState{};
    const bool live = connected[slot] && pads[slot].connected != 0;
    if (live) out[slot] = pads[slot];
    if (game) klu_game_set_gamepad(game, int(slot), live ? &out[slot] : nullptr);
  }
}

}  // namespace klshell
