// Scale factors read from text, and points to pixels with edges rounded so
// that touching rectangles touch.
#include <gtest/gtest.h>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/base/scale.h"

namespace klshell {
namespace {

TEST(Scale, ParsesFactorsAndPercentages) {
  struct Case {
    const char* text;
    float scale;
  };
  const Case cases[] = {{"1.5", 1.5f}, {"150", 1.5f}, {"150%", 1.5f}, {"2%", 0.5f}, {"5", 4}, {"10", 0.5f},
                        {"0.25", 0.5f}, {"-1", 0}, {"0", 0}, {"big", 0}, {"", 0}, {"3x", 3}, {"400%", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(parseScale(c.text), c.scale);
  }
  EXPECT_EQ(parseScale(nullptr), 0);
}

TEST(Scale, PixelsRoundHalvesAwayFromZeroAndEdgesNotSizes) {
  EXPECT_EQ(toPixels(2.5f, 1), 3);
  EXPECT_EQ(toPixels(-2.5f, 1), -3);
  EXPECT_EQ(toPixels(10, 1.5f), 15);
  EXPECT_FLOAT_EQ(toPoints(15, 1.5f), 10);
  EXPECT_FLOAT_EQ(toPoints(15, 0), 15);
  PixelRect32 r = toPixelRect(0.5f, 0, 1, 2, 1);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.width, 1);
  // Neighbours at 1.5: a rectangle ends where the next begins.
  PixelRect32 a = toPixelRect(0, 0, 3.3f, 1, 1.5f), b = toPixelRect(3.3f, 0, 3.3f, 1, 1.5f);
  EXPECT_EQ(a.x + a.width, b.x);
}

TEST(Scale, AutomaticScaleFollowsTheDisplayInQuarterSteps) {
  struct Case {
    float dpi, scale;
  };
  const Case cases[] = {{96, 1}, {90.3f, 1}, {120, 1.25f}, {144, 1.5f}, {192, 2}, {200, 2}, {72, 1}, {1000, 4}, {0, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(automaticScale(c.dpi), c.scale) << c.dpi;
}

}  // namespace
}  // namespace klshell
