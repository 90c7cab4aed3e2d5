// A picture of a linked pack in the sprite pane drawn by the CPU renderer,
// kept as PNG goldens: the read-only banner, and the Edit a Copy sheet with
// the lines it will change, in the light desktop and dark touch looks.
#include <gtest/gtest.h>

#include <string>

#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"

namespace klshell {
namespace {

using test::dressSpritePane;
using test::SpritePane;

// The pack registry is shared by the whole process, so it is cleared before the pack goes in and
// again in the destructor. Without both, packs of one test or look would show up in the next.
struct PackProject {
  klu::game::Session session;
  PackProject() {
    klu::packs::clear();
    klu::packs::Pack pack;
    pack.id = "space-art";
    pack.title = "Space Art";
    pack.provider = "Kenney";
    pack.license = "CC0";
    pack.installed = true;
    klu::packs::insertPack(std::move(pack));
    // The alias art is the first folder of art/hero.png, which ties that file to the pack with the
    // same id.
    session.putText("settings.keltoproj", R"({"packs":[{"id":"space-art","alias":"art"}]})");
    session.putText("art/hero.png", "x");
    // The picture is named on two lines at different indents, so the copy sheet has two places to
    // list.
    session.putText("main.py", "hero = Sprite('art/hero.png')\nif dead:\n        hero = Sprite('art/hero.png')\n");
  }
  ~PackProject() { klu::packs::clear(); }
};

TEST(SpritePackRender, ReadOnlyBannerAndEditACopySheet) {
  struct Look {
    const char* name;
    bool dark, touch, sheet, wholeSheet;
    float width, height;
  };
  for (const Look& look : {Look{"sprite_read_only_banner.png", false, false, false, false, 760, 560},
                           Look{"sprite_edit_copy_light.png", false, false, true, true, 760, 560},
                           Look{"sprite_edit_copy_touch_dark.png", true, true, true, false, 560, 720}}) {
    SCOPED_TRACE(look.name);
    // The project is declared before the pane, so the session the view points to is destroyed
    // after the view.
    PackProject project;
    SpritePane pane(look.width, look.height, look.dark, look.touch);
    pane.view.setProject(&project.session);
    pane.view.setFile("art/hero.png");
    dressSpritePane(pane);
    pane.view.badge.set("art/hero.png");
    // dressSpritePane leaves a rectangle selected; it is dropped here so that the goldens show the
    // picture without it.
    pane.view.document.clearSelection();
    pane.render(int(look.width), int(look.height));
    // The sheet opens over a pane that has already drawn one frame.
    if (look.sheet) pane.view.openCopySheet(20, 3);
    if (look.wholeSheet) {
      // The whole sheet is what the script names, so its lines are shown.
      pane.view.copySheet.frameOnly = false;
      // frameOnly was written straight into the sheet, so the list of places has to be worked out
      // again by hand.
      pane.view.refreshCopyPlaces();
    }
    pane.render(int(look.width), int(look.height));
    // The frame before this one is thrown away. The golden is taken one 60th of a second later,
    // when the view has settled after the sheet opened.
    test::expectPictureGolden(look.name, pane.render(int(look.width), int(look.height)), int(look.width),
                              int(look.height));
  }
}

TEST(SpritePackRender, ReplaceSheetAndTheSwapNote) {
  struct Look {
    const char* name;
    bool dark, touch, keepSize;
  };
  for (const Look& look : {Look{"sprite_replace_fit_light.png", false, false, false},
                           Look{"sprite_replace_keep_touch_dark.png", true, true, true}}) {
    SCOPED_TRACE(look.name);
    klu::game::Session session;
    session.putText("hero.meta.json", R"({"gridEnabled":true})");
    session.putText("main.py", "hero = Sprite('hero')\n");
    SpritePane pane(760, 560, look.dark, look.touch);
    dressSpritePane(pane);
    // This has to follow dressSpritePane, which loads the sheet: the project's hero.png then holds
    // the same bytes as the pane.
    session.putFile("hero.png", pane.view.loadedPng);
    pane.view.setProject(&session);
    pane.view.setFile("hero.png");
    // Squares of 8 pixels in two colours: (0, 0) gives 0 and is blue, (8, 0) gives 1 and is
    // orange. At 48 x 24 the picture is half as large again as the 32 x 16 sheet, so fitting it
    // and keeping its size give different results.
    std::vector<uint32_t> mine(48 * 24, 0);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 48; ++x) mine[size_t(y) * 48 + size_t(x)] = (x / 8 + y / 8) % 2 ? 0xE0A030FFu : 0x3050C0FFu;
    pane.view.takePicture("mine.png", std::move(mine), 48, 24);
    pane.view.replaceSheet.keepSize = look.keepSize;
    // keepSize was set on the field directly, so the preview must be brought up to date here.
    pane.view.updateReplacePreview();
    pane.render(760, 560);
    test::expectPictureGolden(look.name, pane.render(760, 560), 760, 560);
  }
  klu::game::Session session;
  SpritePane pane(760, 560, false, false);
  dressSpritePane(pane);
  session.putFile("hero.png", pane.view.loadedPng);
  pane.view.setProject(&session);
  pane.view.setFile("hero.png");
  // This picture has exactly the sheet's 32 x 16 size, and nothing is chosen on the replace sheet
  // before the golden is taken.
  std::vector<uint32_t> same(32 * 16, 0x40A060FFu);
  pane.view.takePicture("mine.png", std::move(same), 32, 16);
  pane.render(760, 560);
  test::expectPictureGolden("sprite_swap_note.png", pane.render(760, 560), 760, 560);
}

}  // namespace
}  // namespace klshell
