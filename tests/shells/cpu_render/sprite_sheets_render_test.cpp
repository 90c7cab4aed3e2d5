// The sprite pane's Resize Image and Export Sprite sheets drawn by the CPU
// renderer over the pane, kept as PNG goldens: each export kind, a narrow
// pane, the touch look, the dark look and the resize sheet in both modes.
#include <gtest/gtest.h>

#include <string>

#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"

namespace klshell {
namespace {

using test::dressSpritePane;
using test::SpritePane;

TEST(SpriteSheetsRender, ExportSheetOfEachKind) {
  struct Look {
    const char* name;
    uint8_t kind;
    bool dark, touch;
    float width, height;
  };
  for (const Look& look : {Look{"sprite_export_frame.png", 0, false, false, 760, 560},
                           Look{"sprite_export_sheet.png", 1, false, false, 760, 560},
                           Look{"sprite_export_strip_dark.png", 2, true, false, 760, 560},
                           Look{"sprite_export_gif.png", 3, false, false, 760, 560},
                           Look{"sprite_export_narrow_touch.png", 0, false, true, 420, 720}}) {
    SCOPED_TRACE(look.name);
    SpritePane pane(look.width, look.height, look.dark, look.touch);
    dressSpritePane(pane);
    pane.view.badge.set("hero");
    pane.view.openExportSheet(look.kind, 0);
    pane.render(int(look.width), int(look.height));
    test::expectPictureGolden(look.name, pane.render(int(look.width), int(look.height)), int(look.width),
                              int(look.height));
  }
}

TEST(SpriteSheetsRender, ExportSheetWithoutAnimations) {
  SpritePane pane(760, 560, false, false);
  pane.load(24, 24, std::vector<uint32_t>(24 * 24, 0x3060C0FFu));
  pane.view.openExportSheet(255, -1);
  pane.render(760, 560);
  test::expectPictureGolden("sprite_export_no_animations.png", pane.render(760, 560), 760, 560);
}

TEST(SpriteSheetsRender, ResizeSheetInBothModes) {
  struct Look {
    const char* name;
    uint8_t mode;
    bool dark, touch;
  };
  for (const Look& look : {Look{"sprite_resize_canvas.png", 0, false, false},
                           Look{"sprite_resize_scale_dark.png", 1, true, false},
                           Look{"sprite_resize_canvas_touch.png", 0, false, true}}) {
    SCOPED_TRACE(look.name);
    SpritePane pane(760, 560, look.dark, look.touch);
    dressSpritePane(pane);
    pane.view.canvasCommand(22);
    pane.view.resizeSheet.scaleMode = look.mode;
    pane.view.resizeSheet.width = 64;
    pane.view.relayout = 1;
    pane.render(760, 560);
    test::expectPictureGolden(look.name, pane.render(760, 560), 760, 560);
  }
}

}  // namespace
}  // namespace klshell
