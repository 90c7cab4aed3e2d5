// The New Asset sheet's tileset cards: the project's pictures and the
// packs' by group, Kelto's Tiles drawn in the project's art style, the
// choice they make and the note of what Create adds.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// Holds the session and a sheet already laid out once, so a test can read elements and texts
// straight away. The pack registry is shared by the whole process, so it is cleared before the
// setup and again in the destructor; otherwise one test's pack would show up in the next.
struct TilesetSheet {
  game::Session session;
  NewAssetSheet sheet;
  explicit TilesetSheet(const char* settings) {
    packs::clear();
    packs::Pack pack;
    pack.id = "forest";
    pack.title = "Forest Pack";
    pack.installed = true;
    packs::insertPack(std::move(pack));
    session.putText("settings.keltoproj", settings);
    const std::vector<uint32_t> pixels(64 * 32, 0x336699FF);
    // At 16 pixels a cell, 64 x 32 gives 4 columns by 2 rows, the 8 tiles the walltiles card
    // states.
    session.putFile("walltiles.png", encodePng(pixels.data(), 64, 32));
    // The folder has the pack's id, forest, and the picture's card is expected under that pack's
    // title, not under the project.
    session.putFile("forest/grass.png", encodePng(pixels.data(), 32, 32));
    sheet.attach(kViewNewAsset, nullptr);
    sheet.setSystemDark(0);
    sheet.setSize(560, 900);
    sheet.setProject(&session);
    sheet.reset("tilemap:level");
    // The first frame fills the elements and texts, so it has to follow the project and the reset.
    sheet.frame(0);
  }
  ~TilesetSheet() { packs::clear(); }
  // Gives nullptr when no element has the id. The pointer goes into the sheet's own list, so look
  // the element up again after a frame.
  const Element* named(const char* id) {
    for (const Element& e : sheet.elements)
      if (std::string(sheet.elements.text(e.idText)) == id) return &e;
    return nullptr;
  }
  std::vector<std::string> labels(int command) {
    std::vector<std::string> out;
    for (const Element& e : sheet.elements)
      if (e.command == command) out.push_back(sheet.elements.text(e.label));
    return out;
  }
  // The texts the sheet draws itself of those kinds.
  std::vector<std::string> drawn(std::initializer_list<int> kinds) {
    // The order is that of the sheet's texts, not of the kinds asked for.
    std::vector<std::string> out;
    for (const NewAssetText& t : sheet.texts)
      for (int k : kinds)
        if (t.kind == k) out.push_back(t.text);
    return out;
  }
  // The note box's lines as one text.
  std::string note() {
    std::string out;
    // The wrapped lines are joined by single spaces, so the expected note does not depend on where
    // the box breaks it.
    for (const std::string& line : drawn({6})) out += (out.empty() ? "" : " ") + line;
    return out;
  }
};

TEST(NewAssetTilesets, CardsComeByGroupWithKeltosTilesLast) {
  TilesetSheet s(R"({"art":{"style":"placeholders"}})");
  // The cards' order is the point here: project, then pack, then Kelto's Tiles.
  EXPECT_EQ(s.labels(kNewAssetTileset), (std::vector<std::string>{"walltiles", "grass", "Kelto’s Tiles"}));
  EXPECT_EQ(s.drawn({4, 5}),
            (std::vector<std::string>{"Tileset · walltiles", "In this project", "Forest Pack", "From Kelto"}));
  const Element* kelto = s.named("newAsset.tileset.kelto");
  const Element* walls = s.named("newAsset.tileset.walltiles");
  ASSERT_NE(kelto, nullptr);
  ASSERT_NE(walls, nullptr);
  EXPECT_STREQ(s.sheet.elements.text(kelto->valueText), "40 tiles · Placeholders, Kelto 16");
  EXPECT_STREQ(s.sheet.elements.text(walls->valueText), "8 tiles");
  EXPECT_TRUE(walls->flags & kElementChecked);
  // Kelto's Tiles spans two cards and is drawn: its thumbnail is served.
  EXPECT_NEAR(kelto->rect.right - kelto->rect.left, 2 * (walls->rect.right - walls->rect.left) + 8, 0.5);
  const KLUImage* thumbnail = s.sheet.texture(kTextureTilesetBase + unsigned(kelto->tag));
  ASSERT_NE(thumbnail, nullptr);
  // 128 x 80 has room for the card's 40 tiles at 16 x 16: 8 across and 5 down.
  EXPECT_EQ(thumbnail->width, 128);
  EXPECT_EQ(thumbnail->height, 80);
  EXPECT_EQ(s.note(), "The map uses walltiles.png as it is. Nothing else is added.");
  EXPECT_EQ(s.sheet.noteFile, "walltiles.png");
}

TEST(NewAssetTilesets, ChoosingKeltosTilesGeneratesThem) {
  TilesetSheet s(R"({"art":{"style":"flat","palette":"nes"}})");
  const Element* kelto = s.named("newAsset.tileset.kelto");
  ASSERT_NE(kelto, nullptr);
  EXPECT_STREQ(s.sheet.elements.text(kelto->valueText), "40 tiles · Flat, NES");
  // The action changes the request at once, but the note and the heading are texts, so they follow
  // only with the next frame.
  s.sheet.onAction(*kelto, 1);
  EXPECT_TRUE(s.sheet.request.generateTileset);
  EXPECT_EQ(s.sheet.request.cellSize, 16);
  s.sheet.frame(1);
  EXPECT_EQ(s.note(), "Create also adds tiles.png, in the project’s art style, yours to redraw.");
  EXPECT_EQ(s.drawn({4})[0], "Tileset · Kelto’s Tiles");
  // The request alone adds no file; tiles.png is looked for only after Create has succeeded.
  ASSERT_TRUE(s.sheet.create());
  EXPECT_NE(s.session.fileBytes("tiles.png"), nullptr);
}

TEST(NewAssetTilesets, WithoutArtKeltosTilesAreTheHousePixelArt) {
  TilesetSheet s("{}");
  const Element* kelto = s.named("newAsset.tileset.kelto");
  ASSERT_NE(kelto, nullptr);
  // A project without art takes the pixel style: the card shows and names the house's own tiles.
  EXPECT_NE(s.sheet.texture(kTextureTilesetBase + unsigned(kelto->tag)), nullptr);
  EXPECT_STREQ(s.sheet.elements.text(kelto->valueText), "40 tiles · Pixel, PICO-8");
}

}  // namespace
}  // namespace klu
