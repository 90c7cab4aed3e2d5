/*
 * Smooths pointer deltas into a speed, sticks to one axis and scales each drag into whole caret
 * steps. State carries over between calls to step() until active is 0, which makes the next call
 * start afresh.
 */
#include "ui/code/trackpad_gesture.h"

#include <algorithm>
#include <cmath>

namespace klu::code {

TrackpadSteps TrackpadGesture::step(float dx, float dy, double time) {
  double previousTime = lastTime;
  float previousSpeed = speed;
  if (!active) {
    *this = TrackpadGesture{};
    active = 1;
    previousTime = time;
    previousSpeed = 0;
  }
  TrackpadSteps out;
  lastTime = time;
  const double dt = time - previousTime;
  // The floor of 1/240 s keeps two events with one timestamp from dividing by zero.
  const float instant = float(std::sqrt(dx * dx + dy * dy) / std::max(1.0 / 240, dt));
  speed = (dt > 0.1 || previousSpeed == 0) ? instant : 0.35f * instant + 0.65f * previousSpeed;
  const float f = float(std::exp(-std::max(0.0, dt) / 0.12));
  recentX = f * recentX + std::fabs(dx);
  recentY = f * recentY + std::fabs(dy);
  if (axis == 0) {
    travelX += std::fabs(dx);
    travelY += std::fabs(dy);
    if (std::sqrt(travelX * travelX + travelY * travelY) < 4) return out;
    axis = travelY > travelX ? 2 : 1;
    remainder = 0;
    return out;
  }
  // The margin stops jitter from flipping the axis: with recentX at 10, vertical needs recentY
  // above 19.
  if (axis == 1 && recentY > 1.5f * recentX + 4) {
    axis = 2;
    remainder = 0;
  } else if (axis == 2 && recentX > 1.5f * recentY + 4) {
    axis = 1;
    remainder = 0;
  }
  const float g = (speed - 150) / 450;
  float amount;
  int32_t* target;
  if (axis == 1) {
    // Words start above 450 and last until 315, so a speed between the two keeps the current mode.
    bool words = fast ? speed > 315 : speed > 450;
    if (words != bool(fast)) {
      fast = words;
      remainder = 0;
    }
    if (fast) {
      amount = dx / 36;
      target = &out.words;
    } else {
      float gain = g > 1 ? 2 : std::max(0.0f, g) + 1;
      // At speed 375, g is 0.5 and gain 1.5, so dx 10 gives 1.5: one character now, 0.5 carried.
      amount = gain * dx / 10;
      target = &out.characters;
    }
  } else {
    float gain = g > 1 ? 3 : 2 * std::max(0.0f, g) + 1;
    amount = gain * dy / 18;
    target = &out.lines;
  }
  const float total = amount + remainder;
  const float whole = std::trunc(total);
  remainder = total - whole;
  *target = int32_t(whole);
  return out;
}

}  // namespace klu::code
