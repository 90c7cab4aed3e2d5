// Game input: the setters that gather keys, text, mouse, fingers and
// gamepads between frames, and the step's turning of that pending state
// into one frame's InputSnapshot, which keeps short presses visible for
// exactly one frame.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "project/session/typed_text.h"

namespace klu::game {
namespace {

// The size is tested before an append, so 23 pending bytes still let another call through; from 24
// on, calls are ignored until takeInput empties the text.
constexpr size_t kTypedTextRefusedAt = 24;
constexpr int kMouseButtonsTaken = 3;
// takeInput and setGamepad both compare against this one threshold, so a recorded press edge and
// the reported down state agree on what counts as pressed.
constexpr float kPadButtonDown = 0.5f;

// Left shift, left ctrl, left alt and left meta by modifier bit.
constexpr struct {
  uint32_t bit;
  unsigned key;
} kModifierKeys[] = {{1, 37}, {2, 39}, {4, 41}, {8, 43}};

// The NaN test has to come first: std::clamp would hand a NaN straight back. Infinities need no
// test, since they clamp to low or high.
float clampedOrZero(float v, float low, float high) { return std::isnan(v) ? 0.0f : std::clamp(v, low, high); }

}  // namespace

// Taking is destructive: edges, text, wheel and ended fingers are consumed, so a second call in
// the same frame would miss them. Held keys, held buttons and the pointer position carry over. A
// null out returns before anything is consumed.
InputSnapshot* Session::takeInput(InputSnapshot* out) {
  if (!out) return out;
  *out = InputSnapshot();
  for (int k = 0; k < kKeyCodes; ++k) {
    // A key pressed and released between frames has keyDown 0 but keyPressed 1, so it reads down
    // here and up in the next snapshot.
    const uint8_t down = input_.keyDown[k] ? 1 : input_.keyPressed[k];
    out->keys[k].down = down;
    out->keys[k].value = down ? 1.0f : 0.0f;
    input_.keyPressed[k] = 0;
  }

  // One byte is held back for the terminating zero. Text past this length is discarded by the
  // clear below, not carried into the next frame.
  const size_t length = wholeCharactersPrefix(input_.typedText, kTypedTextBytes - 1);
  input_.typedText.copy(out->text, length);
  out->text[length] = 0;
  out->textLength = uint8_t(length);
  input_.typedText.clear();

  out->pointerX = input_.pendingPointerX;
  out->pointerY = input_.pendingPointerY;
  // previousInput_ is only read here, so the delta spans everything since the snapshot it holds:
  // 100 there and 130 pending gives 30, however many setPointer calls came between.
  out->pointerDeltaX = input_.pendingPointerX - previousInput_.pointerX;
  out->pointerDeltaY = input_.pendingPointerY - previousInput_.pointerY;
  out->wheel = input_.pendingWheel;
  input_.pendingWheel = 0;

  // A click between two frames is down for the frame that takes it.
  const uint32_t buttons = input_.buttonsHeld | input_.buttonsPressed;
  input_.buttonsPressed = 0;
  for (int b = 0; b < kMouseButtonsTaken; ++b) {
    const bool down = (buttons >> b) & 1u;
    out->mouseButtons[b].down = down ? 1 : 0;
    out->mouseButtons[b].value = down ? 1.0f : 0.0f;
  }
  out->pointerInside = input_.pendingPointerInside;

  const size_t taken = std::min<size_t>(input_.pendingTouches.size(), kMaxTouches);
  for (size_t t = 0; t < taken; ++t) {
    PendingTouch& pending = input_.pendingTouches[t];
    out->touches[t] =
        TouchState{.id = pending.id, .x = pending.x, .y = pending.y, .began = pending.began, .ended = pending.ended};
    // Cleared after the copy, so began shows in one snapshot only. A finger beyond kMaxTouches
    // that stays down keeps its flag until a snapshot has room for it.
    pending.began = 0;
  }
  out->touchCount = uint8_t(taken);
  // Erasing must follow the copy above, or the frame would never see the finger end. A tap shorter
  // than a frame arrives with began and ended both set.
  std::erase_if(input_.pendingTouches, [](const PendingTouch& t) { return t.ended != 0; });

  for (int p = 0; p < kGamepads; ++p) {
    PendingPad& pending = input_.pendingPads[p];
    if (!pending.connected) continue;
    GamepadInput& pad = out->pads[p];
    pad.connected = 1;
    std::copy(std::begin(pending.sticks), std::end(pending.sticks), pad.sticks);
    for (int b = 0; b < kGamepadButtons; ++b) {
      const float v = pending.values[b];
      const uint8_t edge = pending.pressedEdges[b];
      // A press shorter than a frame still shows, at full value.
      pad.buttons[b].down = v >= kPadButtonDown ? 1 : edge;
      // With v at 0.2, an edge reports down with value 1.0, while no edge reports up with value
      // 0.2. At 0.7 the real value passes through either way.
      pad.buttons[b].value = v >= kPadButtonDown ? v : edge ? 1.0f : v;
      pending.pressedEdges[b] = 0;
    }
  }
  return out;
}

void Session::clearInput() {
  std::fill(std::begin(input_.keyDown), std::end(input_.keyDown), uint8_t(0));
  input_.buttonsHeld = 0;
  // The next frame reports each finger ended, then drops it.
  for (PendingTouch& t : input_.pendingTouches) t.ended = 1;
  // Sticks and button values stay, so a button still held remains down and setGamepad records no
  // new edge until its value has dropped below 0.5.
  for (PendingPad& pad : input_.pendingPads)
    std::fill(std::begin(pad.pressedEdges), std::end(pad.pressedEdges), uint8_t(0));
}

void Session::setKey(unsigned key, bool down) {
  if (key < 1 || key >= unsigned(kKeyCodes)) return;
  // Repeated down calls for a held key set no edge; otherwise a repeat followed by a release
  // within one frame would show the key down for an extra frame.
  if (down && !input_.keyDown[key]) input_.keyPressed[key] = 1;
  input_.keyDown[key] = down ? 1 : 0;
}

void Session::typeText(const char* utf8) {
  if (!utf8 || input_.typedText.size() >= kTypedTextRefusedAt) return;
  appendTypedText(input_.typedText, utf8);
}

void Session::setPointer(float x, float y, uint32_t buttons, bool inside) {
  input_.pendingPointerX = x;
  input_.pendingPointerY = y;
  // This must run before buttonsHeld is overwritten: with 1 held and 3 arriving, only bit 2 is new
  // and joins the pending presses.
  input_.buttonsPressed |= buttons & ~input_.buttonsHeld;
  input_.buttonsHeld = buttons;
  input_.pendingPointerInside = inside ? 1 : 0;
}

void Session::addWheel(float amount) { input_.pendingWheel += amount; }

// Phase 0 starts a finger, 2 ends it, and other values only move it. Ended entries are skipped, so
// an id reused before the next snapshot gets an entry of its own. An unknown id is ignored unless
// the phase is 0.
void Session::setTouch(uint32_t id, float x, float y, int phase) {
  for (PendingTouch& t : input_.pendingTouches) {
    if (t.id != id || t.ended) continue;
    t.x = x;
    t.y = y;
    if (phase == 2) t.ended = 1;
    return;
  }
  if (phase != 0) return;
  input_.pendingTouches.push_back(PendingTouch{id, x, y, 1, 0});
  touchSeen_ = true;
}

// Each call settles all four keys, because a missing bit releases its key: modifiers 5 puts 37 and
// 41 down and lets 39 and 43 up.
void Session::setModifierKeys(uint32_t modifiers) {
  for (const auto& m : kModifierKeys) setKey(m.key, (modifiers & m.bit) != 0);
}

void Session::setGamepad(unsigned pad, const GamepadState* state) {
  if (pad >= unsigned(kGamepads)) return;
  PendingPad& pending = input_.pendingPads[pad];
  if (!state || state->connected == 0) {
    pending = PendingPad();
    return;
  }
  pending.connected = 1;
  for (int s = 0; s < 4; ++s) pending.sticks[s] = clampedOrZero(state->sticks[s], -1.0f, 1.0f);
  for (int b = 0; b < kGamepadButtons; ++b) {
    const float v = clampedOrZero(state->buttons[b], 0.0f, 1.0f);
    // The comparison needs the old value, so it precedes the store: 0.3 to 0.6 is an edge, 0.6 to
    // 0.9 is not.
    if (v >= kPadButtonDown && pending.values[b] < kPadButtonDown) pending.pressedEdges[b] = 1;
    pending.values[b] = v;
  }
}

bool Session::gamepadReport(unsigned pad, GamepadReport* out) const {
  if (pad >= unsigned(kGamepads) || !out || !engine_) return false;
  *out = GamepadReport{};
  // Reads the input held by the Engine, not the pending pads, so a setGamepad call does not show
  // here until the Engine has received it.
  const GamepadInput& seen = engine_->input.pads[pad];
  out->connected = seen.connected;
  std::copy(std::begin(seen.sticks), std::end(seen.sticks), out->sticks);
  for (int b = 0; b < kGamepadButtons; ++b) {
    const ButtonState& from = seen.buttons[b];
    out->buttons[b] = GamepadButtonReport{from.down, from.pressed, from.released, 0, from.value, from.heldFrames};
  }
  return true;
}

void Session::setGameWindowOpen(bool open) {
  if (open == gameWindowOpen_) return;
  gameWindowOpen_ = open;
  eventPress_ = GameEventPress();
  clearInput();
  ++changeCounter_;
}

}  // namespace klu::game
