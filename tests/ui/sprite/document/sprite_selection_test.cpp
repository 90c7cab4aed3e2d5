// Selections as values, floating pixels, copy, cut and paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::documentState;
using testing::loadPicture;

using testing::kRed;

// Rectangles are given as left, top, right, bottom with the last two exclusive, so {0, 0, 32, 16}
// covers the whole 32 x 16 picture.
TEST(SpriteSelection, ValuesCombineInvertAndCompare) {
  SpriteDocument d;
  loadPicture(d, 32, 16);
  d.selectAll();
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 0, 32, 16}));
  EXPECT_TRUE(d.selection.isRectangular());
  d.clearSelection();
  // With nothing selected, inverting selects everything, and a second inversion returns to
  // nothing.
  d.invertSelection();
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 0, 32, 16}));
  d.invertSelection();
  EXPECT_TRUE(d.selection.empty());
  SpriteSelection s = makeRectSelection({2, 2, 6, 6}, 32, 16);
  // t and u start as copies of s and are then changed. The comparison of s with a fresh rectangle
  // below checks that neither change reached it.
  SpriteSelection t = s;
  t.subtract(s);
  EXPECT_TRUE(t.empty());
  EXPECT_FALSE(t.mask);
  SpriteSelection u = s;
  // The bounds grow to 10 x 6, or 60 pixels, of which 16 + 2 are selected, so the result is no
  // longer rectangular.
  u.add(makeRectSelection({10, 0, 12, 1}, 32, 16));
  EXPECT_EQ(u.bounds, (PixelRect{2, 0, 12, 6}));
  EXPECT_FALSE(u.isRectangular());
  EXPECT_FALSE(u.equals(s));
  EXPECT_TRUE(s.equals(makeRectSelection({2, 2, 6, 6}, 32, 16)));
  EXPECT_TRUE(makeRectSelection({40, 40, 50, 50}, 32, 16).empty());
}

TEST(SpriteSelection, LockedLayersCannotBeLiftedButCanBeCleared) {
  SpriteDocument d;
  loadPicture(d, 4, 4, std::vector<uint32_t>(16, kRed));
  d.toggleLayerLocked(0);
  d.setSelection(makeRectSelection({0, 0, 2, 2}, 4, 4));
  // The lock stops the lift, so no floating pixels appear, yet deleting the same selection still
  // clears the layer.
  d.liftSelection();
  EXPECT_FALSE(d.floating.pixels);
  d.deleteSelection();
  EXPECT_EQ(d.pixel(0, 0), 0u);
  EXPECT_EQ(d.pixel(2, 2), kRed);
}

TEST(SpriteSelection, PastesAreCentredAndDropOnlyWhatLandsInside) {
  SpriteDocument d;
  loadPicture(d, 32, 32);
  // Centring gives (32 - 40) / 2 = -4 on both axes. The selection is clipped to the picture while
  // the floating pixels keep their negative corner.
  pixelClipboard() = {makePixels(40, 40, kRed), 40, 40};
  EXPECT_TRUE(d.paste());
  EXPECT_EQ(d.floating.x, -4);
  EXPECT_EQ(d.floating.y, -4);
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 0, 32, 32}));
  d.dropFloating();
  EXPECT_EQ(d.pixel(31, 31), kRed);
  loadPicture(d, 16, 16);
  pixelClipboard() = {makePixels(3, 3, kRed), 3, 3};
  d.paste();
  // (16 - 3) / 2 is 6.5 and becomes 6.
  EXPECT_EQ(d.floating.x, 6);
  EXPECT_EQ(d.floating.y, 6);
}

TEST(SpriteSelection, CutAndUndoRestorePixelsAndTheClipboardKeepsThem) {
  SpriteDocument d;
  std::vector<uint32_t> pixels(16, 0);
  pixels[5] = kRed;
  pixels[6] = 0x00FF00FF;
  loadPicture(d, 4, 4, pixels);
  // Covers (1, 1) and (2, 1), which are indices 5 and 6 in rows of four.
  d.setSelection(makeRectSelection({1, 1, 3, 2}, 4, 4));
  const std::string before = documentState(d);
  EXPECT_TRUE(d.cutSelection());
  EXPECT_EQ(d.pixel(1, 1), 0u);
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(documentState(d), before);
  // Undo restores the document but leaves the clipboard alone.
  ASSERT_EQ(pixelClipboard().width, 2);
  EXPECT_EQ((*pixelClipboard().pixels), (std::vector<uint32_t>{kRed, 0x00FF00FF}));
}

TEST(SpriteSelection, DroppingKeepsThePixelsUnderHolesAndCancelPutsThemBack) {
  SpriteDocument d;
  loadPicture(d, 4, 1, {kRed, 0x00FF00FF, 0x0000FFFF, 0});
  SpriteSelection s = makeRectSelection({0, 0, 2, 1}, 4, 1);
  d.setSelection(s);
  d.liftSelection();
  EXPECT_EQ(d.pixel(0, 0), 0u);
  // The two lifted pixels move from columns 0 and 1 to 2 and 3, and the drop overwrites the blue
  // in column 2.
  d.moveFloatingBy(2, 0);
  d.dropFloating();
  EXPECT_EQ(d.pixel(2, 0), kRed);
  EXPECT_EQ(d.pixel(3, 0), 0x00FF00FFu);
  // A floating picture with a hole leaves the pixel under it.
  loadPicture(d, 2, 1, {kRed, 0x00FF00FF});
  // The first pixel is fully transparent, and the picture is as large as the document, so the
  // paste lands at 0, 0.
  pixelClipboard() = {std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{0, 0x0000FFFF}), 2, 1};
  d.paste();
  d.dropFloating();
  EXPECT_EQ(d.pixel(0, 0), kRed);
  EXPECT_EQ(d.pixel(1, 0), 0x0000FFFFu);
  loadPicture(d, 4, 1, {kRed, 0x00FF00FF, 0, 0});
  d.setSelection(makeRectSelection({0, 0, 2, 1}, 4, 1));
  const std::string before = documentState(d);
  d.liftSelection();
  d.moveFloatingBy(1, 0);
  // Cancelling puts the pixels back where they were lifted, not where they were moved to, and the
  // whole state must equal the one before the lift.
  d.cancelFloating();
  EXPECT_EQ(d.pixel(0, 0), kRed);
  EXPECT_FALSE(d.floating.pixels);
  EXPECT_EQ(*d.layers[0].pixels, (std::vector<uint32_t>{kRed, 0x00FF00FF, 0, 0}));
  EXPECT_EQ(documentState(d), before);
}

}  // namespace
}  // namespace klu::sprite
