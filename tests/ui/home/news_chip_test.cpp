// The news notice is just wide enough for its message, its action and its
// close button, on desktop and touch metrics alike.
#include "ui/home/news_chip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/draw/command_buffer.h"
#include "ui/home/whats_new_panel.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::home {
namespace {

// The painter has an empty TextMeasure, and the expected message width is measured through that
// same painter, so the checks don't depend on a real font.
TEST(NewsChip, HoldsItsMessageActionAndCloseButton) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch);
    CommandBuffer list;
    list.init(nullptr);
    Painter p(&list, themeColours(false), TextMeasure{}, touch);
    const std::string message = updatedToText();
    const float w = newsChipWidth(p, message.c_str(), "What's New");
    // The width is rounded up to a whole pixel.
    EXPECT_EQ(w, std::ceil(w));
    EXPECT_GT(newsChipWidth(p, (message + " and more").c_str(), "What's New"), w) << "a longer message, a wider chip";
    Rect action{}, close{};
    drawNewsChip(p, 100, 10, message.c_str(), "What's New", ElementState{}, ElementState{}, &action, &close);
    // The chip is drawn at x = 100. Working inwards from its right edge come a margin of 4, the
    // close button, a gap of 12 and the action.
    EXPECT_NEAR(close.right, 100 + w - 4, 0.01);
    EXPECT_EQ(close.right - close.left, touch ? 44.f : 28.f);
    EXPECT_NEAR(action.right, close.left - 12, 0.01);
    const FontSpec font = makeFont(fontSize(uiFont(4, touch)), 0);
    const float messageStart = 100 + 14 + uiMetrics(touch)[2] + 12;
    // What lies between the message's start and the gap before the action must equal the measured
    // text. The tolerance of 1 leaves room for the rounding up of the chip's width.
    EXPECT_NEAR(action.left - 12 - messageStart, p.measureString(font, message.c_str()).width, 1.0)
        << "room for the whole message and no more";
    EXPECT_GT(list.count(), 2u) << "a shadow and the notice bar";
  }
}

}  // namespace
}  // namespace klu::home
