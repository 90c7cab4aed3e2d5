// The person's input as it arrives between two frames (keys, text, mouse,
// fingers, gamepads), kept by the game session until the next step turns
// it into that frame's InputSnapshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input_snapshot.h"

namespace klu::game {

struct PendingTouch {
  uint32_t id = 0;  // the finger's pointer id
  float x = 0;      // scene units
  float y = 0;
  uint8_t began = 0;  // not yet reported by a frame
  uint8_t ended = 0;  // lifted; reported once, then dropped
};

struct PendingPad {
  uint8_t connected = 0;
  float sticks[4] = {};                      // -1 to 1
  float values[kGamepadButtons] = {};        // 0 to 1
  uint8_t pressedEdges[kGamepadButtons] = {};  // crossed 0.5 since the last frame
};

struct PendingInput {
  uint8_t keyDown[kKeyCodes] = {};
  uint8_t keyPressed[kKeyCodes] = {};  // went down since the last frame
  std::string typedText;               // well-formed UTF-8
  float pendingPointerX = 0;
  float pendingPointerY = 0;
  float pendingWheel = 0;
  uint32_t buttonsHeld = 0;     // bit n: mouse button n is down
  uint32_t buttonsPressed = 0;  // went down since the last frame
  uint8_t pendingPointerInside = 0;
  std::vector<PendingTouch> pendingTouches;  // in arrival order
  PendingPad pendingPads[kGamepads];
};

// What the UI's event routing holds across events: a press it gave the
// game stays the game's until released, whatever happens to the run.
struct GameEventPress {
  uint32_t eventButtons = 0;  // bit 0: a mouse press in the scene
  bool eventPressInside = false;
};

}  // namespace klu::game
