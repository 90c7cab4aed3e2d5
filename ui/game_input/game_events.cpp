/*
 * Scales an event's position from the shown rectangle to scene units, then acts on its type.
 * Pointer and finger events go to setPointer or setTouch, the wheel to addWheel, and keys first to
 * the shortcuts, then to the game. The session's GameEventPress links one event to the next: it
 * holds the pressed buttons and whether a press was taken, so a release is accepted only after an
 * accepted press. The result tells the caller whether the event was used.
 */
#include "ui/game_input/game_events.h"

#include "ui/game_input/engine_key_code.h"

namespace klu::game {
namespace {

constexpr int32_t kLastGameEvent = kEventPointerCancel;
constexpr uint32_t kPrimaryButton = 1;
constexpr int kRunning = 1;
constexpr int kFingerBegan = 0, kFingerMoved = 1, kFingerEnded = 2;

struct ScenePoint {
  float x, y;
  bool inside;
};

bool isTouch(const KLUEvent& e) { return e.pointerKind == kPointerTouch; }

// The shortcuts work in every run state and come before the game's keys.
bool runShortcut(Session& session, const KLUEvent& e) {
  if (e.type != kEventKeyDown || !(e.modifiers & kModPrimary)) return false;
  const bool character = e.keyCode == kKeyCharacter;
  if (e.keyCode == kKeyReturn || (character && (e.character == 'r' || e.character == 'R'))) {
    session.start(session.lastUpdateTime());
    return true;
  }
  if (character && e.character == '.') {
    session.stop();
    return true;
  }
  return false;
}

// The modifiers are passed on before the key and even for a key without an engine code, so the
// session has the current ones when setKey runs.
bool gameKey(Session& session, const KLUEvent& e) {
  if (session.runState() != kRunning) return false;
  session.setModifierKeys(e.modifiers);
  const bool down = e.type == kEventKeyDown;
  const int code = engineKeyCode(e);
  if (code != 0) session.setKey(unsigned(code), down);
  // Shortcuts held with Ctrl or the primary modifier type nothing.
  if (down && e.character >= 32 && e.character <= 126 && !(e.modifiers & (kModControl | kModPrimary))) {
    const char typed[2] = {char(e.character), 0};
    session.typeText(typed);
  }
  return code != 0;
}

}  // namespace

bool handleEvent(Session& session, const KLUEvent* event, float x, float y, float width, float height) {
  // Written as !(width > 0) so that NaN is refused along with zero and negative sizes, which the
  // divisions below could not take.
  if (!event || !(width > 0) || !(height > 0) || event->type > kLastGameEvent) return false;
  const KLUEvent& e = *event;
  // With a scene 800 wide shown 400 wide at x 100, an event at 300 maps to 800 * 200 / 400 = 400.
  // The position is not clamped, so a drag can give values beyond the scene; the right and bottom
  // edges count as outside.
  const ScenePoint p{float(session.sceneWidth()) * (e.x - x) / width,
                     float(session.sceneHeight()) * (e.y - y) / height,
                     x <= e.x && e.x < x + width && y <= e.y && e.y < y + height};
  const bool running = session.runState() == kRunning;
  GameEventPress& press = session.eventPress();
  switch (e.type) {
    case kEventPointerDown:
      if (!running || !p.inside) return false;
      if (isTouch(e)) {
        session.setTouch(uint32_t(e.pointerId), p.x, p.y, kFingerBegan);
      } else {
        press.eventButtons |= kPrimaryButton;
        session.setPointer(p.x, p.y, press.eventButtons, true);
      }
      press.eventPressInside = true;
      return true;
    case kEventPointerDrag:
    case kEventHover:
      // Moves need no inside test: a drag that began in the scene keeps reporting after it leaves.
      if (!running) return false;
      if (isTouch(e)) session.setTouch(uint32_t(e.pointerId), p.x, p.y, kFingerMoved);
      else session.setPointer(p.x, p.y, press.eventButtons, p.inside);
      return true;
    case kEventPointerUp:
    case kEventPointerCancel:
      // A press the game took is released even when the run paused since.
      if (!press.eventPressInside) return false;
      press.eventPressInside = false;
      if (isTouch(e)) {
        session.setTouch(uint32_t(e.pointerId), p.x, p.y, kFingerEnded);
      } else {
        press.eventButtons &= ~kPrimaryButton;
        session.setPointer(p.x, p.y, press.eventButtons, p.inside);
      }
      return true;
    case kEventScroll:
      if (!running || !p.inside) return false;
      session.addWheel(e.dy);
      return true;
    case kEventKeyDown:
    case kEventKeyUp:
      return runShortcut(session, e) || gameKey(session, e);
    case kEventPointerLeft:
      if (running) session.setPointer(0, 0, press.eventButtons, false);
      return true;
    default:
      return false;
  }
}

}  // namespace klu::game
