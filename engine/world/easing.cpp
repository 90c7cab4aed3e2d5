// The Penner family of easing curves, with the constants tweens rely on.
#include "engine/world/easing.h"

#include <cmath>

#include "engine/world/easing_names.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

constexpr float kPi = 3.1415927f;

// The bounce polynomial behind the three bounce curves.
float bounce(float x) {
  // Each arc peaks at about 1 where the next begins, so the pieces join without a jump: at 0.72727
  // the second gives 7.5625 * 0.18182² + 0.75 = 1. The later arcs dip only to 0.75, 0.9375 and
  // 0.984375.
  if (x < 0.36363637f) return 7.5625f * x * x;
  if (x < 0.72727275f) {
    float d = x - 0.54545456f;
    return 7.5625f * d * d + 0.75f;
  }
  if (x < 0.90909094f) {
    float d = x - 0.8181818f;
    return 7.5625f * d * d + 0.9375f;
  }
  float d = x - 0.95454544f;
  return 7.5625f * d * d + 0.984375f;
}

}  // namespace

EasingKind easing_from_name(std::string_view name) {
  // The bounds are the lengths of the shortest and longest table names, "linear" and
  // "in_out_elastic"; a new name outside them would come out as linear until they are widened.
  if (name.size() < 6 || name.size() > 14) return kEasingLinear;
  for (const EasingName& e : kEasingNames)
    if (e.name == name) return e.kind;
  return kEasingLinear;
}

float applyEasing(EasingKind kind, float t) {
  // The case numbers are the kinds in kEasingNames, so the two must change together.
  switch (kind) {
    case 1:
      return t * t;
    case 2:
      return (2.0f - t) * t;
    case 3:
      // Both halves give 0.5 at t = 0.5, so the curve has no step there.
      return t < 0.5f ? (2.0f * t) * t : (4.0f - 2.0f * t) * t - 1.0f;
    case 4:
      return t * t * t;
    case 5: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case 6:
      return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    case 7:
      // Without the test the curve would start at 2^-10, about 0.001, instead of 0.
      return t == 0.0f ? 0.0f : maths::exp2((t - 1.0f) * 10.0f);
    case 8:
      return t == 1.0f ? 1.0f : 1.0f - maths::exp2(-10.0f * t);
    case 9:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      if (t < 0.5f) return 0.5f * maths::exp2(20.0f * t - 10.0f);
      return 1.0f - 0.5f * maths::exp2(10.0f - 20.0f * t);
    case 10:
      // Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept progress
      // outside [0, 1].
      return (2.70158f * t - 1.70158f) * t * t;
    case 11: {
      float u = t - 1.0f;
      return (2.70158f * u + 1.70158f) * u * u + 1.0f;
    }
    case 12: {
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (3.5949094f * u - 2.5949094f) * u * u;
      float w = u - 2.0f;
      return 0.5f * ((3.5949094f * w + 2.5949094f) * w * w + 2.0f);
    }
    case 13:
      // The formula alone would give about -0.001 here, so both ends are returned exactly.
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      return -maths::exp2(10.0f * (t - 1.0f)) * maths::sin((t - 1.1f) * 5.0f * kPi);
    case 14:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      return maths::exp2(-10.0f * t) * maths::sin((t - 0.1f) * 5.0f * kPi) + 1.0f;
    case 15: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      float u = 2.0f * t;
      float s = maths::sin((u - 1.1f) * 5.0f * kPi);
      if (u < 1.0f) return -0.5f * maths::exp2(10.0f * (u - 1.0f)) * s;
      return 0.5f * maths::exp2(-10.0f * (u - 1.0f)) * s + 1.0f;
    }
    case 16:
      return 1.0f - bounce(1.0f - t);
    case 17:
      // Any t from 1 up gives exactly 1, free of the polynomial's rounding.
      return t >= 1.0f ? 1.0f : bounce(t);
    case 18:
      return t < 0.5f ? 0.5f * (1.0f - bounce(1.0f - 2.0f * t)) : 0.5f * (bounce(2.0f * t - 1.0f) + 1.0f);
    default:
      return t;
  }
}
