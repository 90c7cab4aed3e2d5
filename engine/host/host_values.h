// How the engine host reads script values it is handed: the str object of a
// value and its text, where any other value reads as no text at all; and
// numbers narrowed to the engine's 32-bit ints.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value.h"

namespace kelto_script {

// The str object of a value, null for any other value (bytes included).
inline const StrObject* str_object(const Value& v) {
  const HeapObject* o = v.object();
  return o && o->kind == ObjectKind::str ? static_cast<const StrObject*>(o) : nullptr;
}

// The text of a str value; empty for any other value.
inline std::string_view str_text(const Value& v) {
  const StrObject* s = str_object(v);
  return s ? std::string_view(s->data(), s->length) : std::string_view();
}

// Held to -2147483648..2147483647.
inline int32_t clamped_int32(int64_t n) {
  return n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

// Truncated toward zero; NaN and numbers outside the 32-bit range give 0.
inline int32_t truncated_int32(double x) {
  return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int32_t>(x) : 0;
}

// 16.16 fixed point, truncated toward zero.
inline int32_t fixed_16_16(float x) { return truncated_int32(static_cast<double>(x) * 65536.0); }

// A number as Value::as_number reads it, with ints and floats read inline.
inline double number_value(const Value& v) {
  if (v.is_float()) return v.as_float();
  if (v.is_int()) return static_cast<double>(v.as_int());
  return Value::as_number(v);
}

// The n components of a vector or colour from its positional arguments:
// each read as a number and narrowed, truncated for a whole-number vector;
// `fallback` for those not given.
inline void number_components(const Value* args, uint32_t argc, uint32_t n, bool whole, float fallback,
                              float* out) {
  for (uint32_t i = 0; i < n; ++i) {
    float x = i < argc ? static_cast<float>(number_value(args[i])) : fallback;
    if (whole) x = std::trunc(x);
    out[i] = x;
  }
}

}  // namespace kelto_script
