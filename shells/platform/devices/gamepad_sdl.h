// Gamepads through SDL's game controller layer, read as XInput-shaped raw
// pads: the n-th connected controller is slot n, the Y axes turned so that
// up is positive, the triggers scaled to 0..255.
#pragma once

#include <cstdint>

#include "shells/platform/devices/raw_pad.h"

struct _SDL_GameController;

namespace klshell {

class SdlGamepads {
 public:
  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads() { close(); }

  // Starts SDL's controller layer; false when it won't start (then no pads).
  bool open();
  void close();
  // A PadReader over an open SdlGamepads given as the context.
  static int readState(void* context, unsigned slot, RawPad* out);

 private:
  bool held_ = false;
  _SDL_GameController* slots_[kPadSlots] = {};
  int32_t ids_[kPadSlots] = {-1, -1, -1, -1};
};

// SDL's axis values in XInput's sense.
int16_t upPositive(int16_t sdlY);
uint8_t triggerByte(int16_t sdlTrigger);

}  // namespace klshell
