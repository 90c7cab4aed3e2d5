/*
 * Checks the pixels CpuRenderer produces for each kind of command, then whole menus against PNG
 * goldens. The small tests record into a one-layer frame, draw it onto a plain ground and read
 * single pixels on both sides of an expected edge. Colours are written as RGBA with alpha in the
 * lowest byte. The golden test goes through a real view instead, which lays out and draws a popup
 * menu before the renderer scales it.
 */
#include "shells/cpu_render/cpu_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/shells/test_support/one_layer_frame.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/shells/cpu_render/view_frame_pixels.h"
#include "tests/ui/test_support/test_view.h"
#include "ui/commands/command_table.h"
#include "ui/menus/popup_menu.h"

namespace klshell {
namespace {

using klu::CommandBuffer;

using test::OneLayer;
using test::pixelAt;

TEST(CpuRenderer, RectanglesCoverTheirPixelsWithSoftEdgesAndOutlinesOnlyTheirBand) {
  OneLayer l(20, 20);
  // The bottom edge at 8.5 covers half of row 8, so red over white leaves green and blue at about
  // 128, which is 0x80.
  l.list.rect(2, 2, 12, 8.5f, 0, 0xFF0000FF);
  l.list.rectMarked(14, 2, 19, 19, 0, 0x0000FFFF);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(20, 20, 0xFFFFFFFF));
  r.drawList(l.done(), 0, 0, 1);
  EXPECT_EQ(pixelAt(r, 5, 5), 0xFF0000FFu);
  EXPECT_EQ(pixelAt(r, 1, 5), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(r, 5, 8), 0xFF8080FFu);  // half covered at y 8.5
  EXPECT_EQ(pixelAt(r, 14, 10), 0x0000FFFFu);  // the band inside the edge
  EXPECT_EQ(pixelAt(r, 16, 10), 0xFFFFFFFFu);  // inside the outline nothing
}

TEST(CpuRenderer, LinesAndLayerClipsAndTheFaintestPixels) {
  OneLayer l(20, 20);
  // Centred on 10.5, a line one pixel wide fills row 10 exactly and leaves row 9 untouched.
  l.list.line(0, 10.5f, 20, 10.5f, 0, 0x000000FF);  // width 0 still covers a pixel
  // Alpha 1 of 255 takes white from 255 to 254 (0xFE) in the full rows. In row 3 half of that is
  // left, too little to count, and the ground stays white.
  l.list.rect(0, 0, 20, 3.5f, 0, 0x00000001);        // at the half-covered edge alpha falls under 1/255
  l.list.rect(0, 14, 20, 20, 0, 0x00FF00FF);
  CpuRenderer r;
  r.beginTarget(20, 20, 0xFFFFFFFF);
  r.drawList(l.done(0, 0, 10, 20), 0, 0, 1);  // the layer is cut at x 10
  EXPECT_EQ(pixelAt(r, 5, 10), 0x000000FFu);
  EXPECT_EQ(pixelAt(r, 5, 9), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(r, 15, 10), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(r, 5, 16), 0x00FF00FFu);
  EXPECT_EQ(pixelAt(r, 15, 16), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(r, 5, 2), 0xFEFEFEFFu);
  EXPECT_EQ(pixelAt(r, 5, 3), 0xFFFFFFFFu);
}

TEST(CpuRenderer, TextRunsAreTheirMeasureBoxesAlignedAndCut) {
  OneLayer l(100, 40);
  // Each character measures 7 at this size, so four take 28, and centring on 50 gives 50 - 14 = 36
  // to 64.
  l.list.text(50, 20, 0, 13, klu::kDrawCentreX, "abcd", 0x000000FF);  // 28 points: 36..64
  klu::DrawCommand* cut = l.list.text(0, 35, 0, 13, klu::kDrawCutAtClip, "abcdefghij", 0x000000FF);
  // Ten characters would reach x 70; the cut is set on the returned command and ends the run at
  // 40.
  cut->x1 = 40;
  CpuRenderer r;
  r.beginTarget(100, 40, 0xFFFFFFFF);
  r.drawList(l.done(), 0, 0, 1);
  EXPECT_EQ(pixelAt(r, 36, 15), 0x000000FFu);
  EXPECT_EQ(pixelAt(r, 35, 15), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(r, 63, 21), 0x000000FFu);
  EXPECT_EQ(pixelAt(r, 64, 15), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(r, 50, 22), 0xFFFFFFFFu);  // descent 2 below the baseline
  EXPECT_EQ(pixelAt(r, 10, 30), 0x000000FFu);
  // Black text fading out over white: the top byte is red, and above 0x80 more than half of the
  // ground shows through.
  uint32_t fading = pixelAt(r, 37, 30);
  EXPECT_GT(fading >> 24, 0x80u);  // nearly faded out
  EXPECT_EQ(pixelAt(r, 41, 30), 0xFFFFFFFFu);
}

const CpuImage* checker(void*, uint32_t id) {
  // Rows from the top: red and green, then blue and a white texel with alpha 0. Drawn over 10 by
  // 10, each texel covers 5 by 5 pixels. The data is static because the renderer gets only a
  // pointer to it.
  static const uint32_t pixels[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF00};
  static const CpuImage image{1, pixels, 2, 2};
  return id == 7 ? &image : nullptr;
}

TEST(CpuRenderer, PicturesAreSampledNearestAndUnknownOnesDrawNothing) {
  OneLayer l(20, 20);
  l.list.image(0, 0, 10, 10, 7);
  l.list.image(10, 10, 20, 20, 8);
  CpuRenderer r;
  r.beginTarget(20, 20, 0x000000FF);
  r.drawList(l.done(), 0, 0, 1, 0, checker, nullptr);
  EXPECT_EQ(pixelAt(r, 2, 2), 0xFF0000FFu);
  EXPECT_EQ(pixelAt(r, 7, 2), 0x00FF00FFu);
  EXPECT_EQ(pixelAt(r, 2, 7), 0x0000FFFFu);
  EXPECT_EQ(pixelAt(r, 7, 7), 0x000000FFu);  // a transparent texel leaves the ground
  EXPECT_EQ(pixelAt(r, 15, 15), 0x000000FFu);
}

TEST(CpuRenderer, ParityRuleAllowsSmallDifferences) {
  std::vector<uint32_t> a(1000, 0x808080FF), b = a;
  // Five of 1000 pixels are far off, which still passes; the change of 0x10, or 16, at index 500
  // is not counted as differing.
  for (int i = 0; i < 5; ++i) b[i] = 0x000000FF;
  b[500] = 0x909090FF;  // within 24
  int differing = 0;
  EXPECT_TRUE(picturesMatch(a, b, &differing));
  EXPECT_EQ(differing, 5);
  // A sixth differing pixel goes past what is allowed.
  b[6] = 0;
  EXPECT_FALSE(picturesMatch(a, b, &differing));
  // Pictures of different sizes never match, however few pixels they have.
  EXPECT_FALSE(picturesMatch(a, std::vector<uint32_t>(3), &differing));
}

// A card with a menu over it. The card is in layer 1, recorded again only when layer() reports a
// change, while the menu goes into layer 2 as a per-frame layer.
class MenuView : public klu::View {
 public:
  klu::PopupMenu menu;
  void layout() override { klu::layoutMenus(*this, menu); }
  void draw(double) override {
    bool changed;
    klu::CommandBuffer* ground = layer(1, 0, 0, nullptr, &changed);
    if (changed) {
      ground->rect(20, 20, width - 20, 60, 10, theme[klu::kRaised]);
      ground->text(36, 45, 1, 13, 0, "Kelto", theme[klu::kText]);
    }
    klu::drawMenus(*this, menu, frameLayer(2, 0, nullptr));
  }
};

std::vector<uint32_t> renderMenu(bool dark, float scale, int* w, int* h) {
  MenuView v;
  v.attach(192, nullptr);
  v.setSystemDark(dark);
  v.setSize(360, 240);
  klu::openPopupMenu(v.menu, 40, 40, 0, 0);
  using klu::addPopupRow;
  addPopupRow(v.menu, klu::kPopupRowPlain, 0, true, false, klu::commandIndex("edit.undo"), 1, 0, "Undo", "");
  addPopupRow(v.menu, klu::kPopupRowPlain, 0, false, false, klu::commandIndex("edit.redo"), 1, 0, "Redo", "");
  addPopupRow(v.menu, klu::kPopupRowSeparator, 0, true, false, -1, 0, 0, "", "");
  addPopupRow(v.menu, klu::kPopupRowPlain, 0, true, true, -1, 1, 0, "Snap", "");
  addPopupRow(v.menu, klu::kPopupRowSubmenu, 0, true, false, -1, 0, 0, "Export", "");
  addPopupRow(v.menu, klu::kPopupRowPlain, 1, true, false, -1, 1, 0, "Web", "");
  v.menu.keyboardRow = 3;
  // Rows were added and the keyboard row set directly on the menu, so the layout is asked for
  // before the frame.
  v.relayout = 1;
  // The frame belongs to the view, so it is drawn while v is still alive; only the pixels leave
  // the function.
  const KLUFrame* f = v.frame(0);
  *w = static_cast<int>(std::lround(360 * scale));
  *h = static_cast<int>(std::lround(240 * scale));
  CpuRenderer r;
  r.beginTarget(*w, *h, f->background);
  r.drawList(f, 0, 0, scale);
  return r.pixels();
}

TEST(CpuRendererGolden, PopupMenuInLightAndDarkAtThreeScales) {
  struct Case {
    const char* name;
    bool dark;
    float scale;
  };
  const Case cases[] = {{"popup_menu_light_1x.png", false, 1},
                        {"popup_menu_dark_1x.png", true, 1},
                        {"popup_menu_light_1.5x.png", false, 1.5f},
                        {"popup_menu_dark_2x.png", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w, h;
    std::vector<uint32_t> pixels = renderMenu(c.dark, c.scale, &w, &h);
    test::expectPictureGolden(c.name, pixels, w, h);
  }
}

}  // namespace
}  // namespace klshell
