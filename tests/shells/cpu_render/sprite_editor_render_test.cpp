// The sprite editor pane drawn by the CPU renderer with the pane's own
// pictures, in each look and with each panel in the touch tray, kept as PNG
// goldens; and a line drawn with the pointer read back through the C
// interface as the shell saves it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/window/view_images.h"
#include "support/picture/png_image.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/sprite/sprite_view.h"

namespace klshell {
namespace {

using test::SpritePane;
using test::dressSpritePane;

TEST(SpriteEditorRender, EveryLook) {
  struct Look {
    const char* name;
    bool dark, touch;
  };
  for (const Look& look : {Look{"sprite_editor_light.png", false, false}, Look{"sprite_editor_dark.png", true, false},
                           Look{"sprite_editor_touch_light.png", false, true},
                           Look{"sprite_editor_touch_dark.png", true, true}}) {
    SCOPED_TRACE(look.name);
    SpritePane pane(760, 560, look.dark, look.touch);
    dressSpritePane(pane);
    test::expectPictureGolden(look.name, pane.render(760, 560), 760, 560);
  }
}

TEST(SpriteEditorRender, EachPanelInTheTouchTray) {
  for (int panel = 0; panel < 4; ++panel) {
    const std::string name = "sprite_editor_tray_" + std::to_string(panel) + ".png";
    SCOPED_TRACE(name);
    SpritePane pane(420, 720, false, true);
    dressSpritePane(pane);
    klu::Insets tray{1, 420, 420, panel, 0};
    pane.view.setInsets(&tray);
    test::expectPictureGolden(name, pane.render(420, 720), 420, 720);
  }
}

TEST(SpriteEditorRender, ALineDrawnWithThePointerIsSavedThroughTheCInterface) {
  SpritePane pane(760, 560, false, false);
  pane.load(32, 16, std::vector<uint32_t>(32 * 16, 0));
  pane.render(760, 560);
  const int generation = klu_view_generation(&pane.handle);
  pane.view.selectTool(klu::sprite::kToolLine);
  KLUEvent e = pane.at(klu::kEventPointerDown, 1, 2);
  pane.view.handleEvent(&e);
  e = pane.at(klu::kEventPointerDrag, 20, 9);
  pane.view.handleEvent(&e);
  EXPECT_EQ(klu_view_editing(&pane.handle), 1);  // not yet the time to save
  e = pane.at(klu::kEventPointerUp, 20, 9);
  pane.view.handleEvent(&e);
  EXPECT_EQ(klu_view_editing(&pane.handle), 0);
  EXPECT_NE(klu_view_generation(&pane.handle), generation);
  pane.render(760, 560);

  const unsigned size = klu_view_image_png(&pane.handle, nullptr, 0);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> png(size);
  ASSERT_EQ(klu_view_image_png(&pane.handle, reinterpret_cast<char*>(png.data()), size), size);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(klu::decodePng(png.data(), int(png.size()), pixels, &w, &h));
  ASSERT_EQ(w, 32);
  int painted = 0;
  for (uint32_t p : *pixels) painted += p != 0;
  EXPECT_EQ(painted, 20);  // Bresenham from (1, 2) to (20, 9): one pixel a column
  EXPECT_NE((*pixels)[2 * 32 + 1], 0u);
  EXPECT_NE((*pixels)[9 * 32 + 20], 0u);
}

}  // namespace
}  // namespace klshell
