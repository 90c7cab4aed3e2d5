/*
 * Sets up sprite panes for picture tests and turns a view's next frame into pixels. A new pane is
 * attached, sized and run for one frame; pictures then reach it as PNG bytes through the C
 * interface, the way a shell would hand them over. Dressing a pane loads a small sheet and then
 * edits the document directly, so it ends by telling the view of the change. Drawing moves the
 * pane's clock on by one 60th of a second each time, so two draws in a row are two different
 * moments.
 */
#include "tests/shells/cpu_render/sprite_pane_render.h"

#include <gtest/gtest.h>

#include "project/app_settings/app_settings.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/window/view_images.h"
#include "support/picture/png_image.h"
#include "tests/ui/test_support/canvas_event.h"
#include "ui/c_interface/editors/klu_sprite.h"

namespace klshell::test {

namespace {

constexpr uint32_t kRed = 0xE04040FFu, kGreen = 0x40C060FFu;

// Each figure stays inside its own 16-pixel cell: columns 4 to 11 in the first, 19 to 28 in the
// second. In the first, pixels whose x + y is a multiple of 5 are green, such as (4, 6).
std::vector<uint32_t> sheet() {
  std::vector<uint32_t> p(32 * 16, 0);
  for (int y = 3; y < 13; ++y)
    for (int x = 4; x < 12; ++x) p[size_t(y * 32 + x)] = (x + y) % 5 ? kRed : kGreen;
  for (int y = 5; y < 15; ++y)
    for (int x = 19; x < 29; ++x) p[size_t(y * 32 + x)] = kGreen;
  return p;
}

}  // namespace

SpritePane::SpritePane(float w, float h, bool dark, bool touch) {
  // This setting belongs to the app, not the view, so it is fixed here to keep the goldens from
  // depending on what was set before.
  klu::settings::set(klu::settings::kPixelGrid, 0);
  view.attach(7, nullptr);
  view.setSystemDark(dark);
  view.setTouch(touch);
  view.setSize(w, h);
  view.frame(clock);
}

void SpritePane::load(int w, int h, const std::vector<uint32_t>& pixels) {
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), w, h);
  // A failed ASSERT returns from load only; the test that called it carries on.
  ASSERT_EQ(klu_view_image_load(&handle, png.data(), unsigned(png.size()), nullptr, 0), 1);
}

KLUEvent SpritePane::at(int32_t type, int x, int y) const { return klu::test::canvasEvent(view, type, x, y); }

std::vector<uint32_t> renderViewFrame(klu::View& view, KLUView* handle, double* clock, int w, int h) {
  *clock += 1.0 / 60;
  const KLUFrame* f = view.frame(*clock);
  ViewImages images(handle);
  CpuRenderer r;
  EXPECT_TRUE(r.beginTarget(w, h, f->background));
  r.drawList(f, 0, 0, 1, 0, &ViewImages::lookup, &images);
  return r.pixels();
}

std::vector<uint32_t> SpritePane::render(int w, int h) { return renderViewFrame(view, &handle, &clock, w, h); }

void dressSpritePane(SpritePane& pane) {
  pane.load(32, 16, sheet());
  klu::sprite::SpriteDocument& d = pane.view.document;
  d.setGridSize(16);
  d.addAnimation("walk");
  d.appendFrames({0, 1});
  d.selectAnimation(-1);
  d.gridEnabled = true;
  d.recentColours = {kRed, kGreen};
  d.setSelection(klu::sprite::makeRectSelection({2, 2, 14, 10}, 32, 16));
  pane.view.changed();
}

}  // namespace klshell::test
