// Whole numbers from outside JSON: a double read from a file may lie far
// outside the integer it is meant to fill, so every conversion clamps
// (truncating toward zero) instead of leaving it to undefined behaviour.
#pragma once

#include <cstdint>

namespace klu {

// Truncated toward zero and clamped to the int32 range; NaN gives 0.
int32_t clampedInt32(double value);
// Truncated toward zero and clamped to the int64 range; NaN gives 0.
int64_t clampedInt64(double value);
// The low 8 bits of the value truncated toward zero (after clamping to int64).
uint8_t lowByte(double value);

}  // namespace klu
