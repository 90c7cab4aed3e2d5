/*
 * Drives a canvas view without a window: a small editor class supplies the layout and drawing, and
 * a fixture attaches it, gives it a size and runs one frame before each test. The tests then feed
 * events or call the zoom, pan and drawing methods directly, and read the result from the view's
 * public state, from command lists or from the returned frame. The two pixel settings live outside
 * the view, so the fixture puts them back around each test. Most expected numbers follow from a
 * 16-pixel sprite in a 400 by 300 area.
 */
#include "ui/canvas/canvas_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/ui/test_support/draw_list_text.h"
#include "tests/ui/test_support/test_view.h"
#include "project/app_settings/app_settings.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

class Editor : public CanvasView {
 public:
  void layout() override {
    float right, left;
    layoutPaneHeader("Sprite", &right, &left);
    // The 32 points above belong to the pane header. What is left is 400 by 300 with its centre at
    // (200, 182), which is also zoomEvent's default pointer position.
    canvasArea = {0, 32, 400, 332};
  }
  void draw(double) override {
    drawCanvas(0);
    drawCellCursor(1, 1);
  }
};

struct CanvasFixture : ::testing::Test {
  Editor view;
  // The order matters: canvasArea gets its value in layout, so a frame has to run before
  // updateOrigin can place the image in it.
  void SetUp() override {
    settings::set(settings::kPixelSnapZoom, 0);
    settings::set(settings::kPixelGrid, 1);
    view.attach(7, nullptr);
    view.setSystemDark(0);
    view.setSize(400, 332);
    view.frame(0);
    view.updateOrigin();
  }
  void TearDown() override {
    settings::set(settings::kPixelSnapZoom, 0);
    settings::set(settings::kPixelGrid, 1);
  }
  KLUEvent zoomEvent(float d, float x = 200, float y = 182) {
    KLUEvent e{};
    e.type = kEventZoom;
    // dx carries the change as a fraction: 0.1 asks for a factor of 1.1, hence the log(1.1) in the
    // snap test.
    e.dx = d;
    e.x = x;
    e.y = y;
    return e;
  }
};

TEST_F(CanvasFixture, ASixteenPixelSpriteFitsAtTwelve) {
  EXPECT_EQ(view.fitValue(), 12);  // 0.85 x min(25, 18.75) = 15.9375
  EXPECT_EQ(view.zoom, 12);
  // Half of the sprite is 8 pixels, 96 points at zoom 12, so centring gives the origin (104, 86).
  // Later tests start from it.
  EXPECT_EQ(view.originX, std::floor(200 - 12 * 8));
  EXPECT_EQ(view.originY, std::floor(182 - 12 * 8));
  // The fit now measures this 4 by 4 box instead of the whole sprite: min(400 / 4, 300 / 4) = 75.
  view.contentLeft = 4;
  view.contentRight = 8;
  view.contentTop = 4;
  view.contentBottom = 8;
  EXPECT_EQ(view.fitValue(), 48);  // 0.85 x 75 = 63.75: the largest level not above it
}

TEST_F(CanvasFixture, SnapZoomTurnsNotchesIntoWholeSteps) {
  settings::set(settings::kPixelSnapZoom, 1);
  KLUEvent notch = zoomEvent(0.1f);
  EXPECT_TRUE(view.onCanvasInput(&notch));
  EXPECT_EQ(view.zoom, 12);  // kept for the next event
  EXPECT_NEAR(view.zoomRemainder, std::log(1.1f), 1e-6);
  // Two notches add up to a factor of 1.21, or 14.52 from zoom 12. That is nearer to 16 than to
  // 12, so the step is taken before its full distance is covered.
  view.onCanvasInput(&notch);
  EXPECT_EQ(view.zoom, 16);
}

TEST_F(CanvasFixture, SmoothZoomStopsAtTheEnds) {
  // A step count far beyond the list of levels stops at its end, 64 one way and 0.125 the other.
  // Smooth events at either end then change nothing.
  view.zoomStep(100, 200, 182);
  EXPECT_EQ(view.zoom, 64);
  KLUEvent in = zoomEvent(0.5f);
  view.onCanvasInput(&in);
  EXPECT_EQ(view.zoom, 64);
  view.zoomStep(-100, 200, 182);
  EXPECT_EQ(view.zoom, 0.125f);
  KLUEvent out = zoomEvent(-0.95f);
  view.onCanvasInput(&out);
  EXPECT_EQ(view.zoom, 0.125f);
  EXPECT_EQ(view.zoomRemainder, 0);
}

TEST_F(CanvasFixture, AZoomStepKeepsTheCellUnderThePointer) {
  int c0, r0, c1, r1;
  ASSERT_TRUE(view.cellAt(150, 130, &c0, &r0));
  // Two levels up from 12 are 16 and 20. The pointer is off centre on purpose: it lies over cell
  // (3, 3), and zooming about the centre instead could move another cell under it.
  view.zoomStep(2, 150, 130);
  EXPECT_EQ(view.zoom, 20);
  ASSERT_TRUE(view.cellAt(150, 130, &c1, &r1));
  EXPECT_EQ(c1, c0);
  EXPECT_EQ(r1, r0);
  EXPECT_EQ(std::string(CanvasView::zoomLabel(8)), "800 %");
  EXPECT_EQ(std::string(CanvasView::zoomLabel(0.125f)), "13 %");
}

TEST_F(CanvasFixture, APanFlickCoastsAndCanLeaveTheArea) {
  KLUEvent down = pointerEvent(kEventPointerDown, 200, 200, 0, 1.0);
  view.beginPan(&down);
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 40 points, 10 ms apart, give the release a speed of about 4000 points a second
    // to coast with.
    KLUEvent move = pointerEvent(kEventPointerDrag, 200 + i * 40.0f, 200, 0, 1.0 + i * 0.01);
    view.panMove(&move);
  }
  KLUEvent up = pointerEvent(kEventPointerUp, 600, 200, 0, 1.1);
  view.panMove(&up);
  EXPECT_EQ(view.panDragging, 0);
  EXPECT_EQ(view.panX, 400);
  EXPECT_TRUE(view.isScrolling());
  float released = view.panX;
  double t = 1.1;
  // Half a second of coasting in steps of a sixtieth, continuing from the time of the release.
  for (int i = 0; i < 30; ++i) view.stepScroll(t += 1.0 / 60);
  EXPECT_GT(view.panX, released + 100);  // still moving, slowing with the friction
  // panX alone does not move the image; the origin is derived from it here. Unpanned it is 104, so
  // more than 500 points of pan put it past the right edge at 400.
  view.updateOrigin();
  EXPECT_GT(view.originX, view.canvasArea.right);  // the image left the area entirely
}

TEST_F(CanvasFixture, ThePixelGridShowsFromItsZoomOn) {
  settings::set(settings::kPixelGrid, 2);  // "800"
  CommandBuffer list;
  list.init(nullptr);
  view.drawPixelGrid(&list, 6, 2, 2);
  EXPECT_EQ(list.count(), 0u);
  view.drawPixelGrid(&list, 8, 2, 2);
  // Two by two cells need three vertical and three horizontal lines, the outer edges included. At
  // zoom 8 the first runs 16 points down.
  EXPECT_EQ(list.count(), 6u);
  EXPECT_EQ(drawListText(list).substr(0, 29), "line 0 0 0 16 w0.5 #656F5C4D\n");
  settings::set(settings::kPixelGrid, 0);
  list.clear();
  view.drawPixelGrid(&list, 64, 2, 2);
  EXPECT_EQ(list.count(), 0u);
}

TEST_F(CanvasFixture, TheCellCursorNeedsAMouseAndAZoomOfTwo) {
  KLUEvent hover = pointerEvent(kEventHover, 150, 130);
  view.handleEvent(&hover);
  view.trackHover(150, 130);
  ASSERT_TRUE(view.hovering);
  const KLUFrame* f = view.frame(1);
  ASSERT_EQ(f->layerCount, 2u);
  EXPECT_EQ(f->layers[1].id, 5);
  EXPECT_EQ(f->layers[1].commandCount, 2u);
  // Below the zoom limit the cursor's layer stays in the frame with no commands, while a touch
  // pointer further down removes the layer itself.
  view.zoom = 1;
  f = view.frame(2);
  EXPECT_EQ(f->layers[1].commandCount, 0u);
  view.zoom = 12;
  KLUEvent touch = pointerEvent(kEventHover, 150, 130, kPointerTouch);
  view.handleEvent(&touch);
  EXPECT_EQ(view.frame(3)->layerCount, 1u);
}

TEST_F(CanvasFixture, TheBackdropIsOnePixelASquareAndTheCanvasLayerIsRetained) {
  view.updateBackdrop();
  EXPECT_EQ(view.squareSize, 6);  // 12 x 0.5
  // At zoom 12 the sprite is 192 points wide, which makes 32 squares of 6 points, each held as a
  // single backdrop pixel.
  EXPECT_EQ(view.backdropColumns, 32);
  uint32_t light, dark;
  canvasBackdropColours(view.theme, &light, &dark);
  EXPECT_EQ(light, 0xFAFBF6FFu);
  EXPECT_EQ(view.backdropPixels[0], light);
  EXPECT_EQ(view.backdropPixels[1], dark);
  int generation = view.backdropGeneration;
  // With zoom and theme unchanged a second update must keep the generation, and the frame below
  // must not redraw the retained layer.
  view.updateBackdrop();
  EXPECT_EQ(view.backdropGeneration, generation);
  uint32_t redraws = view.layerRedraws;
  view.frame(4);
  EXPECT_EQ(view.layerRedraws, redraws);
}

TEST_F(CanvasFixture, PaneHeaderChipMoreAndMenu) {
  const Element* chip = view.findElement(1, 0);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->rect.left, 6);
  // The 42 is the title: six letters at 7 points each.
  EXPECT_EQ(chip->rect.right, 6 + 8 + 15 + 6 + 42 + 6 + 9 + 6);
  EXPECT_EQ(chip->rect.top, 2);  // floor((32 - 28) / 2)
  const Element* more = view.findElement(2, 0);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->rect.right, 396);
  openPaneMenu(view, *more);
  const KLUFrame* f = view.frame(5);
  ASSERT_EQ(f->menuRowCount, 5u);
  EXPECT_EQ(f->menuRows[4].value, 9003);
  EXPECT_STREQ(f->menuRows[4].label, "Close Pane");
  CommandBuffer list;
  list.init(nullptr);
  view.badge.set("font");
  view.drawPaneHeader(&list, "Sprite", 3, "16 \xc3\x97 16 \xc2\xb7 1200 %");
  expectGolden("canvas_pane_header.txt", drawListText(list));
  EXPECT_EQ(view.setImage(0, 0, 0, 4, nullptr), nullptr);
}

TEST_F(CanvasFixture, StatusTextWrapsAndEndsInAnEllipsis) {
  CommandBuffer list;
  list.init(nullptr);
  // Role 5 without a hook: lines of 10 + 3 points.
  EXPECT_EQ(view.drawStatus(&list, 0, 0, 70, 5, "one two three four five", 0xFF, 20), 13);
  EXPECT_EQ(drawListText(list), "text 0 8 style3 size11 #000000FF \"one two\xe2\x80\xa6\"\n");
  list.clear();
  // A last argument of 0 sets no height limit, so the text takes three lines of 13. The limit of
  // 20 above had room for one.
  EXPECT_EQ(view.drawStatus(&list, 0, 0, 70, 5, "one two three four five", 0xFF, 0), 39);
}

}  // namespace
}  // namespace klu::test
