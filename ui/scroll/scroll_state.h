// Scroll events turned into scroll positions with the feel of a touch
// screen: drags follow the finger, overscroll stretches like a rubber band
// and springs back, flicks coast with friction, diagonal drags lock to one
// axis and wheel steps simply step. The caller owns the positions and passes
// them, with each axis's bounds, on every call.
#pragma once

#include <cstdint>

#include "ui/view/event.h"

namespace klu {

struct ScrollBounds {
  float minimum = 0;
  float maximum = 0;
  float page = 0;        // extent of the rubber band
  uint8_t elastic = 0;   // overscroll follows the rubber band and springs back
  uint8_t bounded = 1;   // limited to [minimum, upper bound]
};

struct ScrollSample {
  double time;
  float x, y;
};

struct ScrollState {
  enum Mode : uint8_t { kIdle = 0, kMomentum = 1, kSpring = 2 };
  enum Lock : uint8_t { kLockNone = 0, kLockUndecided = 1, kLockBoth = 2, kLockX = 3, kLockY = 4 };

  uint8_t modeX = 0, modeY = 0;
  int8_t springSideX = 0, springSideY = 0;
  float velocityX = 0, velocityY = 0;
  uint8_t dragging = 0;
  uint8_t overscrolledX = 0, overscrolledY = 0;
  uint8_t axisLock = 0;
  float pendingX = 0, pendingY = 0;
  float dragX = 0, dragY = 0;
  float writtenX = 0, writtenY = 0;
  double animationTime = 0;
  double momentumTime = 0;
  ScrollSample samples[32] = {};
  uint32_t sampleCount = 0;
  uint32_t sampleHead = 0;

  bool handleEvent(const KLUEvent& event, float* x, float* y, const ScrollBounds& bx, const ScrollBounds& by);
  bool step(double time, float* x, float* y, const ScrollBounds& bx, const ScrollBounds& by);
  void stop();

  void beginDrag(float x, float y, const ScrollBounds& bx, const ScrollBounds& by);
  void flushPendingDrag(float* x, float* y, const ScrollBounds& bx, const ScrollBounds& by);
  void release(double time, float vx, float vy, float* x, float* y, const ScrollBounds& bx,
               const ScrollBounds& by);

  // Moves the drag by a movement the axis lock lets through, and shows it.
  void applyDrag(float mx, float my, float* x, float* y, const ScrollBounds& bx, const ScrollBounds& by);
  void recordSample(double time);
  float releaseVelocity(double time, float* vy) const;
  void write(float* x, float* y, float nx, float ny);

  bool animating() const { return modeX != kIdle || modeY != kIdle; }
  bool busy() const { return dragging || animating(); }
};

// The rubber band's displayed overshoot for a raw overshoot, and its inverse.
float rubberBand(float overshoot, float page);
float rubberBandInverse(float shown, float page);

}  // namespace klu
