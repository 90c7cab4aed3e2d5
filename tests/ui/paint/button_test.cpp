/*
 * Checks button sizes as plain numbers and button drawing through the text form of the command
 * list. The sizes rest on the default TextMeasure, which gives 7 points a byte, so "Save" is 28
 * wide.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/test_support/draw_list_text.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

struct ButtonFixture : ::testing::Test {
  // Declared before the painter, which is built with its address.
  CommandBuffer list;
  Painter p{&list, builtinTheme(false), TextMeasure{}, false};
};

TEST_F(ButtonFixture, SizesFollowTheStyleAndTheMeasure) {
  EXPECT_EQ(p.buttonWidth(1, "Save", false, true), 52);  // 28 + 2 x 12
  EXPECT_EQ(p.buttonWidth(1, "Save", true, true), 70);
  // 28 + 2 x 8: style 2 has the narrower padding here.
  EXPECT_EQ(p.buttonWidth(2, "Save", false, false), 44);
  EXPECT_EQ(p.buttonWidth(4, "", true, true), 22);
  EXPECT_EQ(buttonPadding(0, true, false), 18);
  EXPECT_EQ(buttonPadding(2, true, false), 12);
  EXPECT_EQ(buttonPadding(2, true, true), 8);
  EXPECT_EQ(buttonPadding(4, true, true), 0);
  EXPECT_EQ(p.wrappedButtonHeight(1, "Short", 200, 3, false), 28);
  // 25 bytes in 76 points: wrapped to three lines of 10 points each, (10 + 2) x 3 - 2 + 12.
  EXPECT_EQ(p.wrappedButtonHeight(1, "aaaaaa bbbbbb cccccc dddd", 100, 3, false), 46);
  // One line needs 10 + 12 = 22 points, and the height is held at 28 or more.
  EXPECT_EQ(p.wrappedButtonHeight(1, "aaaaaa bbbbbb cccccc dddd", 100, 1, false), 28);
}

TEST_F(ButtonFixture, StatesOfThePrimaryAndSecondaryButtons) {
  // The five values are hovered, pressed, selected, disabled and focused, in that order.
  ElementState hoveredDisabled{1, 0, 0, 1, 1};
  p.button(0, 0, 80, 28, 0, "Run", 0, hoveredDisabled, false);  // keeps accent, dimmed, no ring
  ElementState selected{0, 0, 1, 0, 0};
  p.button(0, 40, 80, 68, 0, "Run", 0, selected, false);  // style 0 ignores selection
  p.button(0, 80, 80, 108, 1, "Files", 0, selected, false);
  ElementState focusedPressed{0, 1, 0, 0, 1};
  p.button(0, 120, 80, 148, 3, "Delete", 0, focusedPressed, false);
  p.button(0, 160, 100, 188, 1, "Open", 25, ElementState{}, true);
  p.button(0, 200, 28, 228, 4, "", 13, ElementState{1, 0, 0, 0, 0}, false);
  expectGolden("buttons.txt", drawListText(list));
}

TEST_F(ButtonFixture, ALabelNeedingThreeLinesInRoomForTwoEndsInAnEllipsis) {
  // Two lines need 12 x 2 - 2 + 12 = 34 of the 40 points; three would need 46. The second line
  // then takes the rest of the label, shortened to 76 points: "bbbbbb c" with the ellipsis is 11
  // bytes, 77 points, so the cut falls after the b's.
  p.button(0, 0, 100, 40, 1, "aaaaaa bbbbbb cccccc dddd", 0, ElementState{}, false);
  std::string text = drawListText(list);
  EXPECT_NE(text.find("\"aaaaaa\""), std::string::npos);
  EXPECT_NE(text.find("\"bbbbbb\xe2\x80\xa6\""), std::string::npos);
  EXPECT_EQ(text.find("dddd"), std::string::npos);
}

}  // namespace
}  // namespace klu::test
