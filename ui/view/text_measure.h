// Text is measured only by the shell, through the hook of the platform
// record every view copies; without a hook a run counts 7 points per byte
// with ascent 8 and descent 2.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"

namespace klu {

struct TextMetrics {
  float width = 0;
  float ascent = 0;   // baseline to top
  float descent = 0;  // baseline to bottom
};

using MeasureFunction = void (*)(TextMetrics* out, void* user, uint64_t font, float size,
                                 const char* text, uint32_t length);

// The hook: user data and function, 16 bytes.
struct TextMeasure {
  void* user = nullptr;
  MeasureFunction measure = nullptr;
};

// Width, ascent and descent of `length` bytes in a font; a null text measures as "".
TextMetrics measureText(const TextMeasure& hook, FontSpec font, const char* text, uint32_t length);
TextMetrics measureString(const TextMeasure& hook, FontSpec font, const char* text);

}  // namespace klu

// The platform record given to klu_view_create and klu_chrome_create.
struct KLUPlatform {
  void* measureUser;
  klu::MeasureFunction measure;
};
