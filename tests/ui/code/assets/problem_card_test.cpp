// The warning card of a misspelt asset name, driven through the caret and
// the card's buttons: the closest name written into the string, one undo
// taking it back, and the request to make the missing asset.
#include <gtest/gtest.h>

#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

// Puts a script with a faulty asset argument into the view, moves the caret onto it and checks the
// card that appears. checked() draws a frame after setting the text and another after moving the
// caret, so problems and card are up to date when a test looks. press() finds a button by its
// command number and sends a pointer press and release at its centre, the way a user would reach
// it.
struct Warned : ::testing::Test, testing::AssetView {
  void checked(const std::string& text, TextPos caret) {
    view.setText(text);
    view.frame(view.now + 0.016);
    view.buffer.moveCaret(caret, false);
    view.frame(view.now + 0.016);
  }
  void press(int action) {
    const Element* e = view.findElement(action, 0);
    // This returns from press() only; the test that called it goes on.
    ASSERT_NE(e, nullptr) << action;
    const float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    KLUEvent down = testing::pointer(kEventPointerDown, x, y), up = testing::pointer(kEventPointerUp, x, y);
    view.handleEvent(&down);
    view.handleEvent(&up);
  }
};

TEST_F(Warned, TheCardsButtonTakesTheClosestName) {
  // Column 14 is inside the string, whose quotes stand at columns 11 and 16.
  checked("s = Sprite(\"heor\")\n", {0, 14});
  ASSERT_GE(view.assetProblemAtCaret(), 0);
  const KLUFrame* frame = view.frame(view.now + 0.016);
  EXPECT_TRUE(testing::drawsText(*frame, "Nothing in the project is called \xE2\x80\x9Cheor\xE2\x80\x9D."));
  const Element* card = view.findElement(14, 0);
  ASSERT_NE(card, nullptr);
  const Element* use = view.findElement(29, 0);
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(std::string(view.elements.text(use->label)), "Use \xE2\x80\x9Chero\xE2\x80\x9D");
  const Element* make = view.findElement(30, 0);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(std::string(view.elements.text(make->label)), "New Image\xE2\x80\xA6");
  press(29);
  EXPECT_EQ(view.text(), "s = Sprite(\"hero\")\n") << "the quotes kept";
  EXPECT_LT(view.assetProblemAtCaret(), 0) << "the card goes with the problem";
  ASSERT_TRUE(view.editAction(0));
  EXPECT_EQ(view.text(), "s = Sprite(\"heor\")\n") << "one undo";
}

TEST_F(Warned, NewAssetAsksForThatKindUnderTheWrittenName) {
  checked("s = Sprite(\"heor\")\n", {0, 17});  // just after the closing quote still counts
  press(30);
  const KLUFrame* frame = view.frame(view.now + 0.016);
  EXPECT_EQ(frame->shellRequestKind, kRequestNewAsset);
  // The request text is the kind, a colon and the name as written in the script.
  EXPECT_STREQ(frame->shellRequestText, "image:heor");
}

TEST_F(Warned, NoCardWithASelectionOrAListOpen) {
  checked("s = Sprite(\"heor\")\n", {0, 14});
  // The caret would still be inside the string, so it is the selection that hides the card.
  view.buffer.select({0, 12}, {0, 14});
  EXPECT_LT(view.assetProblemAtCaret(), 0);
  EXPECT_EQ(view.problemCardRect().width(), 0);
  // Moving the caret drops the selection, so the next check depends on the open list alone.
  view.buffer.moveCaret({0, 14}, false);
  view.editAction(11);
  ASSERT_FALSE(view.completions.empty());
  EXPECT_LT(view.assetProblemAtCaret(), 0);
}

TEST_F(Warned, ATileWithAnAnimationIsShownButNeverRewritten) {
  // Column 52 lies inside 'run'.
  checked("s = Sprite('hero', tile=(0, 0, 16, 16), animation='run')\n", {0, 52});
  const int at = view.assetProblemAtCaret();
  ASSERT_GE(at, 0);
  EXPECT_EQ(view.problems[size_t(at)].code, -509);
  // With empty labels there is nothing to offer, and useSuggestion() reports that it changed
  // nothing.
  EXPECT_EQ(view.useSuggestionLabel(), "");
  EXPECT_EQ(view.newAssetLabel(), "");
  EXPECT_FALSE(view.useSuggestion());
}

TEST_F(Warned, NearTheBottomTheCardGoesAboveTheLine) {
  std::string text;
  for (int i = 0; i < 22; ++i) text += "x = 1\n";
  text += "s = Sprite(\"heor\")\n";
  checked(text, {22, 14});
  const Rect card = view.problemCardRect();
  ASSERT_GT(card.width(), 0);
  EXPECT_LE(card.bottom, view.lineY(22));
  EXPECT_LE(card.right, view.width - 8);
}

}  // namespace
}  // namespace klu::code
