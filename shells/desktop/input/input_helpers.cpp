/*
 * Converts finger and pen events to pointer records, and follows two fingers as one gesture that
 * yields zoom and scroll events. A gesture runs from begin through any number of moves to a lift
 * for each finger; every move is measured against the one before.
 */
#include "shells/desktop/input/input_helpers.h"

#include <algorithm>
#include <cmath>

namespace klshell {
namespace {

KLUEvent gestureEvent(int32_t type, float x, float y) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.pointerKind = klu::kPointerTouch;
  return e;
}

}  // namespace

int corePointerKind(int recordKind) {
  if (recordKind == kRecordTouch) return 1;
  if (recordKind == kRecordPen) return 2;
  return 0;
}

PointerRecord pointerFromTouchInfo(const WindowEvent& e) {
  PointerRecord p;
  // Ids run from 2 to 0x40000001, clear of the mouse's 1 and just below the first pen id.
  p.id = int32_t(uint32_t(e.fingerId) & 0x3FFFFFFF) + 2;
  p.kind = kRecordTouch;
  p.x = e.x;
  p.y = e.y;
  p.inContact = e.kind != WindowEventKind::fingerUp;
  return p;
}

PointerRecord pointerFromPenInfo(const WindowEvent& e) {
  PointerRecord p;
  // Above every finger's id.
  p.id = 0x40000002 + int32_t(uint32_t(e.fingerId) & 0xFFFF);
  p.kind = kRecordPen;
  p.x = e.x;
  p.y = e.y;
  // A pen-up event ends contact even if its own flag still says otherwise.
  p.inContact = e.inContact && e.kind != WindowEventKind::penUp;
  p.barrel = e.barrel;
  p.secondary = e.barrel;
  p.eraser = e.eraser;
  p.pressure = std::clamp(e.pressure, 0.0f, 1.0f);
  return p;
}

void Gesture::begin(int32_t idA, float xA, float yA, int32_t idB, float xB, float yB) {
  a = Finger{idA, xA, yA, 1};
  b = Finger{idB, xB, yB, 1};
  centreX = (xA + xB) / 2;
  centreY = (yA + yB) / 2;
  // The floor of 1 keeps the division in move away from zero when both fingers meet.
  distance = std::max(std::hypot(xA - xB, yA - yB), 1.0f);
  scrollPhase = 0;
}

void Gesture::move(int32_t id, float x, float y, KLUEvent& zoom, KLUEvent& scroll) {
  zoom.type = scroll.type = -1;
  Finger* f = a.id == id ? &a : b.id == id ? &b : nullptr;
  if (f == nullptr || !f->down) return;
  f->x = x;
  f->y = y;
  // After one finger lifts, the other is still tracked but makes no events.
  if (!a.down || !b.down) return;
  float cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
  float d = std::max(std::hypot(a.x - b.x, a.y - b.y), 1.0f);
  // Relative to the last move: from 100 to 110 pixels apart gives 0.1.
  float z = d / distance - 1;
  if (std::fabs(z) > 0.0001f) {
    zoom = gestureEvent(klu::kEventZoom, cx, cy);
    zoom.dx = z;
  }
  if (cx != centreX || cy != centreY) {
    scroll = gestureEvent(klu::kEventScroll, cx, cy);
    scroll.dx = cx - centreX;
    scroll.dy = cy - centreY;
    // The event's phases differ from the field's: 1 starts the scroll, 2 continues it, and lift
    // sends 3.
    scroll.scrollPhase = scrollPhase == 0 ? 1 : 2;
    scrollPhase = 1;
  }
  centreX = cx;
  centreY = cy;
  distance = d;
}

bool Gesture::lift(int32_t id, KLUEvent& scrollEnd) {
  scrollEnd.type = -1;
  if (a.id == id) a.down = 0;
  if (b.id == id) b.down = 0;
  // The first lift ends the scroll; moving the field to 2 keeps the second lift from ending it
  // again.
  if (scrollPhase == 1) {
    scrollEnd = gestureEvent(klu::kEventScroll, centreX, centreY);
    scrollEnd.scrollPhase = 3;
    scrollPhase = 2;
  }
  if (a.down || b.down) return false;
  *this = Gesture{};
  return true;
}

void noteInputKind(TouchState& state, int kind) {
  // Any other kind, such as the pen's 2, leaves the last choice standing.
  if (kind == 0) state.lastInputTouch = false;
  if (kind == 1) state.lastInputTouch = true;
}

bool wantedTouchMode(const TouchState& state) {
  if (state.requested || (state.slateMode && state.touchScreen)) return true;
  return state.lastInputTouch;
}

}  // namespace klshell
