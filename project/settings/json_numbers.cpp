#include "project/settings/json_numbers.h"

#include <cmath>
#include <limits>

namespace klu {

int32_t clampedInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(value);
}

int64_t clampedInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact as a double; anything at or above it is out of range.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(value);
}

uint8_t lowByte(double value) { return uint8_t(uint64_t(clampedInt64(value)) & 0xFF); }

}  // namespace klu
