// How builtins read colours and vectors from script values: engine vector
// and colour values, lists and tuples of numbers, and the inline Vector2.
#include <algorithm>
#include <cstring>

#include "engine/host/engine_host.h"

namespace kelto_script {

bool EngineHost::color_from_value(const Value& value, float& red, float& green, float& blue,
                                  float& alpha) {
  if (value.is_vec2()) {
    red = value.vec_x();
    green = value.vec_y();
    blue = 0;
    alpha = 1;
    return true;
  }
  VectorView view;
  if (vm_ && vm_->vector_view(value, &view)) {
    if (!view.colour || view.components < 4) return false;
    float c[4];
    std::memcpy(c, view.data, sizeof c);
    red = c[0];
    green = c[1];
    blue = c[2];
    alpha = c[3];
    return true;
  }
  const Value* items = nullptr;
  uint32_t count = 0;
  if (!Value::sequence_items(value, &items, &count)) return false;
  float c[4] = {0, 0, 0, 1};
  for (uint32_t i = 0; i < count && i < 4; ++i) c[i] = static_cast<float>(Value::as_number(items[i]));
  red = c[0];
  green = c[1];
  blue = c[2];
  alpha = c[3];
  return true;
}

uint32_t EngineHost::floats_from_value(const Value& value, float* out, uint32_t max) {
  VectorView view;
  if (vm_ && vm_->vector_view(value, &view)) {
    const uint32_t n = std::min(view.components, max);
    std::memcpy(out, view.data, n * sizeof(float));
    return n;
  }
  const Value* items = nullptr;
  uint32_t count = 0;
  if (Value::sequence_items(value, &items, &count)) {
    const uint32_t n = std::min(count, max);
    for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<float>(Value::as_number(items[i]));
    return n;
  }
  if (value.is_vec2()) {
    const float xy[2] = {value.vec_x(), value.vec_y()};
    const uint32_t n = std::min<uint32_t>(max, 2);
    std::memcpy(out, xy, n * sizeof(float));
    return n;
  }
  return 0;
}

}  // namespace kelto_script
