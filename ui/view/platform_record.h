// The platform record a shell gives klu_view_create and klu_chrome_create:
// its text-measure hook, which every view copies. Part of the C interface.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
namespace klu {
struct TextMetrics;
}
typedef klu::TextMetrics KLUTextMetrics;
#else
// What the measure function fills: the text's width and the line's extent
// above and below the baseline, in points.
typedef struct KLUTextMetrics {
  float width;
  float ascent;
  float descent;
} KLUTextMetrics;
#endif

typedef void (*KLUMeasureFunction)(KLUTextMetrics* out, void* user, uint64_t font, float size, const char* text,
                                   uint32_t length);

typedef struct KLUPlatform {
  void* measureUser;
  KLUMeasureFunction measure;  // null: 7 points a byte, ascent 8, descent 2
} KLUPlatform;
