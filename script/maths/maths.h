// The maths every build computes a game with: musl's functions compiled from
// the same sources with the same flags into the native engine and the web
// runtime (musl_math.txt), in place of each system's own library, so that a
// game's numbers have the same bits in the preview, the desktop player and
// the page. Only the functions whose results differ between libraries are
// here; the exact ones (sqrt, fabs, floor, fmod ...) stay the standard's.
#pragma once

#include <cmath>

#include "script/maths/musl_math.h"

namespace kelto_script::maths {

inline double sin(double x) { return kelto_musl_sin(x); }
inline double cos(double x) { return kelto_musl_cos(x); }
inline double tan(double x) { return kelto_musl_tan(x); }
inline double asin(double x) { return kelto_musl_asin(x); }
inline double acos(double x) { return kelto_musl_acos(x); }
inline double atan(double x) { return kelto_musl_atan(x); }
inline double atan2(double y, double x) { return kelto_musl_atan2(y, x); }
inline double exp(double x) { return kelto_musl_exp(x); }
inline double exp2(double x) { return kelto_musl_exp2(x); }
inline double log(double x) { return kelto_musl_log(x); }
inline double log2(double x) { return kelto_musl_log2(x); }
inline double log10(double x) { return kelto_musl_log10(x); }
// A square root and a reciprocal correctly rounded, as Python gives them;
// pow's own answers for zeros, infinities and NaN.
inline double pow(double x, double y) {
  if (std::isfinite(x) && x != 0.0) {
    if (y == 0.5 && x > 0.0) return std::sqrt(x);
    if (y == -1.0) return 1.0 / x;
  }
  return kelto_musl_pow(x, y);
}
inline double hypot(double x, double y) { return kelto_musl_hypot(x, y); }

inline float sin(float x) { return kelto_musl_sinf(x); }
inline float cos(float x) { return kelto_musl_cosf(x); }
inline float tan(float x) { return kelto_musl_tanf(x); }
inline float atan(float x) { return kelto_musl_atanf(x); }
inline float exp(float x) { return kelto_musl_expf(x); }
inline float exp2(float x) { return kelto_musl_exp2f(x); }
inline float log(float x) { return kelto_musl_logf(x); }
inline float log2(float x) { return kelto_musl_log2f(x); }
inline float log10(float x) { return kelto_musl_log10f(x); }
inline float pow(float x, float y) { return kelto_musl_powf(x, y); }

}  // namespace kelto_script::maths
