// The asset rows of the completion list and the detail panel beside it, as
// a frame draws them: thumbnails of pictures and animations, the summary at
// the row's end, the width such rows ask for, the larger preview, and the
// link that opens the asset in its editor.
#include <gtest/gtest.h>

#include "tests/ui/code/assets/asset_project.h"
#include "ui/code/assets/asset_detail.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {
namespace {

struct Rows : ::testing::Test, testing::AssetView {
  // The view is larger than the default 640 by 480, as the tests need the list and the detail
  // panel beside it.
  Rows() : testing::AssetView(900, 600) {}
  const KLUFrame* typed(const char* text) {
    view.setText("");
    // The text is typed and not set, because the completion list opens in answer to typing.
    testing::type(view, text);
    return view.frame(view.now + 0.016);
  }
  // The picture drawn last inside the rectangle, with its pixels.
  const KLUImage* pictureIn(const KLUFrame* frame, const Rect& r, testing::DrawnPicture* where = nullptr) {
    // The search is limited to the rectangle because the detail panel may draw the same asset. A
    // later picture replaces an earlier one, and the 0.01 allows for rounding. With no match the
    // result is null and where is left alone.
    const KLUImage* found = nullptr;
    for (const testing::DrawnPicture& p : testing::picturesOf(*frame))
      if (p.x0 >= r.left - 0.01f && p.x1 <= r.right + 0.01f && p.y0 >= r.top - 0.01f && p.y1 <= r.bottom + 0.01f) {
        found = view.texture(p.id);
        if (where) *where = p;
      }
    return found;
  }
};

TEST_F(Rows, APictureRowShowsItsFirstCellAndItsSummary) {
  const KLUFrame* frame = typed("Sprite(\"");
  // The project also holds pixel.font.png, but that picture belongs to a font and is not offered
  // as a sprite.
  ASSERT_EQ(testing::shownCompletions(view), (std::vector<std::string>{"\"hero\""}));
  EXPECT_EQ(view.completions[0].hint, "64 \xC3\x97 16 \xC2\xB7 2 animations");
  const Rect popup = view.completionRect();
  EXPECT_GE(popup.width(), 280.0f) << "the asset rows' smallest width";
  // Rows are 28 points high and start 4 points below the top of the list, so the first spans 4 to
  // 32 and the second, used in the next test, 32 to 60.
  Rect row{popup.left, popup.top + 4, popup.right, popup.top + 32};
  testing::DrawnPicture at{};
  const KLUImage* thumbnail = pictureIn(frame, row, &at);
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->width, 16) << "one cell of the sheet";
  EXPECT_EQ(testing::pixelOf(thumbnail, 8, 8), testing::AssetProject::kCells[0]);
  EXPECT_FLOAT_EQ(at.x1 - at.x0, 16) << "16 in a 20-point square: scale 1";
  EXPECT_TRUE(testing::drawsText(*frame, view.completions[0].hint));
}

TEST_F(Rows, AnAnimationRowShowsItsMovingFrame) {
  typed("Sprite(\"hero\", animation=\"");
  ASSERT_EQ(testing::shownCompletions(view), (std::vector<std::string>{"\"idle\"", "\"run\""}));
  EXPECT_EQ(view.completions[1].hint, "2 frames \xC2\xB7 8 fps");
  // Moves the selection to run, the second row, whose thumbnail is then read at two chosen times.
  KLUEvent down = testing::key(kKeyDown);
  view.handleEvent(&down);
  const Rect popup = view.completionRect();
  const Rect row{popup.left, popup.top + 32, popup.right, popup.top + 60};
  const KLUFrame* frame = view.frame(10.0);  // run at 8 fps: frame 80 mod 2 = 0, cell 2
  EXPECT_EQ(testing::pixelOf(pictureIn(frame, row), 4, 4), testing::AssetProject::kCells[2]);
  frame = view.frame(10.125);  // frame 81 mod 2 = 1, cell 3
  EXPECT_EQ(testing::pixelOf(pictureIn(frame, row), 4, 4), testing::AssetProject::kCells[3]);
}

TEST_F(Rows, TheDetailPanelShowsTheSheetLargeWithItsAnimations) {
  const KLUFrame* frame = typed("Sprite(\"");
  const Rect panel = view.completionDetailRect();
  // 64 x 16 with grid 16 on the desktop: scale min(120 / 16, 272 / 64) = 4.25, rounded down to 4.
  EXPECT_EQ(panel.width(), 296);
  // The 64 is the sheet's height at scale 4, since a cell of 16 pixels enlarged by 4 is 64 points
  // high.
  EXPECT_EQ(panel.height(), 28 + 48 + 22 + 12 + 64 + 8 + 4);
  testing::DrawnPicture at{};
  bool large = false;
  // The row's thumbnail is among the pictures too, so the large preview is told from it by its
  // exact size.
  for (const testing::DrawnPicture& p : testing::picturesOf(*frame))
    if (p.x1 - p.x0 == 256 && p.y1 - p.y0 == 64) {
      large = true;
      at = p;
    }
  EXPECT_TRUE(large) << "the whole sheet at four times its size";
  EXPECT_TRUE(testing::drawsText(*frame, "hero.png"));
  EXPECT_TRUE(testing::drawsText(*frame, "idle"));
  EXPECT_TRUE(testing::drawsText(*frame, "run"));
  EXPECT_TRUE(testing::drawsText(*frame, "Open in Sprite \xE2\x80\xBA"));
}

TEST_F(Rows, TheLinkOpensTheAssetInItsEditor) {
  typed("Sound(\"");
  // Down moves to sfx/coin, the sound that lives in a bank, which is why the bank's editor and
  // file are expected below.
  KLUEvent down = testing::key(kKeyDown);
  view.handleEvent(&down);
  // The link's rectangle is looked up after a frame, so that it belongs to the newly selected row.
  view.frame(view.now + 0.016);
  const Element* link = view.findElement(23, 0);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(std::string(view.elements.text(link->label)), "Open in Sound Bank \xE2\x80\xBA");
  const float x = (link->rect.left + link->rect.right) / 2, y = (link->rect.top + link->rect.bottom) / 2;
  KLUEvent press = testing::pointer(kEventPointerDown, x, y), release = testing::pointer(kEventPointerUp, x, y);
  view.handleEvent(&press);
  view.handleEvent(&release);
  // Following the link closes the list at once, while the request itself reaches the shell with
  // the next frame.
  EXPECT_TRUE(view.completions.empty());
  const KLUFrame* frame = view.frame(view.now + 0.016);
  EXPECT_EQ(frame->shellRequestKind, kRequestOpenFile);
  EXPECT_STREQ(frame->shellRequestText, "sfx.soundbank");
}

TEST_F(Rows, FontRowsShowASampleAndAskForNoExtraWidth) {
  typed("Text(\"Hello\", font=\"");
  ASSERT_EQ(testing::shownCompletions(view), (std::vector<std::string>{"\"pixel\"", "\"_default\""}));
  EXPECT_EQ(view.completions[0].hint, "");
  EXPECT_EQ(view.completions[1].hint, "Built-in");
  EXPECT_EQ(view.assetListWidth(), 280) << "font rows are not measured";
  // The sample is the text already written as the call's first argument.
  EXPECT_EQ(view.sampleText, "Hello");
}

TEST(AssetDetailMetrics, PicturesEnlargedByWholeFactorsAndShrunkSmoothly) {
  AssetCatalogue::Entry e;
  e.kind = AssetCatalogue::kSprite;
  struct Case {
    int w, h, grid;
    float scale, previewWidth;
  };
  // A picture is fitted into 272 by 120 points. 16 x 16 would allow 7.5 and is cut to 7; 256 x 64
  // allows 1.0625 and is cut to 1. Below 1 there is no rounding: 1024 x 512 takes 120 / 512 =
  // 0.234375, which is 240 points wide.
  const Case cases[] = {{16, 16, 16, 7, 112}, {256, 64, 0, 1, 256}, {1024, 512, 0, 0.234375f, 240}};
  for (const Case& c : cases) {
    e.width = c.w;
    e.height = c.h;
    e.gridSize = c.grid;
    const AssetDetailMetrics m = assetDetailMetrics(false, e, false);
    EXPECT_FLOAT_EQ(m.previewScale, c.scale);
    EXPECT_FLOAT_EQ(m.previewWidth, c.previewWidth);
  }
  // With true as the first argument a single grid cell is measured, not the sheet: 96 / 128 =
  // 0.75. A cell of 8 would allow 96 / 8 = 12, and the limit holds it at 4.
  e.width = e.height = e.gridSize = 128;
  EXPECT_FLOAT_EQ(assetDetailMetrics(true, e, false).previewWidth, 96) << "a cell of 128 in a 96-point box";
  e.gridSize = 8;
  EXPECT_FLOAT_EQ(assetDetailMetrics(true, e, false).previewScale, 4) << "capped";
}

TEST(EditorTarget, TheFileThatOpensEachAsset) {
  AssetCatalogue::Entry e;
  int pane = -1;
  e.kind = AssetCatalogue::kSound;
  e.path = "sfx/jump.wav";
  e.bank = "sfx";
  // The target is built from the bank and not from the sound's own path.
  EXPECT_EQ(editorTarget(e, &pane), "sfx.soundbank");
  EXPECT_EQ(pane, 9);
  e.kind = AssetCatalogue::kMusic;
  e.path = "theme.ogg";
  // The entry is reused and its bank is still set, but for music the kind decides and the file
  // itself is opened.
  EXPECT_EQ(editorTarget(e, &pane), "theme.ogg");
  EXPECT_EQ(pane, 10);
  e.kind = AssetCatalogue::kFont;
  e.builtIn = true;
  EXPECT_EQ(editorTarget(e, &pane), "") << "the program's font has no file";
}

}  // namespace
}  // namespace klu::code
