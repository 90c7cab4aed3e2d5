// Small pieces of the window's input: the pointer record the window reads
// from the platform's mouse, finger and pen events, the two-finger gesture that
// becomes zoom and scroll events, and the touch state bytes with the rule
// of which input came last.
#pragma once

#include <cstdint>

#include "shells/platform/devices/window_sdl.h"
#include "ui/view/event.h"

namespace klshell {

// Kinds of the pointer record: 2 touch, 3 pen, 4 anything else (the mouse).
inline constexpr int kRecordTouch = 2;
inline constexpr int kRecordPen = 3;
inline constexpr int kRecordMouse = 4;

struct PointerRecord {
  int32_t id = 0;
  int32_t kind = kRecordMouse;
  int32_t x = 0, y = 0;  // window pixels
  uint8_t inRange = 1, inContact = 0;
  uint8_t secondary = 0;  // the secondary button (right mouse button, the pen's barrel)
  uint8_t barrel = 0, eraser = 0;
  float pressure = 0;  // 0..1; 0 for everything but a pen
};

// The UI core's pointer kind of a record kind: 1 touch, 2 pen, 0 mouse.
int corePointerKind(int recordKind);

// The record of a finger event or a pen event of the window. Ids keep fingers,
// pens and the mouse (id 1) apart.
PointerRecord pointerFromTouchInfo(const WindowEvent& finger);
PointerRecord pointerFromPenInfo(const WindowEvent& pen);

struct Gesture {
  struct Finger {
    int32_t id = 0;
    float x = 0, y = 0;
    uint8_t down = 0;
  };
  Finger a, b;
  float centreX = 0, centreY = 0;
  float distance = 1;  // at least 1
  uint8_t scrollPhase = 0;  // 0 not scrolled yet, 1 scrolling, 2 ended

  void begin(int32_t idA, float xA, float yA, int32_t idB, float xB, float yB);
  bool running() const { return a.down || b.down; }
  bool owns(int32_t id) const { return (a.down && a.id == id) || (b.down && b.id == id); }
  // A finger moved: zoom and scroll get type -1 when there is none of that kind.
  void move(int32_t id, float x, float y, KLUEvent& zoom, KLUEvent& scroll);
  // A finger lifted: true when both are up (the record is then reset);
  // scrollEnd is an end scroll when the gesture had scrolled, else type -1.
  bool lift(int32_t id, KLUEvent& scrollEnd);
};

struct TouchState {
  bool requested = false;   // the person asked for touch metrics
  bool touchScreen = false;  // a ready touch screen is present
  bool slateMode = false;   // the machine is in tablet posture
  bool lastInputTouch = false;
  bool touchMode = false;
};

// Kind 0 (mouse) clears the last-input-was-touch byte, 1 (touch) sets it, others leave it.
void noteInputKind(TouchState& state, int corePointerKind);
// What touch mode should be: asked for, or slate mode with a touch screen, else the last input.
bool wantedTouchMode(const TouchState& state);

}  // namespace klshell
