// A mechanic's recorded test input, test/inputs.json: an array of frame
// objects, each with the keys pressed or let go on that frame of the demo,
// the mouse and the touch points held, which the mechanic page replays
// into its demo frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace klu {

struct DemoTouch {
  float x = 0, y = 0;
};

// One recorded frame, in file order.
struct DemoInputFrame {
  int32_t frame = 0;  // counted from 1
  std::vector<std::pair<uint16_t, uint8_t>> keys;  // engine input code, held
  bool mousePresent = false;
  bool xPresent = false, yPresent = false, leftPresent = false;
  bool left = false;
  float x = 0, y = 0;
  bool touchesPresent = false;
  std::vector<DemoTouch> touches;
};

struct DemoInputs {
  std::vector<DemoInputFrame> frames;
  // The names of the keys held somewhere, and "mouse" when any frame has a
  // mouse object, each once in first-seen order.
  std::vector<std::string> keyNames;
};

// Reads the recording; a text that does not parse, or whose top level is no
// array, gives none. Frames numbered 0 or missing, key names the engine does
// not know and touches without both coordinates are left out; members of
// the wrong type count as absent.
DemoInputs readDemoInputs(const uint8_t* bytes, size_t size);

}  // namespace klu
