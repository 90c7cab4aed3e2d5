// The input of one frame as the session hands it to the Engine: pointer,
// keys, touches and gamepads. The session fills what is down; the Engine
// derives the edges, held frames and press positions against its previous frame.
#pragma once

#include <cstdint>

constexpr int kPointerButtons = 5;
constexpr int kKeyCodes = 256;
constexpr int kMaxTouches = 10;
constexpr int kGamepads = 4;
constexpr int kGamepadButtons = 17;
constexpr int kTypedTextBytes = 32;

struct ButtonState {
  uint8_t down = 0;      // the session
  uint8_t pressed = 0;   // the Engine: down now, not in the previous frame
  uint8_t released = 0;  // the Engine: up now, down in the previous frame
  float value = 0;       // the session: 0 to 1
  int32_t heldFrames = 0;  // the Engine: frames since the press, 0 on the press
};

struct TouchState {
  uint32_t id = 0;
  float x = 0;
  float y = 0;
  float dx = 0;
  float dy = 0;
  float pressure = 0;
  uint8_t began = 0;  // first frame of this touch
  uint8_t ended = 0;  // the finger lifted
  float startX = 0;   // the Engine: where the touch began
  float startY = 0;
  int32_t heldFrames = 0;  // the Engine: frames since it began
};

struct GamepadInput {
  uint8_t connected = 0;
  float sticks[4] = {};  // left x, left y, right x, right y
  ButtonState buttons[kGamepadButtons];
};

struct InputSnapshot {
  float pointerX = 0;
  float pointerY = 0;
  float pointerDeltaX = 0;
  float pointerDeltaY = 0;
  float wheel = 0;
  ButtonState mouseButtons[kPointerButtons];
  float pressX[kPointerButtons] = {};  // the Engine: where each button went down
  float pressY[kPointerButtons] = {};
  uint8_t pointerInside = 0;
  ButtonState keys[kKeyCodes];
  char text[kTypedTextBytes] = {};  // at most 31 bytes, zero-terminated
  uint8_t textLength = 0;
  TouchState touches[kMaxTouches];
  uint8_t touchCount = 0;
  GamepadInput pads[kGamepads];
};
