// A gamepad's raw state as the shell's poller reads it, whatever the system
// underneath: XInput's layout, which the conversion to the game's records
// and its dead zones are written for.
#pragma once

#include <cstdint>

namespace klshell {

// One pad's raw state in XInput's layout: the button bits below, triggers
// 0..255, sticks -32768..32767 with up positive.
struct RawPad {
  uint16_t buttons = 0;
  uint8_t leftTrigger = 0, rightTrigger = 0;
  int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};

enum PadBit : uint16_t {
  kPadUp = 0x0001, kPadDown = 0x0002, kPadLeft = 0x0004, kPadRight = 0x0008,
  kPadStart = 0x0010, kPadBack = 0x0020, kPadLeftStick = 0x0040, kPadRightStick = 0x0080,
  kPadLb = 0x0100, kPadRb = 0x0200, kPadA = 0x1000, kPadB = 0x2000, kPadX = 0x4000, kPadY = 0x8000,
};

// Fills `out` for a slot with a pad and answers 0; anything else means no pad.
using PadReader = int (*)(void* context, unsigned slot, RawPad* out);

constexpr unsigned kPadSlots = 4;

}  // namespace klshell
