// Each painting tool's stroke over a fixed path of pointer records, driven
// through the pane, compared pixel for pixel with the python3 reference
// rasteriser (stroke_reference.py); and the tools' own rules.
#include "ui/sprite/sprite_stroke.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"
#include "tests/ui/sprite/sprite_view_fixture.h"

namespace klu::sprite {
namespace {

using Path = std::vector<std::pair<int, int>>;
using testing::PaneDriver;

constexpr uint32_t kColourA = 0x11AA33FFu, kColourB = 0x2233CCFFu, kInk = 0x000000FFu;

// The reference's starting picture: colour a with a wall of b.
std::vector<uint32_t> pattern(int w, int h) {
  // For the 32 by 24 picture used below, the wall is column 16 and row 8, which parts the rest
  // into four regions.
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[size_t(y * w + x)] = x == w / 2 || y == h / 3 ? kColourB : kColourA;
  return p;
}

// Turns pixels into one letter each with a line break after every row, the form in which the
// script's output is compared, so a mismatch can be read as a picture. An unexpected colour shows
// as '?'.
std::string picture(const std::vector<uint32_t>& pixels, int w, int h) {
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = pixels[size_t(y * w + x)];
      s += c == 0 ? '.' : c == kInk ? 'C' : c == kColourA ? 'a' : c == kColourB ? 'b' : '?';
    }
    s += '\n';
  }
  return s;
}

// Writes the points as the script's path argument, for example "2,3;9,5" for the first two points
// of kWander.
std::string pathText(const Path& path) {
  std::string s;
  for (const auto& [x, y] : path) s += (s.empty() ? "" : ";") + std::to_string(x) + "," + std::to_string(y);
  return s;
}

// A script that can't be opened gives an empty string; nothing is reported here, so the failure
// shows in the test that runs it.
std::string referenceScript() {
  std::ifstream in(std::string(KELTO_TEST_DATA_DIR) + "/sprite/stroke_reference.py");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `reference` is the shape the script is asked to draw and `tool` the pane's counterpart; the two
// must be kept in step. `name` ends up in the test's name, so it has to be unique and free of
// spaces.
struct StrokeCase {
  const char* name;
  const char* reference;
  uint8_t tool;
  bool pixelPerfect;
  Path path;
};

class StrokeAgainstReference : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeAgainstReference, PixelsMatch) {
  // Without python3 the test fails instead of skipping, so a machine that lacks it can't pass
  // unnoticed.
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  const StrokeCase& c = GetParam();
  constexpr int kW = 32, kH = 24;
  PaneDriver pane;
  pane.load(kW, kH, pattern(kW, kH));
  pane.view.document.pixelPerfect = c.pixelPerfect;
  pane.view.document.colour = kInk;
  pane.view.selectTool(c.tool);
  pane.drag(c.path);
  klu::testing::TempDir dir;
  std::vector<std::string> args = {c.reference, std::to_string(kW), std::to_string(kH), pathText(c.path)};
  // The extra argument asks the script for the pixel-perfect variant, matching the flag set on the
  // document.
  if (c.pixelPerfect) args.push_back("1");
  const auto expected = klu::testing::runPython(dir, referenceScript(), args);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(picture(pane.pixels(), kW, kH), *expected);
  // One stroke is one undo step, which gives the picture back whole.
  if (c.tool != kToolFill) {
    // Command 0 is undo; one call must bring back the whole starting picture, however many records
    // the stroke had.
    pane.view.canvasCommand(0);
    EXPECT_EQ(pane.pixels(), pattern(kW, kH));
  }
}

// Includes a repeated point, steep and shallow segments, and the picture's top right corner (31,
// 0).
const Path kWander = {{2, 3}, {9, 5}, {9, 5}, {12, 12}, {4, 20}, {30, 22}, {31, 0}, {3, 3}};
// Starts with single steps alternating right and down, which form the corners pixel-perfect
// drawing removes, then adds longer straight and diagonal segments.
const Path kStairs = {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {6, 5}, {6, 9}, {10, 9}, {11, 10}};

// RectangleBackwards and CircleWide end to the left of where they start, so the result can't
// depend on dragging rightwards.
INSTANTIATE_TEST_SUITE_P(
    Tools, StrokeAgainstReference,
    ::testing::Values(StrokeCase{"Pencil", "pencil", kToolPencil, false, kWander},
                      StrokeCase{"PencilPixelPerfect", "pencil", kToolPencil, true, kStairs},
                      StrokeCase{"PencilPixelPerfectWander", "pencil", kToolPencil, true, kWander},
                      StrokeCase{"Eraser", "eraser", kToolEraser, false, kWander},
                      StrokeCase{"FillLeftRegion", "fill", kToolFill, false, {{3, 3}}},
                      StrokeCase{"FillWall", "fill", kToolFill, false, {{16, 20}}},
                      StrokeCase{"Line", "line", kToolLine, false, kWander},
                      StrokeCase{"RectangleBackwards", "rectangle", kToolRectangle, false, {{28, 20}, {20, 15}, {3, 2}}},
                      StrokeCase{"Circle", "circle", kToolCircle, false, {{4, 4}, {9, 6}, {25, 19}}},
                      StrokeCase{"CircleWide", "circle", kToolCircle, false, {{30, 2}, {1, 21}}}),
    [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

// Drives a stroke directly on a blank 8 by 6 document, without a pane. at() and painted() read the
// current layer; at() does no bounds check, and painted() counts every pixel that isn't 0.
struct Doc : ::testing::Test {
  SpriteDocument d;
  SpriteStroke s;
  void SetUp() override { d.reset(8, 6); }
  uint32_t at(int x, int y) const { return (*d.layers[d.currentLayer].pixels)[size_t(y * d.width + x)]; }
  int painted() const {
    int n = 0;
    for (uint32_t p : *d.layers[d.currentLayer].pixels) n += p != 0;
    return n;
  }
};

TEST_F(Doc, PixelPerfectRestoresTheCorner) {
  d.pixelPerfect = true;
  s.begin(d, kToolPencil, 0, 2, 2);
  // (3, 2) is painted first and becomes a corner once the stroke turns down to (3, 3). It is then
  // put back to its earlier value 0, leaving (2, 2) and (3, 3).
  s.move(d, 3, 2);
  s.move(d, 3, 3);
  s.end(d);
  EXPECT_EQ(painted(), 2);
  EXPECT_EQ(at(3, 2), 0u);
  EXPECT_EQ(at(3, 3), d.colour);
}

TEST_F(Doc, CircleRadiusAndCentre) {
  int n = 0, minX = 99, maxX = -99;
  // The span of 5 halves to a radius of 2 in whole numbers, so the circle reaches from 0 to 4 and
  // not to the pointer's end at 5.
  forEachCirclePixel(0, 0, 5, 0, [&](int x, int y) {
    ++n;
    if (y == 0) {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  });
  EXPECT_EQ(minX, 0);  // centre 2, radius 2
  EXPECT_EQ(maxX, 4);
  std::vector<std::pair<int, int>> one;
  // A span of 1 halves to radius 0, which must give one pixel, visited once.
  forEachCirclePixel(0, 0, 1, 1, [&](int x, int y) { one.push_back({x, y}); });
  EXPECT_EQ(one, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// Bounds are left, top, right, bottom, with the last two exclusive. The pointer at x -5 is held to
// column 0, so the result is that column over rows 1 to 3.
TEST_F(Doc, MarqueeLeftOfThePictureSelectsTheFirstColumn) {
  s.begin(d, kToolSelect, 0, 0, 1);
  s.move(d, -5, 3);
  s.end(d);
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 1, 1, 4}));
}

TEST_F(Doc, SelectInsideLiftsAndCancelPutsThePixelsBack) {
  d.setPixel(2, 2, kInk);
  d.setSelection(makeRectSelection({1, 1, 4, 4}, d.width, d.height));
  s.begin(d, kToolSelect, 0, 2, 2);
  EXPECT_TRUE(s.moving);
  // From (2, 2) to (4, 3) is a shift of (2, 1), which takes the lifted pixels from their origin
  // (1, 1) to (3, 2).
  s.move(d, 4, 3);
  EXPECT_EQ(d.floating.x, 3);
  EXPECT_EQ(d.floating.y, 2);
  s.cancel(d);
  EXPECT_EQ(d.floating.x, 1);
  EXPECT_EQ(d.floating.y, 1);
  // Cancelling moves the lifted pixels back to their origin but leaves them floating; they return
  // to the layer when dropped.
  d.dropFloating();
  EXPECT_EQ(at(2, 2), kInk);
}

TEST_F(Doc, WandAddsAndSubtractsRegions) {
  for (int y = 0; y < 6; ++y) d.setPixel(4, y, kInk);  // a wall splits the picture in two
  s.begin(d, kToolMagicWand, kStrokeReplace, 0, 0);
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 0, 4, 6}));
  // The wand finishes on the press itself, so the next begin() can follow without an end().
  EXPECT_FALSE(s.active);
  s.begin(d, kToolMagicWand, kStrokeAdd, 6, 0);
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 0, 8, 6}));
  // The bounds now span both regions and the wall between them, so the wall has to be tested by
  // itself.
  EXPECT_FALSE(d.selection.selected(4, 0));
  s.begin(d, kToolMagicWand, kStrokeSubtract, 1, 1);
  EXPECT_EQ(d.selection.bounds, (PixelRect{5, 0, 8, 6}));
  // A press outside the picture in replace mode clears the selection.
  s.begin(d, kToolMagicWand, kStrokeReplace, 20, 20);
  EXPECT_TRUE(d.selection.empty());
}

TEST_F(Doc, CancelledShapeLeavesThePictureAsItWas) {
  d.setPixel(1, 1, kColourA);
  // Drops the setup pixel's own undo step, so the empty stack checked at the end speaks for the
  // stroke alone.
  d.history.clear();
  // Copies the pixels themselves, because the preview is painted into this same layer.
  const std::vector<uint32_t> before = *d.layers[0].pixels;
  s.begin(d, kToolRectangle, 0, 0, 0);
  s.move(d, 5, 4);
  s.move(d, 7, 5);
  EXPECT_NE(*d.layers[0].pixels, before);
  s.cancel(d);
  EXPECT_EQ(*d.layers[0].pixels, before);
  EXPECT_TRUE(d.history.undoStack.empty());
}

TEST_F(Doc, EyedropperSkipsTransparentPixels) {
  d.setPixel(1, 1, kColourA);
  d.colour = kColourB;
  // (0, 0) is transparent, so the press keeps the old colour; moving on to the painted pixel takes
  // its colour within the same stroke.
  s.begin(d, kToolEyedropper, 0, 0, 0);
  EXPECT_EQ(d.colour, kColourB);
  s.move(d, 1, 1);
  EXPECT_EQ(d.colour, kColourA);
  s.end(d);
}

// An unknown key also returns the pencil, so `found` is what tells 'c' from a real pencil key such
// as 'b'. Capital letters are accepted.
TEST(Tools, KeysAndNames) {
  bool found = false;
  EXPECT_EQ(toolForKey('b', &found), kToolPencil);
  EXPECT_TRUE(found);
  EXPECT_EQ(toolForKey('W', &found), kToolMagicWand);
  EXPECT_EQ(toolForKey('t', &found), kToolTileSelect);
  EXPECT_EQ(toolForKey('c', &found), kToolPencil);
  EXPECT_FALSE(found);
  EXPECT_EQ(toolForKey('z', &found), kToolPencil);
  EXPECT_FALSE(found);
  for (unsigned t = 0; t < kToolCount; ++t) {
    // Checks the round trip: each tool's own key must lead back to that tool, which also rules out
    // two tools sharing a key.
    EXPECT_EQ(toolForKey(toolKey(t), &found), t) << toolName(t);
    EXPECT_TRUE(found);
  }
  // An index that is no tool gives an empty name, not a null pointer, and key 0.
  EXPECT_STREQ(toolName(11), "");
  EXPECT_EQ(toolKey(11), 0);
}

}  // namespace
}  // namespace klu::sprite
