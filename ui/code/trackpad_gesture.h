// The caret trackpad's mapping from drags to caret moves: the axis decided
// after a few units, slow drags by characters or lines, fast ones faster,
// fast horizontal flicks by words, fractions carried to the next event.
#pragma once

#include <cstdint>

namespace klu::code {

struct TrackpadSteps {
  int32_t characters = 0, words = 0, lines = 0;
};

struct TrackpadGesture {
  uint8_t active = 0;
  uint8_t axis = 0;  // 0 undecided, 1 horizontal, 2 vertical
  uint8_t fast = 0;  // horizontal moves go by words
  double lastTime = 0;
  float speed = 0;  // units per second
  float travelX = 0, travelY = 0;
  float recentX = 0, recentY = 0;
  float remainder = 0;

  TrackpadSteps step(float dx, float dy, double time);
};

}  // namespace klu::code
