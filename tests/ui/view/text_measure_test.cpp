/*
 * Checks text measuring with and without a platform hook. The hook gets its user pointer back, and
 * here that points to a record of the arguments it was given.
 */
#include "ui/view/text_measure.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/test_support/test_view.h"

namespace klu::test {
namespace {

struct Seen {
  std::string text;
  uint64_t font = 0;
  float size = 0;
};

// Copies by length, since the text may go on past the measured part, as "Open file" does with
// length 4.
void halfMeasure(TextMetrics* out, void* user, uint64_t font, float size, const char* text, uint32_t length) {
  auto* seen = static_cast<Seen*>(user);
  seen->text.assign(text, length);
  seen->font = font;
  seen->size = size;
  out->width = 3.5f * length;
  out->ascent = 11;
  out->descent = 4;
}

// Four bytes give 4 * 7 = 28. A null text measures 0 wide whatever length is passed.
TEST(TextMeasure, WithoutAHookSevenPointsAByteWithAscentEightAndDescentTwo) {
  TextMetrics m = measureString(TextMeasure{}, makeFont(13, 0), "Save");
  EXPECT_EQ(m.width, 28);
  EXPECT_EQ(m.ascent, 8);
  EXPECT_EQ(m.descent, 2);
  EXPECT_EQ(measureString(TextMeasure{}, makeFont(13, 0), "\xc3\xa9").width, 14);  // bytes, not characters
  EXPECT_EQ(measureText(TextMeasure{}, makeFont(13, 0), nullptr, 5).width, 0);
}

TEST(TextMeasure, AViewMeasuresThroughThePlatformHookItCopied) {
  Seen seen;
  KLUPlatform platform{&seen, halfMeasure};
  TestView v;
  v.attach(0, &platform);
  FontSpec font = makeFont(15, 2);
  TextMetrics m = measureText(v.measure, font, "Open file", 4);
  EXPECT_EQ(seen.text, "Open");
  EXPECT_EQ(seen.font, font);
  EXPECT_EQ(seen.size, 15);
  // 4 * 3.5 = 14, where the fallback would give 28, so the hook was used.
  EXPECT_EQ(m.width, 14);
  EXPECT_EQ(m.ascent, 11);
  TestView none;
  none.attach(0, nullptr);
  EXPECT_EQ(none.measure.measure, nullptr);
}

}  // namespace
}  // namespace klu::test
