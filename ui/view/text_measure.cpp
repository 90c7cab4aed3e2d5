/*
 * Measures text through the shell's hook, or by a fixed rule without one; both functions end in
 * measureText. Lengths are bytes, so a two-byte UTF-8 letter counts 14 points without a hook.
 */
#include "ui/view/text_measure.h"

#include <cstring>

namespace klu {

TextMetrics measureText(const TextMeasure& hook, FontSpec font, const char* text, uint32_t length) {
  if (!text) {
    text = "";
    length = 0;
  }
  TextMetrics m;
  if (hook.measure) {
    hook.measure(&m, hook.user, font, fontSize(font), text, length);
    return m;
  }
  m.width = 7.0f * static_cast<float>(length);
  m.ascent = 8;
  m.descent = 2;
  return m;
}

TextMetrics measureString(const TextMeasure& hook, FontSpec font, const char* text) {
  return measureText(hook, font, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

}  // namespace klu
