// A shell's input of arbitrary bytes offered to the game session: UI events,
// gamepad states, typed text and fingers, with steps between them. Whatever
// arrives, every frame's text is whole UTF-8 characters within 31 bytes, at
// most ten fingers reach it and the pads' values stay in their ranges.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "support/text/utf8.h"
#include "ui/game_input/game_events.h"

namespace {

// A record of `size` bytes from the input, zero-padded at its end.
template <typename T>
T take(const uint8_t*& data, const uint8_t* end) {
  T record{};
  const size_t n = std::min<size_t>(sizeof(T), size_t(end - data));
  std::memcpy(&record, data, n);
  data += n;
  return record;
}

bool inRange(float v, float low, float high) { return v >= low && v <= high; }

void checkFrame(const InputSnapshot& in) {
  if (in.textLength > 31 || in.text[in.textLength] != 0) abort();
  if (!klu::isValidUtf8(std::string_view(in.text, in.textLength))) abort();
  if (in.touchCount > kMaxTouches) abort();
  for (const GamepadInput& pad : in.pads) {
    for (float s : pad.sticks)
      if (!inRange(s, -1, 1)) abort();
    for (const ButtonState& b : pad.buttons)
      if (!inRange(b.value, 0, 1) || b.down > 1) abort();
  }
}

void takeFrame(klu::game::Session& session) {
  if (session.engine()) {
    session.step();
    checkFrame(session.engine()->input);
  } else {
    InputSnapshot in;
    checkFrame(*session.takeInput(&in));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  klu::game::Session session;
  session.putText("main.py", "def update():\n    t = input.keyboard.text\n");
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  while (at < end) {
    switch (*at++ % 6) {
      case 0: {
        const KLUEvent event = take<KLUEvent>(at, end);
        klu::game::handleEvent(session, &event, 10, 20, 640, 360);
        break;
      }
      case 1: {
        const GamepadState pad = take<GamepadState>(at, end);
        session.setGamepad(at < end ? *at++ : 0, &pad);
        break;
      }
      case 2: {
        const auto text = take<std::array<char, 12>>(at, end);
        session.typeText(std::string(text.data(), text.size()).c_str());
        break;
      }
      case 3: {
        struct Finger {
          uint32_t id;
          float x, y;
          int32_t phase;
        };
        const Finger f = take<Finger>(at, end);
        session.setTouch(f.id % 16, f.x, f.y, f.phase);
        break;
      }
      case 4:
        // Runs are costly: most inputs gather and take frames without one.
        if (session.runState() == 0) session.start(0);
        else session.setPaused(session.runState() == 1);
        break;
      default:
        takeFrame(session);
        break;
    }
  }
  takeFrame(session);
  return 0;
}
