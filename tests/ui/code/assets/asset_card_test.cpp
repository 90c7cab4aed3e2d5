// The asset names in a script, as the person reaches them with Ctrl: the
// card shown while the pointer moves over one, and the Ctrl-click that
// opens the asset in its editor at the named animation, rectangle or sound.
#include <gtest/gtest.h>

#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

// Joins the gtest fixture to a view that already has the asset project set. The helpers turn a
// line and column into a pointer position, so tests can name the character they aim at.
struct Hovering : ::testing::Test, testing::AssetView {
  // The point in the middle of that byte column's character.
  std::pair<float, float> at(int line, int column) {
    // A frame comes first so that the positions read below belong to the text as it stands now.
    view.frame(view.now + 0.016);
    const float x0 = view.columnX({line, column}), x1 = view.columnX({line, column + 1});
    return {(x0 + x1) / 2, view.lineY(line) + view.lineHeight() / 2};
  }
  bool hover(int line, int column, uint32_t modifiers = kModPrimary, int kind = kPointerMouse) {
    const auto [x, y] = at(line, column);
    KLUEvent e = testing::pointer(kEventHover, x, y);
    e.modifiers = modifiers;
    e.pointerKind = kind;
    view.handleEvent(&e);
    // The card's state is read straight after the event, without a frame in between.
    return view.assetCard.shown;
  }
  const KLUFrame* ctrlClick(int line, int column) {
    const auto [x, y] = at(line, column);
    KLUEvent down = testing::pointer(kEventPointerDown, x, y);
    down.modifiers = kModPrimary;
    // The release copies the press, so it has the same position and still holds Ctrl. A request to
    // the shell is then read from the frame that follows.
    KLUEvent up = down;
    up.type = kEventPointerUp;
    view.handleEvent(&down);
    view.handleEvent(&up);
    return view.frame(view.now + 0.016);
  }
};

TEST_F(Hovering, CtrlOverAPictureNameShowsTheCardWithThePicture) {
  view.setText("s = Sprite(\"hero\")\n");
  // Column 13 is the e of hero; the opening quote is at column 11.
  ASSERT_TRUE(hover(0, 13));
  const AssetCard& card = view.assetCard;
  EXPECT_EQ(card.title, "hero.png");
  EXPECT_EQ(card.detail, "64 \xC3\x97 16 \xC2\xB7 2 animations");
  EXPECT_EQ(card.hint, "Ctrl+click opens it in Sprite");
  EXPECT_EQ(view.pointerShape, 1) << "the link pointer";
  const KLUFrame* frame = view.frame(view.now + 0.016);
  EXPECT_TRUE(testing::drawsText(*frame, "hero.png"));
  EXPECT_TRUE(testing::drawsText(*frame, "Ctrl+click opens it in Sprite"));
  bool drawn = false;
  for (const testing::DrawnPicture& p : testing::picturesOf(*frame))
    if (p.id == kAssetCardImage) {
      drawn = true;
      // 64 x 16 at min(96 / 16, 256 / 64) = 4 times its size.
      EXPECT_FLOAT_EQ(p.x1 - p.x0, 256);
      EXPECT_FLOAT_EQ(p.y1 - p.y0, 64);
    }
  EXPECT_TRUE(drawn);
  const KLUImage* picture = view.texture(kAssetCardImage);
  ASSERT_NE(picture, nullptr);
  // Pixel (20, 4) lies in the second 16-pixel cell, the green one. This shows that the card holds
  // the whole sheet and not just its first cell.
  EXPECT_EQ(testing::pixelOf(picture, 20, 4), testing::AssetProject::kCells[1]);
  // Moving along the same name keeps the card as it is.
  const int32_t generation = card.generation;
  // Column 15 is the o of the same name. An unchanged generation means the card was not built
  // again.
  hover(0, 15);
  EXPECT_EQ(view.assetCard.generation, generation);
  // A key, or the same move without Ctrl, hides it.
  hover(0, 14, 0);
  EXPECT_FALSE(view.assetCard.shown);
}

TEST_F(Hovering, NothingWithoutCtrlOnTouchOverTheGutterOrPastTheLine) {
  view.setText("s = Sprite(\"hero\")\n");
  EXPECT_FALSE(hover(0, 13, 0));
  EXPECT_FALSE(hover(0, 13, kModPrimary, kPointerTouch));
  view.frame(view.now + 0.016);
  // The line is 18 bytes long, so column 18 is its end, and 40 points further there is no
  // character under the pointer.
  KLUEvent past = testing::pointer(kEventHover, view.columnX({0, 18}) + 40, view.lineY(0) + 5);
  past.modifiers = kModPrimary;
  view.handleEvent(&past);
  EXPECT_FALSE(view.assetCard.shown);
  KLUEvent gutter = testing::pointer(kEventHover, 20, view.lineY(0) + 5);
  gutter.modifiers = kModPrimary;
  view.handleEvent(&gutter);
  EXPECT_FALSE(view.assetCard.shown);
}

TEST_F(Hovering, ASoundOfABankShowsItsOwnName) {
  view.setText("Sound('sfx/coin')\nMusic('theme')\n");
  ASSERT_TRUE(hover(0, 9));
  // The title is the name as a script writes it, bank included, where a picture or a music file
  // shows its file name.
  EXPECT_EQ(view.assetCard.title, "sfx/coin");
  EXPECT_EQ(view.assetCard.detail, "0.25 s");
  EXPECT_EQ(view.assetCard.hint, "Ctrl+click opens it in Sound Bank");
  ASSERT_TRUE(hover(1, 9));
  EXPECT_EQ(view.assetCard.title, "theme.mid");
  // The project's theme.mid holds four bytes and no playable music, so the detail is the file's
  // type instead of a length.
  EXPECT_EQ(view.assetCard.detail, "MID") << "three letters here";
  EXPECT_TRUE(view.assetCard.pixels.empty());
}

TEST_F(Hovering, CtrlClickOpensThePictureAtTheAnimation) {
  view.setText("a = Sprite(\"hero\", animation=\"run\")\nb = Sprite('hero', tile=(0, 16, 016, 32))\n"
               "Sound('sfx/coin')\n");
  const KLUFrame* frame = ctrlClick(0, 13);
  // The click is on the picture's name, yet the animation comes along, because it is read from the
  // same call.
  EXPECT_EQ(frame->shellRequestKind, kRequestOpenFile);
  EXPECT_STREQ(frame->shellRequestText, "hero.png");
  EXPECT_STREQ(frame->shellRequestData, "clip:run");
  frame = ctrlClick(0, 31);  // on the animation's own name
  EXPECT_STREQ(frame->shellRequestData, "clip:run");
  frame = ctrlClick(1, 13);
  // The third number is written 016 in the script: it is read as decimal and passed on without its
  // zero.
  EXPECT_STREQ(frame->shellRequestData, "rect:0,16,16,32");
  frame = ctrlClick(2, 9);
  // A sound in a bank opens the bank's file, and the sound is named in the data without the bank's
  // prefix.
  EXPECT_STREQ(frame->shellRequestText, "sfx.soundbank");
  EXPECT_STREQ(frame->shellRequestData, "sound:coin");
}

TEST_F(Hovering, ACtrlClickOnAMissingNameDoesNothingOnAnyOtherNameJumps) {
  view.setText("def go():\n    pass\ns = Sprite('heor')\ngo()\n");
  // shellRequest is compared before and after the click, as the sign that no new request was
  // posted.
  const uint32_t before = view.frame(view.now)->shellRequest;
  const KLUFrame* frame = ctrlClick(2, 13);
  EXPECT_EQ(frame->shellRequest, before) << "nothing posted";
  EXPECT_FALSE(view.symbolsPanel.open) << "and no jump";
  ctrlClick(3, 1);
  EXPECT_EQ(view.buffer.caret.line, 0) << "the definition of go";
}

TEST_F(Hovering, TheTitleAndDetailFitInsideTheCardWithRoomForTheirLastGlyph) {
  session.putFile("a_very_long_picture_name_indeed.png", testing::plainPicture(4, 4, 0xFF0000FFu));
  view.setText("s = Sprite(\"a_very_long_picture_name_indeed\")\n");
  ASSERT_TRUE(hover(0, 20));
  const AssetCard& card = view.assetCard;
  ASSERT_EQ(card.detail, "4 \xC3\x97 4");
  // Without a measuring hook a byte is 7 points wide; the card's padding is 12.
  const Rect r = view.assetCardRect();
  // The title's 35 bytes take 245 points and the detail's 6 bytes take 42, so with the padding and
  // the gap of 10 the text ends 309 points in. The card therefore has to be wider than 321. The
  // multiplication sign counts as two bytes.
  const float detailEnd = r.left + 12 + 7 * float(card.title.size()) + 10 + 7 * float(card.detail.size());
  EXPECT_LT(detailEnd, r.right - 12) << "a glyph reaching past its advance is not clipped";
}

}  // namespace
}  // namespace klu::code
