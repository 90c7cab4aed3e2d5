// The code view's preview pictures: built once and found again, emptied
// when the project changes or a 257th picture is asked for, and the pixels
// of each builder as the shell reads them through the view's image slot.
#include <gtest/gtest.h>

#include "project/app_settings/app_settings.h"
#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

// Asks the view for preview pictures and reads their pixels back. The builders return an id,
// counted from 256 in an emptied cache, or 0 when there is nothing to draw; texture() turns an id
// into the image. entry() refreshes the catalogue from the session before looking an asset up, so
// files put into the session earlier in a test are seen. An id holds only until the cache is
// emptied, after which the same number can stand for another picture.
struct Previews : ::testing::Test, testing::AssetView {
  const AssetCatalogue::Entry& entry(uint8_t kind, const char* name) {
    view.assetCatalogue.refresh(&session);
    const AssetCatalogue::Entry* e = view.assetCatalogue.find(kind, name);
    EXPECT_NE(e, nullptr) << name;
    return *e;
  }
};

TEST_F(Previews, ThePictureIsBuiltOnceWhileTheProjectStaysTheSame) {
  const AssetCatalogue::Entry& hero = entry(AssetCatalogue::kSprite, "hero");
  // The cut is given as x, y, width and height, so x 16 with a width of 16 is cell 1 of the sheet,
  // the colour checked below.
  const unsigned id = view.tileImage(hero, 16, 0, 16, 16);
  EXPECT_EQ(id, 256u);
  // The serial would move on if a picture were built, so an equal value after the second request
  // shows that the cached one was used.
  const int32_t serial = view.imageSerial;
  EXPECT_EQ(view.tileImage(hero, 16, 0, 16, 16), id);
  EXPECT_EQ(view.imageSerial, serial) << "found again, not built";
  const KLUImage* image = view.texture(id);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(testing::pixelOf(image, 3, 3), testing::AssetProject::kCells[1]);
  // Picture ids begin at 256, so the number just below finds nothing.
  EXPECT_EQ(view.texture(255), nullptr);
  // A file changes: the next request empties the cache.
  session.putFile("jump.wav", testing::tone(0.1f));
  view.assetCatalogue.refresh(&session);
  EXPECT_NE(view.texture(id), nullptr) << "until then the old pictures are still handed out";
  // The entry is looked up again after the project changed instead of using the earlier reference.
  const AssetCatalogue::Entry& again = entry(AssetCatalogue::kSprite, "hero");
  // This is the first request since the change, so it empties the cache and takes 256, the id the
  // hero tile had. The tile is then built anew as 257.
  EXPECT_EQ(view.checkerImage(8, 8), 256u);
  EXPECT_EQ(view.texture(257), nullptr);
  EXPECT_EQ(view.tileImage(again, 16, 0, 16, 16), 257u);
}

TEST_F(Previews, The257thPictureEmptiesTheCache) {
  // The widths run from 4 to 1024 in steps of 4, so no two requests match and ids 256 to 511 are
  // handed out.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(view.checkerImage(float(4 * (i + 1)), 4), 256u + unsigned(i));
  // A width not asked for before needs a 257th place, so the cache is emptied and numbering starts
  // again at 256.
  EXPECT_EQ(view.checkerImage(2000, 4), 256u);
  EXPECT_EQ(view.previewCache.size(), 1u);
}

TEST_F(Previews, CutsAreClampedToThePicture) {
  const AssetCatalogue::Entry& hero = entry(AssetCatalogue::kSprite, "hero");
  EXPECT_EQ(view.tileImage(hero, 100, 0, 16, 16), 0u) << "wholly outside";
  EXPECT_EQ(view.tileImage(hero, 0, 0, 0, 16), 0u);
  // The sheet is 64 pixels wide, so columns 56 to 63 remain, 8 of them. Rows -4 to 11 lose the
  // four above the picture and leave 12. The corner that remains lies in cell 3, which starts at
  // 48.
  const unsigned id = view.tileImage(hero, 56, -4, 16, 16);
  const KLUImage* image = view.texture(id);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 12);
  EXPECT_EQ(testing::pixelOf(image, 0, 0), testing::AssetProject::kCells[3]);
}

TEST_F(Previews, CheckerboardsAtAQuarterOfTheirSize) {
  const KLUImage* ten = view.texture(view.checkerImage(10, 10));
  ASSERT_NE(ten, nullptr);
  // A quarter of 10 is 2.5, rounded up to 3.
  EXPECT_EQ(ten->width, 3);
  EXPECT_EQ(ten->height, 3);
  EXPECT_NE(testing::pixelOf(ten, 0, 0), testing::pixelOf(ten, 1, 0));
  EXPECT_EQ(testing::pixelOf(ten, 0, 0), testing::pixelOf(ten, 1, 1));
  // An empty area still gives a picture of at least one pixel, not id 0.
  const KLUImage* none = view.texture(view.checkerImage(0, 0));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->width, 1);
}

TEST_F(Previews, AnimationFramesFollowTheClock) {
  const AssetCatalogue::Entry& hero = entry(AssetCatalogue::kSprite, "hero");
  int w = 0, h = 0;
  // run: cells 2 and 3 at 8 fps; at 1.3 s floor(10.4) = 10, frame 0 of two.
  unsigned id = view.animationFrameImage(hero, "run", 1.3, &w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_TRUE(view.animatedPreview);
  EXPECT_EQ(testing::pixelOf(view.texture(id), 0, 0), testing::AssetProject::kCells[2]);
  id = view.animationFrameImage(hero, "run", 1.4, &w, &h);  // floor(11.2) = 11: frame 1
  EXPECT_EQ(testing::pixelOf(view.texture(id), 0, 0), testing::AssetProject::kCells[3]);
  // The calls above set the flag, so it is cleared by hand to show that a still frame does not set
  // it again.
  view.animatedPreview = false;
  settings::setReduceMotion(true);
  id = view.animationFrameImage(hero, "run", 1.4, &w, &h);
  // The setting belongs to the whole program, so it is put back before the checks.
  settings::setReduceMotion(false);
  EXPECT_EQ(testing::pixelOf(view.texture(id), 0, 0), testing::AssetProject::kCells[2]) << "the first frame";
  EXPECT_FALSE(view.animatedPreview);
  EXPECT_EQ(view.animationFrameImage(hero, "walk", 1, &w, &h), 0u);
  // An unknown animation also overwrites the 16 left from the earlier calls.
  EXPECT_EQ(w, 0);
}

TEST_F(Previews, ASpriteWithoutGridHasNoAnimationFrame) {
  session.putFile("flat.png", testing::plainPicture(8, 8, 0x123456FFu));
  session.putFile("flat.meta.json", testing::bytesOf(R"({"gridSize":-1,"animations":[{"name":"a","tiles":[0]}]})"));
  const AssetCatalogue::Entry& flat = entry(AssetCatalogue::kSprite, "flat");
  ASSERT_LE(flat.gridSize, 0);
  // Without a grid size a tile number cannot be turned into a cut. Null is accepted for both sizes
  // here.
  EXPECT_EQ(view.animationFrameImage(flat, "a", 0, nullptr, nullptr), 0u);
}

TEST_F(Previews, TextInAFontTakesTheSampleColour) {
  const AssetCatalogue::Entry& builtIn = entry(AssetCatalogue::kFont, "_default");
  view.sampleColour = 0x20C040FFu;
  int w = 0, h = 0;
  const unsigned id = view.textImage(builtIn, "Hi", &w, &h);
  ASSERT_NE(id, 0u) << "the program's font needs no project files";
  EXPECT_GT(w, 4);
  const KLUImage* image = view.texture(id);
  bool inked = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = testing::pixelOf(image, x, y);
      // The low byte is the alpha. Transparent pixels are skipped, and alpha is masked out of the
      // comparison, so partly covered edges pass if their colour is right.
      if (p & 0xFF) {
        inked = true;
        EXPECT_EQ(p & 0xFFFFFF00u, 0x20C04000u);
      }
    }
  // Without this a fully transparent picture would pass the loop unchecked.
  EXPECT_TRUE(inked);
  session.putFile("pixel.font.png", nullptr, 0);
  EXPECT_EQ(view.textImage(entry(AssetCatalogue::kFont, "pixel"), "Hi", &w, &h), 0u) << "its atlas is missing";
}

TEST_F(Previews, TilemapsInMiniature) {
  const AssetCatalogue::Entry& level = entry(AssetCatalogue::kTilemap, "level");
  int w = 0, h = 0;
  const KLUImage* image = view.texture(view.mapImage(level, &w, &h));
  ASSERT_NE(image, nullptr);
  // Three columns and two rows of 16 pixel cells, drawn at full size.
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(testing::pixelOf(image, 2, 2), testing::AssetProject::kCells[1]) << "row 0, column 0: tile 1";
  EXPECT_EQ(testing::pixelOf(image, 40, 20), testing::AssetProject::kCells[3]) << "row 1, column 2: tile 3";
  EXPECT_EQ(testing::pixelOf(image, 20, 20), 0u) << "an empty cell";
  // A big map is sampled down to at most 1024 pixels on its longer side.
  session.putFile("big.tilemap", testing::bytesOf(R"({"image":"missing","cell":[16,16],"rows":150,"columns":200,)"
                                                  R"("cells":[{"r":0,"c":0,"tile":[0,0]}]})"));
  const AssetCatalogue::Entry& big = entry(AssetCatalogue::kTilemap, "big");
  image = view.texture(view.mapImage(big, &w, &h));
  // The map measures 3200 by 2400 pixels. Taking every third pixel would leave more than 1024
  // across, so every fourth is taken, giving 800 by 600 and cells of 4 pixels.
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(testing::pixelOf(image, 1, 1) & 0xFF, 0xFFu) << "a placed cell without its tileset";
  // At 4 pixels a cell this is row 2, column 2, where nothing is placed.
  EXPECT_EQ(testing::pixelOf(image, 10, 10), 0u);
}

}  // namespace
}  // namespace klu::code
