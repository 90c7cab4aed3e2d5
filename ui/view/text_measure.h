// Text is measured only by the shell, through the hook of the platform
// record every view copies; without a hook a run counts 7 points per byte
// with ascent 8 and descent 2.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"
#include "ui/view/platform_record.h"

namespace klu {

struct TextMetrics {
  float width = 0;
  float ascent = 0;   // baseline to top
  float descent = 0;  // baseline to bottom
};

// The layout a C shell's measure function fills (its KLUTextMetrics).
static_assert(sizeof(TextMetrics) == 3 * sizeof(float));

using MeasureFunction = KLUMeasureFunction;

// The hook: user data and function, 16 bytes.
struct TextMeasure {
  void* user = nullptr;
  MeasureFunction measure = nullptr;
};

// Width, ascent and descent of `length` bytes in a font; a null text measures as "".
TextMetrics measureText(const TextMeasure& hook, FontSpec font, const char* text, uint32_t length);
TextMetrics measureString(const TextMeasure& hook, FontSpec font, const char* text);

}  // namespace klu
