/*
 * Turns scroll events into a content position, with a rubber band past the edges, momentum after a
 * release and a spring back. The caller owns the position and passes it with the bounds to
 * handleEvent for each event and to step for each frame. A drag moves a raw position that is shown
 * through the band, its samples give the release speed, and each axis then goes idle, into
 * momentum or into a spring, which step advances. The last written position is remembered, so a
 * move made by anyone else is noticed and takes precedence. Event times and step times must come
 * from the same clock.
 */
#include "ui/scroll/scroll_state.h"

#include <algorithm>
#include <cmath>

namespace klu {

namespace {

constexpr float kLockThreshold = 4;
// In position units per second, like the other speeds: momentum slower than this ends, and a
// release no faster than this doesn't start any.
constexpr float kStopSpeed = 12;
constexpr float kMaxReleaseSpeed = 12000;
constexpr float kMaxSpringSpeed = 5219.101f;
// The longest slice step hands to advanceAxis, so an axis that changes mode within a frame goes on
// in the new mode from the next slice. A frame of 1/60 second takes about four.
constexpr double kSubStep = 1.0 / 240;
constexpr double kSpringFrequency = 16;
// The speed keeps 0.998 of itself each millisecond.
const double kFriction = -1000.0 * std::log(static_cast<double>(0.998f));

// Content smaller than its page can give a maximum below the minimum. With 0 and -50 this returns
// 0, which leaves a range of one point and keeps std::clamp's limits in order.
float upper(const ScrollBounds& b) { return std::max(b.minimum, b.maximum); }
bool movable(const ScrollBounds& b) { return !b.bounded || b.maximum > b.minimum; }
bool bandApplies(const ScrollBounds& b) { return b.elastic && b.page > 0 && b.maximum > b.minimum; }
bool outside(float p, const ScrollBounds& b) { return b.bounded && (p < b.minimum || p > upper(b)); }
float clampTo(float p, const ScrollBounds& b) {
  return b.bounded ? std::clamp(p, b.minimum, upper(b)) : p;
}
float clampSpeed(float v, float limit) { return std::clamp(v, -limit, limit); }

// A raw drag position as the person sees it.
float shown(float raw, const ScrollBounds& b) {
  if (!b.bounded) return raw;
  // Without a band the content stops dead at the edge.
  if (!bandApplies(b)) return clampTo(raw, b);
  if (raw < b.minimum) return b.minimum - rubberBand(b.minimum - raw, b.page);
  if (raw > upper(b)) return upper(b) + rubberBand(raw - upper(b), b.page);
  return raw;
}

// The raw drag position behind a shown one.
float raw(float shownPosition, const ScrollBounds& b) {
  // Undoes shown, so that a drag catching content already past the edge starts where it is seen
  // and doesn't jump.
  if (!b.bounded) return shownPosition;
  if (!bandApplies(b)) return clampTo(shownPosition, b);
  if (shownPosition < b.minimum) return b.minimum - rubberBandInverse(b.minimum - shownPosition, b.page);
  if (shownPosition > upper(b)) return upper(b) + rubberBandInverse(shownPosition - upper(b), b.page);
  return shownPosition;
}

// Locks to one axis when the other has less than half its movement: (10, 3) locks to x, while (10,
// 6) leaves both free. No movement at all also leaves both free.
uint8_t decideLock(float px, float py) {
  float ax = std::fabs(px), ay = std::fabs(py);
  float big = std::max(ax, ay), small = std::min(ax, ay);
  if (big <= 0 || small >= big / 2) return ScrollState::kLockBoth;
  return ax > ay ? ScrollState::kLockX : ScrollState::kLockY;
}

// Refers to one axis's fields inside ScrollState, so the helpers below change the state itself;
// the position is passed separately.
struct Axis {
  uint8_t& mode;
  int8_t& side;
  float& velocity;
};

void stopAxis(Axis a) {
  a.mode = ScrollState::kIdle;
  a.velocity = 0;
}

// The side is taken from p, so p must be the position past the edge, not one already clamped. It
// fixes which edge the spring aims at.
void startSpring(Axis a, float p, const ScrollBounds& b, float velocity) {
  a.mode = ScrollState::kSpring;
  a.side = p < b.minimum ? -1 : 1;
  a.velocity = velocity;
}

// Starts momentum or a spring-back for one axis at release.
void releaseAxis(Axis a, float* p, const ScrollBounds& b, float velocity) {
  a.mode = ScrollState::kIdle;
  a.velocity = 0;
  // An axis without room to move stays idle, even if it has speed.
  if (!movable(b)) return;
  if (outside(*p, b)) {
    if (bandApplies(b)) {
      startSpring(a, *p, b, velocity);
    } else {
      *p = clampTo(*p, b);
    }
  } else if (std::fabs(velocity) > kStopSpeed) {
    a.mode = ScrollState::kMomentum;
    a.velocity = velocity;
  }
}

// Both modes use exact solutions over the time h, not small sums. In momentum the speed falls by
// exp(-kFriction * h), with kFriction about 2.002, and the distance is the speed lost divided by
// kFriction: from 1000 down to 12 that is about 494.
void advanceAxis(Axis a, float* p, const ScrollBounds& b, double h) {
  if (a.mode == ScrollState::kMomentum) {
    double u = std::exp(-kFriction * h);
    *p = static_cast<float>(*p + (1 - u) * a.velocity / kFriction);
    a.velocity = static_cast<float>(a.velocity * u);
    if (outside(*p, b)) {
      if (bandApplies(b)) {
        // The position stays past the edge, and the spring takes over from there with the speed
        // left.
        startSpring(a, *p, b, clampSpeed(a.velocity, kMaxSpringSpeed));
      } else {
        *p = clampTo(*p, b);
        stopAxis(a);
      }
    }
    // Tested again because the edge may just have turned the momentum into a spring.
    if (a.mode == ScrollState::kMomentum && std::fabs(a.velocity) < kStopSpeed) stopAxis(a);
    return;
  }
  if (a.mode != ScrollState::kSpring) return;
  float target = a.side < 0 ? b.minimum : upper(b);
  // A critically damped spring: e is the distance from the edge, and left alone it returns without
  // swinging. Only enough speed towards the edge carries it across, for example e = 10 with v =
  // -1000, which passes after about 0.012 seconds.
  double e = *p - target, v = a.velocity;
  double push = v + kSpringFrequency * e;
  double decay = std::exp(-kSpringFrequency * h);
  double e2 = (e + push * h) * decay;
  double v2 = (v - push * kSpringFrequency * h) * decay;
  *p = static_cast<float>(target + e2);
  if ((e > 0 && e2 < 0) || (e < 0 && e2 > 0)) {
    // The content passed the target.
    if (std::fabs(v2) <= kStopSpeed || (b.bounded && outside(*p, b))) {
      *p = clampTo(*p, b);
      // Too slow to go on, or already out of the range again, so it ends at the nearest allowed
      // point.
      stopAxis(a);
    } else {
      // Still fast inside the range, so the content glides on with the speed it has left.
      a.mode = ScrollState::kMomentum;
      a.velocity = static_cast<float>(v2);
    }
  } else if (std::fabs(e2) < 0.08 && std::fabs(v2) < 5) {
    *p = target;
    // Close and slow enough to end exactly on the edge; the decay alone would only keep getting
    // nearer.
    stopAxis(a);
  } else {
    a.velocity = static_cast<float>(v2);
  }
}

}  // namespace

// Follows the finger at 0.55 of its movement at first, then ever less, and stays below one page.
// With a page of 400, an overshoot of 100 shows as about 48.
float rubberBand(float overshoot, float page) {
  if (overshoot <= 0 || page <= 0) return 0;
  return (1 - 1 / (1 + 0.55f * overshoot / page)) * page;
}

float rubberBandInverse(float shownOvershoot, float page) {
  if (shownOvershoot <= 0 || page <= 0) return 0;
  // The inverse divides by zero at a full page, and content placed by others may lie that far out,
  // so the overshoot is capped just below it.
  float s = std::min(shownOvershoot, 0.999f * page);
  return (1 / (1 - s / page) - 1) * page / 0.55f;
}

void ScrollState::stop() {
  modeX = modeY = kIdle;
  velocityX = velocityY = 0;
  dragging = 0;
}

// Position changes have to go through here: handleEvent and step take any difference from the
// written values for a move by someone else.
void ScrollState::write(float* x, float* y, float nx, float ny) {
  *x = writtenX = nx;
  *y = writtenY = ny;
}

// Keeps the last 32 raw positions in a ring. Being raw, they give the finger's speed without the
// slowing of the band.
void ScrollState::recordSample(double time) {
  samples[sampleHead] = {time, dragX, dragY};
  sampleHead = (sampleHead + 1) % 32;
  if (sampleCount < 32) ++sampleCount;
}

void ScrollState::beginDrag(float x, float y, const ScrollBounds& bx, const ScrollBounds& by) {
  modeX = modeY = kIdle;
  velocityX = velocityY = 0;
  overscrolledX = overscrolledY = 0;
  axisLock = kLockNone;
  pendingX = pendingY = 0;
  dragging = 1;
  dragX = raw(x, bx);
  dragY = raw(y, by);
  sampleCount = sampleHead = 0;
}

void ScrollState::applyDrag(float mx, float my, float* x, float* y, const ScrollBounds& bx,
                            const ScrollBounds& by) {
  if (axisLock == kLockX) my = 0;
  if (axisLock == kLockY) mx = 0;
  float nx = *x, ny = *y;
  // An axis without room keeps its position, and its raw position doesn't build up either.
  if (movable(bx)) {
    dragX -= mx;
    nx = shown(dragX, bx);
  }
  if (movable(by)) {
    dragY -= my;
    ny = shown(dragY, by);
  }
  *x = nx;
  *y = ny;
}

// A drag that ends below the lock threshold still moves the content by what was collected. Its
// samples all hold the same position, so it ends without speed.
void ScrollState::flushPendingDrag(float* x, float* y, const ScrollBounds& bx, const ScrollBounds& by) {
  if (axisLock != kLockUndecided) return;
  axisLock = decideLock(pendingX, pendingY);
  float mx = pendingX, my = pendingY;
  pendingX = pendingY = 0;
  if (dragging) applyDrag(mx, my, x, y, bx, by);
}

float ScrollState::releaseVelocity(double time, float* vy) const {
  *vy = 0;
  if (!dragging || sampleCount < 2) return 0;
  // Counts back from the newest sample. Adding 64 keeps the index from going below zero: with the
  // head at 0, the newest is at 63 % 32 = 31.
  auto sample = [this](uint32_t back) { return samples[(sampleHead + 64 - 1 - back) % 32]; };
  ScrollSample newest = sample(0);
  double t = time > 0 ? time : newest.time;
  if (t - newest.time > 0.05) return 0;  // the finger rested
  uint32_t base = 1;
  // The speed is taken over the samples of the last 0.1 second: at 16 ms apart it reaches back
  // six, or 96 ms. When events come so rarely that the sample before the newest is older, that one
  // serves up to 0.2 second.
  if (t - sample(1).time > 0.1) {
    if (t - sample(1).time > 0.2) return 0;
  } else {
    while (base + 1 < sampleCount && t - sample(base + 1).time <= 0.1) ++base;
  }
  ScrollSample old = sample(base);
  double dt = newest.time - old.time;
  if (dt <= 0) return 0;
  // Samples almost at the same time would give huge speeds: 5 units in 1 ms count as 600 per
  // second, not 5000.
  dt = std::max(dt, 1.0 / 120);
  float vx = static_cast<float>((newest.x - old.x) / dt);
  float v2 = static_cast<float>((newest.y - old.y) / dt);
  float speed = std::sqrt(vx * vx + v2 * v2);
  // Both parts shrink by the same factor, which keeps the direction: (16000, 12000) becomes (9600,
  // 7200).
  if (speed > kMaxReleaseSpeed) {
    vx *= kMaxReleaseSpeed / speed;
    v2 *= kMaxReleaseSpeed / speed;
  }
  *vy = v2;
  return vx;
}

void ScrollState::release(double time, float vx, float vy, float* x, float* y, const ScrollBounds& bx,
                          const ScrollBounds& by) {
  releaseAxis({modeX, springSideX, velocityX}, x, bx, vx);
  releaseAxis({modeY, springSideY, velocityY}, y, by, vy);
  // The first step measures its time from the release.
  animationTime = time;
}

bool ScrollState::handleEvent(const KLUEvent& event, float* x, float* y, const ScrollBounds& bx,
                              const ScrollBounds& by) {
  bool movedOutside = *x != writtenX || *y != writtenY;
  if (dragging && movedOutside) {
    // Someone else moved the content: the drag goes on from there.
    dragX = raw(*x, bx);
    dragY = raw(*y, by);
    // The old samples belong to the position before the move and would show up as speed.
    sampleCount = sampleHead = 0;
    modeX = modeY = kIdle;
    velocityX = velocityY = 0;
  } else if (!dragging && animating() && movedOutside) {
    modeX = modeY = kIdle;
    velocityX = velocityY = 0;
  }
  float nx = *x, ny = *y;
  switch (event.scrollPhase) {
    case 1:
    case 2: {
      if (event.scrollPhase == 1 || !dragging) beginDrag(*x, *y, bx, by);
      // The direction is held back for a decision only when both axes are bounded and have room;
      // otherwise the first event already moves the content.
      if (bx.bounded && by.bounded && bx.maximum > bx.minimum && by.maximum > by.minimum &&
          axisLock == kLockNone) {
        axisLock = kLockUndecided;
      }
      float mx = event.dx, my = event.dy;
      if (axisLock == kLockUndecided) {
        pendingX += event.dx;
        pendingY += event.dy;
        // Nothing moves yet, but the event counts as handled.
        if (std::sqrt(pendingX * pendingX + pendingY * pendingY) < kLockThreshold) {
          recordSample(event.time);
          return true;
        }
        axisLock = decideLock(pendingX, pendingY);
        // All the movement collected so far is applied, so the wait for the lock loses none of it.
        mx = pendingX;
        my = pendingY;
        pendingX = pendingY = 0;
      }
      applyDrag(mx, my, &nx, &ny, bx, by);
      recordSample(event.time);
      write(x, y, nx, ny);
      return true;
    }
    case 3:
    case 4: {
      // Comes first because it settles the lock, which decides below which speed is dropped.
      flushPendingDrag(&nx, &ny, bx, by);
      float vy;
      float vx = releaseVelocity(event.time, &vy);
      if (axisLock == kLockX) vy = 0;
      if (axisLock == kLockY) vx = 0;
      dragging = 0;
      if (event.scrollPhase == 4) {
        // The platform sends its own momentum: only an overscrolled axis springs back.
        auto mark = [](float p, const ScrollBounds& b, float* v, uint8_t* over) {
          if (outside(p, b) && bandApplies(b)) {
            *over = 1;
            *v = clampSpeed(*v, kMaxSpringSpeed);
          } else {
            *over = 0;
            *v = 0;
          }
        };
        mark(nx, bx, &vx, &overscrolledX);
        mark(ny, by, &vy, &overscrolledY);
        release(event.time, vx, vy, &nx, &ny, bx, by);
        momentumTime = event.time;
      } else {
        release(event.time, vx, vy, &nx, &ny, bx, by);
      }
      write(x, y, nx, ny);
      return true;
    }
    case 5: {
      float dx = axisLock == kLockY ? 0 : event.dx;
      float dy = axisLock == kLockX ? 0 : event.dy;
      double gap = event.time - momentumTime;
      // A gap that isn't positive or is 0.1 second or longer says nothing useful about speed, so
      // one frame of 1/60 second is assumed.
      double dt = gap > 0 && gap < 0.1 ? gap : 1.0 / 60;
      momentumTime = event.time;
      auto glide = [&](Axis a, float* p, uint8_t* over, float delta, const ScrollBounds& b) {
        // Once an axis has sprung, the rest of the platform's momentum is ignored for it, or the
        // two would pull against each other.
        if (!movable(b) || *over || a.mode != kIdle) return;
        float np = *p - delta;
        if (!outside(np, b)) {
          *p = np;
        } else if (bandApplies(b)) {
          *p = np < b.minimum ? b.minimum : upper(b);
          // Starts at the edge but passes np, which still tells the side. A delta of 10 in 0.01
          // second gives a speed of -1000.
          startSpring(a, np, b, clampSpeed(static_cast<float>(-delta / dt), kMaxSpringSpeed));
          *over = 1;
          animationTime = event.time;
        } else {
          *p = clampTo(np, b);
        }
      };
      glide({modeX, springSideX, velocityX}, &nx, &overscrolledX, dx, bx);
      glide({modeY, springSideY, velocityY}, &ny, &overscrolledY, dy, by);
      write(x, y, nx, ny);
      return true;
    }
    // Events with any other phase move the content directly, without band or momentum, and end
    // what was running. The result is false when the content was already at the edge.
    default: {
      stop();
      overscrolledX = overscrolledY = 0;
      axisLock = kLockNone;
      if (movable(bx)) nx = clampTo(*x - event.dx, bx);
      if (movable(by)) ny = clampTo(*y - event.dy, by);
      bool changed = nx != *x || ny != *y;
      write(x, y, nx, ny);
      return changed;
    }
  }
}

bool ScrollState::step(double time, float* x, float* y, const ScrollBounds& bx, const ScrollBounds& by) {
  if (!animating()) return false;
  // The content was moved from elsewhere: the animation ends and that position stays.
  if (*x != writtenX || *y != writtenY) {
    stop();
    return false;
  }
  double dt = time - animationTime;
  if (std::fabs(dt) > 0.5) {
    // The first step after a pause advances one frame only.
    dt = 1.0 / 60;
    animationTime = time - 1.0 / 60;
  }
  // A step at or before the last time leaves the animation as it is.
  if (dt <= 0) return false;
  float nx = *x, ny = *y;
  if (dt > 1e-9) {
    for (double left = dt; left > 0;) {
      double h = std::min(left, kSubStep);
      left -= h;
      advanceAxis({modeX, springSideX, velocityX}, &nx, bx, h);
      advanceAxis({modeY, springSideY, velocityY}, &ny, by, h);
    }
  }
  animationTime = time;
  // Tells whether the position changed, not whether an animation is still running.
  bool changed = nx != *x || ny != *y;
  write(x, y, nx, ny);
  return changed;
}

}  // namespace klu
