/*
 * Checks the larger painted pieces: banners, message and tip cards, hints, tool tips and the sheet
 * header. A call draws into the command list and returns the rectangles of its buttons through
 * pointers, so a test reads positions from those and texts, cuts and clips from the list's text
 * form. Widths follow from 7 points a byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/test_support/draw_list_text.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

struct CardFixture : ::testing::Test {
  CommandBuffer list;
  Painter p{&list, builtinTheme(false), TextMeasure{}, false};
  ElementState none{};
};

TEST_F(CardFixture, ABannerOfKindFiveShowsTheSuccessIconInTheInfoColour) {
  EXPECT_EQ(bannerColour(p.theme, 5), p.theme[kInfo]);
  EXPECT_EQ(bannerColour(p.theme, 3), p.theme[kDanger]);
  Rect action, close;
  p.banner(0, 0, 400, 5, "Saved to the library", nullptr, none, none, &action, &close);
  // Without an action label the action's rectangle is empty, which tells the caller that there is
  // nothing to click.
  EXPECT_EQ(action.right, 0);
  EXPECT_EQ(close.right, 396);
  EXPECT_EQ(close.left, 368);
  std::string text = drawListText(list);
  // The message is cut 12 points before the close button: 20 bytes = 140 points fit, so no cut.
  EXPECT_NE(text.find("\"Saved to the library\""), std::string::npos);
  EXPECT_EQ(text.find("cut"), std::string::npos);
  expectGolden("banner_success_info_colour.txt", text);
}

TEST_F(CardFixture, ABannerWithAnActionPlacesItBeforeTheClose) {
  Rect action, close;
  p.banner(0, 0, 300, 2, "A long message that will not fit beside the button", "Fix", none, none, &action, &close);
  // With the close button at 268 to 296, the action takes 211 to 256 and the message is clipped at
  // 199, 12 points before it. The message is 50 bytes, 350 points, so it must be cut.
  EXPECT_EQ(action.right, close.left - 12);
  EXPECT_EQ(action.width(), 45);  // 21 + 24
  EXPECT_EQ(action.height(), 22);
  std::string text = drawListText(list);
  EXPECT_NE(text.find("cut \"A long"), std::string::npos);
  EXPECT_NE(text.find("clip " + std::to_string(int(action.left - 12))), std::string::npos);
}

TEST_F(CardFixture, AMessageCardWithoutAButtonCentresItsPieces) {
  Rect button;
  p.messageCard(0, 0, 300, 300, 26, "No files yet", "Add a file to start.", nullptr, none, &button, 0);
  // No button label gives an empty rectangle, as for a banner's action.
  EXPECT_EQ(button.right, 0);
  EXPECT_EQ(button.bottom, 0);
  expectGolden("message_card.txt", drawListText(list));
  list.clear();
  p.messageCard(0, 0, 300, 300, 26, "No files yet", nullptr, "New File", none, &button, 0);
  EXPECT_EQ(button.width(), 56 + 24);
  EXPECT_EQ(button.height(), 28);
}

TEST_F(CardFixture, ATipCardIsAtMost360Wide) {
  Rect gotIt, action;
  float h = p.tipCard(10, 10, 500, "Try the Run button", "Press {run} to start the game.", none, &gotIt, "Run Now",
                      none, &action, true, 1);
  // The height is asked for with the same uncapped 500, so both functions must apply the limit of
  // 360 before they wrap the text. Otherwise the room set aside would differ from the card drawn.
  EXPECT_EQ(h, p.tipCardHeight(500, "Try the Run button", "Press {run} to start the game."));
  EXPECT_EQ(action.right, 10 + 360 - 20);
  EXPECT_EQ(gotIt.right, action.left - 4);
  std::string text = drawListText(list);
  EXPECT_NE(text.find("rect 10 10 370 "), std::string::npos);
  list.clear();
  p.tipCard(0, 0, 300, "Tip", "Short.", none, &gotIt, nullptr, none, &action, false, 0);
  // Alone, the button reaches 8 points into the padding of 20.
  EXPECT_EQ(gotIt.right, 300 - 20 + 8);
  // The first call left 350 here, so a card without an action resets the rectangle and does not
  // leave the old one.
  EXPECT_EQ(action.right, 0);
}

TEST_F(CardFixture, HintTextDrawsRunPillsInPlaceOfTheToken) {
  // The full stop right after the second token becomes a run of its own, beside the pill.
  float h = p.hintText(0, 0, 1000, "Press {run} then {run}. to go", true);
  EXPECT_EQ(h, 13);  // one line: 8 + 2 + 3
  std::string text = drawListText(list);
  EXPECT_NE(text.find("\"Press\""), std::string::npos);
  EXPECT_NE(text.find("\"Run\""), std::string::npos);
  EXPECT_NE(text.find("\".\""), std::string::npos);
  EXPECT_EQ(text.find("{run}"), std::string::npos);
  // "one two" is 49 points, over 40, so each word gets a line of 13.
  EXPECT_EQ(p.hintText(0, 0, 40, "one two three", false), 39);  // three lines
  // A null text still takes the height of one line.
  EXPECT_EQ(p.hintText(0, 0, 40, nullptr, false), 13);
  EXPECT_EQ(p.runPillWidth(), 49);  // 21 + 21 + 7
  // The text was taken before the later calls added to the list, so the golden holds just the
  // first hint.
  expectGolden("hint_with_run_pills.txt", text);
}

TEST_F(CardFixture, ToolTipsStayBetweenTheirLimits) {
  Rect box;
  p.tooltip(5, 100, "Undo", 4, 400, &box);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.width(), 28 + 16);
  EXPECT_EQ(box.height(), 16);
  p.tooltip(398, 100, "Undo", 4, 400, &box);
  EXPECT_EQ(box.right, 400);
  // The text needs 140 + 16 points but the limits are 30 apart, so the box is cut to fill the
  // space between them.
  p.tooltip(50, 100, "A very long tool tip", 40, 70, &box);
  EXPECT_EQ(box.left, 40);
  EXPECT_EQ(box.right, 70);
  Rect close;
  p.sheetHeader(0, 0, 400, "Settings", ElementState{1, 0, 0, 0, 1}, &close);
  EXPECT_EQ(close.right, 392);
  EXPECT_EQ(close.width(), 28);
}

}  // namespace
}  // namespace klu::test
