// What the sprite pane draws: the grid, frame dimming, onion skin and
// selection outline of the canvas; the status line on a narrow canvas; the
// Colours section's wells, hex text and swatches; the Animation strip's
// chips and code reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {
namespace {

using testing::PaneDriver;

using testing::layerCommands;
using testing::texts;
using testing::elementNamed;

// The three lists run in parallel: entry k of each describes the same vertical line.
struct Grid {
  std::vector<float> vertical;
  std::vector<float> widths;
  std::vector<uint32_t> colours;
};

// Collects the vertical lines of the grid's layer, told by equal x at both ends. Dividing by the
// zoom turns positions into picture pixels, and a line's radius carries its width.
Grid gridLines(const KLUFrame* f, float zoom) {
  Grid g;
  for (const DrawCommand& c : layerCommands(f, 3)) {
    if (c.kind != kDrawLine || c.x0 != c.x1) continue;
    g.vertical.push_back(c.x0 / zoom);
    g.widths.push_back(c.radius);
    g.colours.push_back(c.colour);
  }
  return g;
}

TEST(SpriteCanvas, GridLinesStopAtWholeCells) {
  PaneDriver pane;
  pane.load(20, 16);
  pane.view.document.gridSize = 8;
  // The fields are set directly here, so changed() has to tell the view to draw anew.
  pane.view.document.gridEnabled = true;
  pane.view.changed();
  const Grid g = gridLines(pane.frame(), pane.view.zoom);
  // The picture is 20 wide, so the lines stop at 16. The next would be at 24, and the edge at 20
  // ends no whole cell.
  EXPECT_EQ(g.vertical, (std::vector<float>{0, 8, 16}));
  EXPECT_EQ(g.colours[0], 0xFFFFFF66u);
}

TEST(SpriteCanvas, MajorLinesAndGridColours) {
  PaneDriver pane;
  pane.load(32, 8);
  pane.view.document.gridSize = 2;
  pane.view.document.gridEnabled = true;
  pane.view.document.gridSubdivisions = 4;
  pane.view.document.gridColor = "red";
  pane.view.changed();
  Grid g = gridLines(pane.frame(), pane.view.zoom);
  // 32 / 2 = 16 cells have 17 lines, counting both edges.
  ASSERT_EQ(g.vertical.size(), 17u);
  for (size_t k = 0; k < g.vertical.size(); ++k) {
    EXPECT_EQ(g.widths[k], k % 4 == 0 ? 2 : 1) << k;
    EXPECT_EQ(g.colours[k], k % 4 == 0 ? 0xFF3333CCu : 0xFF333366u) << k;
  }
  // Colour names are matched by case, so this one is not recognised and the grid falls back to
  // translucent white.
  pane.view.document.gridColor = "Red";
  pane.view.changed();
  g = gridLines(pane.frame(), pane.view.zoom);
  EXPECT_EQ(g.colours[1], 0xFFFFFF66u);
}

// A value of every command of the picture's layer that `pick` takes.
template <typename Pick>
std::vector<uint32_t> pictureLayerValues(const KLUFrame* f, Pick pick) {
  std::vector<uint32_t> out;
  // pick writes its value here and returns whether the command counts. The value is kept only when
  // it does.
  uint32_t value = 0;
  for (const DrawCommand& c : layerCommands(f, 2))
    if (pick(c, &value)) out.push_back(value);
  return out;
}

// The alpha of the rectangles that cover the picture outside the frame.
std::vector<uint32_t> dimming(const KLUFrame* f) {
  // The alpha is the low byte of the colour.
  return pictureLayerValues(f, [](const DrawCommand& c, uint32_t* alpha) {
    *alpha = c.colour & 0xFF;
    return c.kind == kDrawRect;
  });
}

TEST(SpriteCanvas, IsolateFrameCoversWhatDimmingShows) {
  PaneDriver pane;
  pane.load(32, 16);
  SpriteDocument& d = pane.view.document;
  d.setGridSize(16);
  d.addAnimation("walk");
  // Frame 0 shows cell 1, the right half of a sheet of two cells, which leaves one rectangle to
  // cover on the left.
  d.appendFrames({1, 0});
  d.selectFrame(0);
  pane.view.changed();
  EXPECT_EQ(dimming(pane.frame()), (std::vector<uint32_t>{160}));  // the cell is the right half: left of it only
  pane.view.isolateFrame = true;
  pane.view.changed();
  // Isolating keeps the same single rectangle but makes it opaque, so nothing of the other cell
  // shows through.
  EXPECT_EQ(dimming(pane.frame()), (std::vector<uint32_t>{255}));
}

// The cells the onion skin draws.
std::vector<uint32_t> onionPictures(const KLUFrame* f) {
  // A picture command carries its texture number in textOffset, and cells are numbered from a
  // base. For lower numbers the unsigned subtraction wraps, but the condition below drops those
  // commands.
  return pictureLayerValues(f, [](const DrawCommand& c, uint32_t* cell) {
    *cell = c.textOffset - kTextureCellBase;
    return c.kind == kDrawPicture && c.textOffset >= kTextureCellBase;
  });
}

TEST(SpriteCanvas, OnionSkinShowsTheNeighbouringFrames) {
  PaneDriver pane;
  pane.load(48, 16);
  SpriteDocument& d = pane.view.document;
  d.setGridSize(16);
  d.addAnimation("walk");
  d.appendFrames({0, 1, 2});
  d.onionSkin = true;
  d.selectFrame(0);
  pane.view.changed();
  // The first frame has no neighbour before it, and the skin does not wrap round to the last. The
  // last frame likewise shows only the one before it.
  EXPECT_EQ(onionPictures(pane.frame()), (std::vector<uint32_t>{1}));
  d.selectFrame(1);
  pane.view.changed();
  EXPECT_EQ(onionPictures(pane.frame()), (std::vector<uint32_t>{0, 2}));
  d.selectFrame(2);
  pane.view.changed();
  EXPECT_EQ(onionPictures(pane.frame()), (std::vector<uint32_t>{1}));
}

// Dashed pieces joined back into the lines they were cut from.
size_t outlineLines(const KLUFrame* f) {
  size_t lines = 0;
  // A start far off the canvas makes the first piece open a new line.
  float x = -1e9f, y = -1e9f;
  for (const DrawCommand& c : layerCommands(f, 4)) {
    if (c.kind != kDrawLine) continue;
    // A piece continues the line only if it starts exactly where the last one ended. The floats
    // are compared without tolerance, so joined pieces must share the same end value.
    if (c.x0 != x || c.y0 != y) ++lines;
    x = c.x1;
    y = c.y1;
  }
  return lines;
}

TEST(SpriteCanvas, SelectionOutlines) {
  PaneDriver pane;
  pane.load(16, 16);
  SpriteDocument& d = pane.view.document;
  d.setSelection(makeRectSelection({2, 2, 8, 6}, 16, 16));
  pane.view.changed();
  EXPECT_EQ(outlineLines(pane.frame()), 4u);
  // Two overlapping rectangles form an L with six sides. Both start at x 2, so their left edges
  // have to merge into one line from y 2 to y 8.
  SpriteSelection l = makeRectSelection({2, 2, 4, 8}, 16, 16);
  l.add(makeRectSelection({2, 6, 8, 8}, 16, 16));
  d.setSelection(l);
  pane.view.changed();
  EXPECT_EQ(outlineLines(pane.frame()), 6u);
}

TEST(SpriteStatus, NarrowCanvasDropsTheSelectionTextFirst) {
  PaneDriver wide(900, 600);
  wide.load(16, 16);
  wide.view.document.setSelection(makeRectSelection({1, 2, 4, 6}, 16, 16));
  wide.view.changed();
  KLUEvent hover = wide.at(kEventHover, 3, 5);
  wide.view.handleEvent(&hover);
  std::vector<std::string> status = texts(wide.frame(), 24);
  ASSERT_EQ(status.size(), 1u);
  // The selection is given by its edges 1, 2, 4, 6 and shown as a corner and a size: 4 - 1 = 3
  // wide and 6 - 2 = 4 high.
  EXPECT_EQ(status[0], "x 3 · y 5    1, 2 · 3 × 4");

  // The same selection and pointer position in a pane 340 wide, so the width alone accounts for
  // the shorter text.
  PaneDriver narrow(340, 600);
  narrow.load(16, 16);
  narrow.view.document.setSelection(makeRectSelection({1, 2, 4, 6}, 16, 16));
  narrow.view.changed();
  hover = narrow.at(kEventHover, 3, 5);
  narrow.view.handleEvent(&hover);
  status = texts(narrow.frame(), 24);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0], "x 3 · y 5");
}

TEST(SpriteColours, TranslucentWellAndItsHexText) {
  PaneDriver pane;
  // The alpha of 80 is below FF, so the hex text gets its last two digits and the well shows a
  // checkerboard behind the colour.
  pane.view.document.colour = 0x11223380u;
  pane.view.changed();
  const KLUFrame* f = pane.frame();
  const Element* hex = elementNamed(pane.view, "sprite.hex");
  ASSERT_NE(hex, nullptr);
  EXPECT_STREQ(pane.view.elements.text(hex->label), "#11223380");
  const Rect well = elementNamed(pane.view, "sprite.color")->rect;
  int checker = 0;
  for (const DrawCommand& c : layerCommands(f, 22)) {
    // Counts squares that lie wholly inside the well and are a quarter of its width, which tells
    // the checkerboard from the well's other rectangles.
    checker += c.kind == kDrawRect && c.x0 >= well.left && c.x1 <= well.right && c.y0 >= well.top &&
               c.y1 <= well.bottom && c.x1 - c.x0 == well.width() / 4;
  }
  EXPECT_GT(checker, 0);
  pane.view.document.colour = 0;
  pane.view.changed();
  pane.frame();
  EXPECT_STREQ(pane.view.elements.text(elementNamed(pane.view, "sprite.hex")->label), "Clear");
}

TEST(SpriteColours, RecentsFillTheFirstRowAndThePaletteTheNext) {
  PaneDriver pane;
  // Seven different colours, two more than fit beside the Transparent swatch.
  pane.view.document.recentColours = {1 | 0xFF00, 2 | 0xFF00, 3 | 0xFF00, 4 | 0xFF00, 5 | 0xFF00, 6 | 0xFF00, 7 | 0xFF00};
  pane.view.changed();
  pane.frame();
  const Element* clear = elementNamed(pane.view, "sprite.swatch.clear");
  const Element* first = elementNamed(pane.view, "sprite.swatch.0");
  ASSERT_NE(clear, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rect.left, clear->rect.left);
  EXPECT_GT(first->rect.top, clear->rect.top);
  int recents = 0;
  // Command 19 marks a recent colour's swatch, so those that did not fit are missing from the
  // count.
  for (const Element& e : pane.view.elements) recents += e.command == 19;
  // 176 wide: (152 + 6) / 26 = 6 columns, so five recent colours beside Transparent.
  EXPECT_EQ(recents, 5);
  EXPECT_EQ(elementNamed(pane.view, "sprite.recent.4")->rect.top, clear->rect.top);
}

TEST(SpriteColours, BackgroundWellSwapsInsteadOfEditing) {
  PaneDriver pane;
  pane.view.document.colour = 0xFF0000FFu;
  pane.view.document.backgroundColour = 0x00FF00FFu;
  // Acting on the background well swaps the two colours and asks for no text. The same action on
  // the front well opens the hex input.
  pane.view.onAction(*elementNamed(pane.view, "sprite.backgroundColor"), 1);
  EXPECT_EQ(pane.view.document.colour, 0x00FF00FFu);
  EXPECT_EQ(pane.frame()->textInputRequest, 0u);
  pane.view.onAction(*elementNamed(pane.view, "sprite.color"), 1);
  const KLUFrame* f = pane.frame();
  EXPECT_NE(f->textInputRequest, 0u);
  // The input starts with the colour the swap brought to the front. It is opaque, so the alpha
  // digits are left out.
  EXPECT_STREQ(f->textInputText, "#00FF00");
  EXPECT_STREQ(f->textInputLabel, "Colour as Hex");
}

TEST(SpriteAnimationStrip, TheCurrentChipIsAlwaysShown) {
  PaneDriver pane(620, 600);
  pane.load(64, 16);
  SpriteDocument& d = pane.view.document;
  // Twelve long names need far more than the 620 of this pane, so some chips have to go.
  for (int i = 0; i < 12; ++i) d.addAnimation("animation number " + std::to_string(i));
  d.selectAnimation(11);
  pane.view.changed();
  pane.frame();
  EXPECT_NE(elementNamed(pane.view, "sprite.clip.11"), nullptr);
  // The selected chip comes last in the list, yet it is shown while its neighbour is dropped. The
  // strip's title gives up its room as well.
  EXPECT_EQ(elementNamed(pane.view, "sprite.clip.10"), nullptr);
  EXPECT_FALSE(pane.view.animationTitleShown);
}

TEST(SpriteAnimationStrip, CodeReferenceNamesTheAnimation) {
  PaneDriver pane(900, 600);
  pane.load(32, 16);
  pane.view.document.addAnimation("walk");
  pane.view.changed();
  // The animation has a name but no frames, so the strip shows the code that names it together
  // with a hint on adding the first frame.
  std::vector<std::string> strip = texts(pane.frame(), 23);
  EXPECT_NE(std::find(strip.begin(), strip.end(), "animation=\"walk\""), strip.end());
  EXPECT_NE(std::find(strip.begin(), strip.end(), "No frames yet: + adds the next tile of the grid."), strip.end());
}

}  // namespace
}  // namespace klu::sprite
