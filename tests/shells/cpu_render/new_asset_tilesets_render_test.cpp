// The New Asset sheet of a tilemap drawn by the CPU renderer with its
// thumbnails: the tileset cards by group with Kelto's Tiles in the
// project's art style, kept as PNG goldens.
#include <gtest/gtest.h>

#include <vector>

#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Builds a project in memory with an art style and two tile pictures, registers one installed
// pack, and draws the New Asset sheet reset for a tilemap. Each look has its own session and
// sheet, while the pack registry is shared, so it is cleared before and after each look.
TEST(NewAssetTilesetsRender, TheCardsOfATilemap) {
  struct Look {
    const char* name;
    const char* style;
    bool generate;
  };
  for (const Look& look : {Look{"new_asset_tilesets_flat.png", "flat", true},
                           Look{"new_asset_tilesets_placeholders.png", "placeholders", false}}) {
    SCOPED_TRACE(look.name);
    klu::packs::clear();
    klu::packs::Pack pack;
    pack.id = "forest";
    pack.title = "Forest Pack";
    pack.installed = true;
    klu::packs::insertPack(std::move(pack));
    klu::game::Session session;
    session.putText("settings.keltoproj", std::string(R"({"art":{"style":")") + look.style + R"("}})");
    std::vector<uint32_t> pixels(64 * 32);
    // In the picture 64 wide, i / 16 steps once per 16 pixels and i / 1024 once per 16 rows, which
    // flips the colours: a checkerboard of 16-pixel tiles. The picture 32 wide reuses the first
    // 1024 pixels, where the second term stays 0, so it shows upright stripes instead.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 16 + i / 64 / 16) % 2 ? 0x6A9A3AFFu : 0x7A4E2DFFu;
    session.putFile("walltiles.png", klu::encodePng(pixels.data(), 64, 32));
    session.putFile("forest/grass.png", klu::encodePng(pixels.data(), 32, 32));
    klu::NewAssetSheet sheet;
    KLUView handle{&sheet, 0};
    sheet.attach(klu::kViewNewAsset, nullptr);
    sheet.setSystemDark(0);
    sheet.setSize(560, 900);
    sheet.setProject(&session);
    sheet.reset("tilemap:level");
    if (look.generate) sheet.chooseGeneratedTileset();
    double clock = 0;
    // The result of this first frame is dropped; the golden is compared with the second, which
    // goes on with the same clock.
    test::renderViewFrame(sheet, &handle, &clock, 560, 900);
    test::expectPictureGolden(look.name, test::renderViewFrame(sheet, &handle, &clock, 560, 900), 560, 900);
    klu::packs::clear();
  }
}

}  // namespace
}  // namespace klshell
