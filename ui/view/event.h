// The input record a shell passes to the core: pointer, scroll, zoom and key
// events with their modifiers, time, position, scroll delta and phase,
// pointer kind and id. Part of the C interface:
// the record is plain C, the names below it C++ only.
#pragma once

#include <stdint.h>

typedef struct KLUEvent {
  int32_t type;
  uint32_t modifiers;  // 1 Shift, 2 Control (Mac, iPad) or Windows key, 4 Alt, 8 primary (Ctrl on Windows)
  double time;         // seconds
  float x, y;
  float dx, dy;        // scroll delta
  int32_t clickCount;
  int32_t keyCode;
  int32_t character;
  int32_t pointerKind;  // 0 mouse, 1 touch, other values pen
  int32_t pointerId;
  int32_t digitKey;     // 48-57 for the top-row digit keys by position, else 0
  int32_t scrollPhase;  // 0 step, 1 begin, 2 move, 3 end, 4 end with platform momentum, 5 momentum step
  float pressure;       // 0..1: a pen's press and drags; 0 for the mouse and fingers
} KLUEvent;
#ifdef __cplusplus
static_assert(sizeof(KLUEvent) == 64);

namespace klu {

enum EventType : int32_t {
  kEventPointerDown = 0,
  kEventPointerDrag = 1,
  kEventPointerUp = 2,
  kEventHover = 3,
  kEventScroll = 4,
  kEventZoom = 5,
  kEventKeyDown = 6,
  kEventSecondaryPress = 7,
  kEventLongPress = 8,
  kEventPointerLeft = 9,
  kEventKeyUp = 10,
  kEventPointerCancel = 11,
};

enum KeyCode : int32_t {
  kKeyNone = 0,
  kKeyCharacter = 1,
  kKeyLeft = 2,
  kKeyRight = 3,
  kKeyUp = 4,
  kKeyDown = 5,
  kKeyBackspace = 6,
  kKeyEscape = 7,
  kKeyReturn = 8,
  kKeyTab = 9,
  kKeySpace = 10,
  kKeyHome = 11,
  kKeyEnd = 12,
  kKeyDelete = 13,
  kKeyPageUp = 14,
  kKeyPageDown = 15,
  kKeyF1 = 16,  // to F12 = 27
  kKeyAltAlone = 28,
};

enum Modifier : uint32_t {
  kModShift = 1,
  kModControl = 2,
  kModAlt = 4,
  kModPrimary = 8,
};

enum PointerKind : int32_t { kPointerMouse = 0, kPointerTouch = 1 };

inline bool isPointerEvent(int32_t type) {
  return (type >= 0 && type <= 3) || type == kEventLongPress || type == kEventPointerCancel;
}

}  // namespace klu
#endif
