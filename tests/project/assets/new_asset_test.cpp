/*
 * Checks how a request for a new asset becomes files, and how those files reach a project.
 * newAssetFiles works from the request alone and returns named byte blocks, which the tests load
 * again with the document classes to see that they are valid. createNewAsset adds the same kind of
 * files to a Session, where name clashes and undo come into play. The tileset tests cover the
 * choice a new map starts from: a picture the project already has, or a plan for one to be drawn.
 */
#include "project/assets/new_asset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sound/effects/sound_bank.h"
#include "project/assets/asset_registry.h"
#include "project/assets/new_tileset.h"
#include "project/font/font_document.h"
#include "project/session/default_font.h"
#include "project/session/session.h"
#include "project/tilemap/tilemap_document.h"
#include "support/picture/png_image.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::NewAssetRequest;
using klu::ZipEntry;
using klu::game::Session;
using project_test::putText;

// The kinds used below are 0 script, 1 page, 2 font, 3 picture, 4 sound bank and 5 tilemap. The
// name carries no extension, and the fields not set here keep the defaults of NewAssetRequest.
NewAssetRequest request(int kind, const char* name) {
  NewAssetRequest r;
  r.kind = kind;
  r.name = name;
  return r;
}

std::string textOf(const ZipEntry& entry) { return std::string(entry.bytes.begin(), entry.bytes.end()); }

// Keeps the order of the files, which the tests rely on: the asset itself comes first and its
// companions after it, so files[0] is the one a user would open.
std::vector<std::string> namesOf(const std::vector<ZipEntry>& files) {
  std::vector<std::string> names;
  for (const ZipEntry& f : files) names.push_back(f.name);
  return names;
}

TEST(NewAsset, ScriptsAndPages) {
  const auto script = klu::newAssetFiles(request(0, "walk"));
  ASSERT_EQ(script.size(), 1u);
  EXPECT_EQ(script[0].name, "walk.py");
  EXPECT_EQ(textOf(script[0]), "# walk.py\n");
  const auto page = klu::newAssetFiles(request(1, "notes"));
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].name, "notes.md");
  EXPECT_EQ(textOf(page[0]), "# New page\n\nWelcome to **Kelto**.");
  // Pins the exact length: 10 for the heading, 2 line breaks and 21 for the sentence. Unlike the
  // script, the page has no line break at its end.
  EXPECT_EQ(page[0].bytes.size(), 33u);
  // A kind outside the known range, on either side, gives no files instead of a default one.
  EXPECT_TRUE(klu::newAssetFiles(request(7, "x")).empty());
  EXPECT_TRUE(klu::newAssetFiles(request(-1, "x")).empty());
}

TEST(NewAsset, PicturesAreBoundedAndFilled) {
  struct Case {
    int width, height;
    uint8_t background;
    int expectWidth, expectHeight;
    uint32_t pixel;
  };
  // Sides are held between 1 and 1024, so 0 by 5000 becomes 1 by 1024 and -4 becomes 1. Pixels are
  // words with alpha in the lowest byte: background 1 is opaque black, 2 is opaque white, and 0 is
  // fully transparent, as is the unknown value 9.
  const Case cases[] = {
      {0, 5000, 0, 1, 1024, 0u}, {1, 1, 1, 1, 1, 0x000000FFu}, {-4, 3, 2, 1, 3, 0xFFFFFFFFu}, {20, 10, 9, 20, 10, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    NewAssetRequest r = request(3, "hero");
    r.width = c.width;
    r.height = c.height;
    r.background = c.background;
    const auto files = klu::newAssetFiles(r);
    ASSERT_EQ(namesOf(files), (std::vector<std::string>{"hero.png", "hero.meta.json"}));
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(klu::decodePng(files[0].bytes.data(), int(files[0].bytes.size()), pixels, &w, &h));
    EXPECT_EQ(w, c.expectWidth);
    EXPECT_EQ(h, c.expectHeight);
    EXPECT_EQ((*pixels)[0], c.pixel);
  }
  // Both the pico8 palette and an empty name leave the palette key out, so the file names a
  // palette only when it differs from pico8.
  for (const char* palette : {"pico8", ""}) {
    NewAssetRequest r = request(3, "a");
    r.palette = palette;
    EXPECT_EQ(textOf(klu::newAssetFiles(r)[1]), "{\"editorMode\":\"edit\"}");
  }
  NewAssetRequest r = request(3, "a");
  r.palette = "sweetie16";
  EXPECT_EQ(textOf(klu::newAssetFiles(r)[1]), "{\"palette\":\"sweetie16\",\"editorMode\":\"edit\"}");
}

TEST(NewAsset, TilemapsAreBounded) {
  struct Case {
    int rows, columns, cell;
    int expectRows, expectColumns, expectCell;
  };
  // Too large a value is cut to 256, but 0 or less gives 16, not the minimum of 1 that pictures
  // get. So 0 rows and -3 columns make a 16 by 16 map, and 257 columns make 256.
  const Case cases[] = {{0, -3, 300, 16, 16, 256}, {1000, 2, 0, 256, 2, 16}, {3, 257, 8, 3, 256, 8}};
  for (const Case& c : cases) {
    NewAssetRequest r = request(5, "level");
    r.rows = c.rows;
    r.columns = c.columns;
    r.cellSize = c.cell;
    // The name is written into the map as it is. newAssetFiles sees no project, so it can't tell
    // whether such a picture exists.
    r.tileset = "dungeon";
    const auto files = klu::newAssetFiles(r);
    ASSERT_EQ(namesOf(files), std::vector<std::string>{"level.tilemap"});
    klu::tilemap::TilemapDocument map;
    ASSERT_TRUE(map.load(reinterpret_cast<const char*>(files[0].bytes.data()), unsigned(files[0].bytes.size())));
    EXPECT_EQ(map.rows, c.expectRows);
    EXPECT_EQ(map.columns, c.expectColumns);
    EXPECT_EQ(map.cellWidth, c.expectCell);
    EXPECT_EQ(map.image, "dungeon");
  }
}

TEST(NewAsset, SoundBanksAreEmptyBanksOfTheirName) {
  const auto files = klu::newAssetFiles(request(4, "sounds"));
  ASSERT_EQ(namesOf(files), std::vector<std::string>{"sounds.soundbank"});
  klu::sound::SoundBank bank;
  ASSERT_TRUE(bank.load(files[0].bytes.data(), files[0].bytes.size(), "sounds.soundbank"));
  EXPECT_EQ(bank.name, "sounds");
  EXPECT_TRUE(bank.sounds.empty());
}

TEST(NewAsset, FontsFromTheBuiltInFont) {
  const auto files = klu::newAssetFiles(request(2, "Pixel"));
  ASSERT_EQ(namesOf(files), (std::vector<std::string>{"Pixel.font.json", "Pixel.font.png"}));
  const uint8_t* png = nullptr;
  int pngSize = 0;
  // Only the atlas is asked for; the first pair of pointers may be null. The JSON isn't compared
  // byte for byte, since it has to carry the new font's name.
  klu::game::defaultFontFiles(nullptr, nullptr, &png, &pngSize);
  EXPECT_EQ(files[1].bytes, std::vector<uint8_t>(png, png + pngSize));  // the atlas as it is
  klu::font::FontDocument font;
  ASSERT_TRUE(font.load(reinterpret_cast<const char*>(files[0].bytes.data()), files[0].bytes.size(),
                        files[1].bytes.data(), files[1].bytes.size(), nullptr, 0, nullptr));
  EXPECT_EQ(font.name, "Pixel");
  EXPECT_EQ(font.sourceType, "builtin");
  EXPECT_EQ(font.charactersText(), "ascii");
  EXPECT_EQ(font.glyphs.size(), 95u);
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
}

TEST(NewAsset, FontsFromTrueType) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  NewAssetRequest r = request(2, "Title");
  // Bytes in fontSource are what switch a font request from the built-in font to a TrueType one,
  // and they add the source file as a third result.
  r.fontSource.assign(std::istreambuf_iterator<char>(in), {});
  if (r.fontSource.empty()) GTEST_FAIL() << "fonts-dejavu-core is missing";
  const auto files = klu::newAssetFiles(r);
  ASSERT_EQ(namesOf(files), (std::vector<std::string>{"Title.font.json", "Title.font.png", "Title.ttf"}));
  EXPECT_EQ(files[2].bytes, r.fontSource);
  klu::font::FontDocument font;
  ASSERT_TRUE(font.load(reinterpret_cast<const char*>(files[0].bytes.data()), files[0].bytes.size(),
                        files[1].bytes.data(), files[1].bytes.size(), nullptr, 0, nullptr));
  EXPECT_EQ(font.name, "Title");
  EXPECT_EQ(font.sourceType, "custom");
  EXPECT_EQ(font.glyphs.size(), 95u);
  // Changes the extension of the stored source; the bytes in the request are still those of the
  // .ttf.
  r.fontSourceType = "otf";
  EXPECT_EQ(klu::newAssetFiles(r)[2].name, "Title.otf");
  // Bytes that are no font give an empty list, not a partial set with only the source in it.
  r.fontSource = {1, 2, 3};
  EXPECT_TRUE(klu::newAssetFiles(r).empty());
}

TEST(NewAsset, CreationIsOneUndoGroupAndNeverOverwrites) {
  Session session;
  putText(session, "hero.png", "taken");
  std::vector<klu::game::AssetChange> changes;
  // A taken name is refused with an empty answer, where an import would have added a number. The
  // refusals here share one changes vector, so the check below covers them together.
  EXPECT_EQ(klu::createNewAsset(&session, request(3, "hero"), &changes), "");
  EXPECT_EQ(klu::createNewAsset(&session, request(3, "HERO"), &changes), "");  // clashes by case
  EXPECT_EQ(klu::createNewAsset(&session, request(7, "x"), &changes), "");
  EXPECT_EQ(klu::createNewAsset(nullptr, request(0, "x"), &changes), "");
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(session.assets()->undoGroupCount(), 0u);

  EXPECT_EQ(klu::createNewAsset(&session, request(3, "enemy"), &changes), "enemy.png");
  // One entry for each file, in the order of newAssetFiles: the picture, then its meta file. Both
  // belong to one undo group, so the single undo below removes them together.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].id, klu::game::assetIdForPath("enemy.png"));
  EXPECT_EQ(changes[1].name, "enemy.meta.json");
  EXPECT_NE(session.fileBytes("enemy.meta.json"), nullptr);
  ASSERT_TRUE(session.assets()->undo());
  EXPECT_EQ(session.fileBytes("enemy.png"), nullptr);
  EXPECT_EQ(session.fileBytes("enemy.meta.json"), nullptr);
  // The list of changes is optional; null means that the caller doesn't want it.
  EXPECT_EQ(klu::createNewAsset(&session, request(5, "level"), nullptr), "level.tilemap");
}

// The request names no tileset and the project has no picture, so creating the map also stores
// tiles.png. The map refers to it by its stem, "tiles", without the extension.
TEST(NewAsset, AMapThatAsksForADrawnTilesetGetsOneInAProjectWithoutArt) {
  Session session;
  NewAssetRequest r = request(5, "level");
  r.generateTileset = true;
  EXPECT_EQ(klu::createNewAsset(&session, r, nullptr), "level.tilemap");
  EXPECT_NE(session.fileBytes("tiles.png"), nullptr);
  klu::tilemap::TilemapDocument map;
  const std::vector<uint8_t>* bytes = session.fileBytes("level.tilemap");
  ASSERT_NE(bytes, nullptr);
  ASSERT_TRUE(map.load(reinterpret_cast<const char*>(bytes->data()), unsigned(bytes->size())));
  EXPECT_EQ(map.image, "tiles");
}

TEST(Tileset, TheDefaultChoice) {
  struct Case {
    std::vector<std::pair<const char*, std::string>> files;
    const char* name;
    bool generate;
  };
  // The picture an existing map uses comes first, so dungeon wins over tileset.png. Failing that,
  // a picture with "tiles" in its name is taken, in any case and at any place. The last entry
  // shows the fall from one to the other: its map names a picture that is gone. When neither fits,
  // the name is empty and a tileset is to be drawn. The pictures are empty files, so the choice
  // can't rest on their pixels.
  const Case cases[] = {
      {{{"level.tilemap", "{\"rows\":2,\"columns\":2,\"image\":\"dungeon\"}"}, {"dungeon.png", ""}, {"tileset.png", ""}},
       "dungeon", false},
      {{{"Tiles_Forest.png", ""}, {"hero.png", ""}}, "Tiles_Forest", false},
      {{{"hero.png", ""}}, "", true},
      {{{"level.tilemap", "{\"rows\":2,\"columns\":2,\"image\":\"gone\"}"}, {"my tiles.png", ""}}, "my tiles", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    for (const auto& [path, text] : c.files) putText(session, path, text);
    const klu::TilesetChoice choice = klu::defaultTileset(&session);
    EXPECT_EQ(choice.name, c.name);
    EXPECT_EQ(choice.generate, c.generate);
  }
  // No project is treated like one without a fitting picture.
  EXPECT_TRUE(klu::defaultTileset(nullptr).generate);
}

TEST(Tileset, ThePlanNamesAFreePicture) {
  Session session;
  EXPECT_EQ(klu::generatedTilesetPlan(&session).name, "tiles");
  EXPECT_EQ(klu::generatedTilesetPlan(&session).palette, "pico8");
  // Takes the first name, so the plan must move on to tiles2. The number follows without a space,
  // unlike the "hero 2.png" form that imports use.
  putText(session, "tiles.png", "");
  // The palette comes from the project's settings; the checks above show pico8 when they name
  // none.
  putText(session, "settings.keltoproj", "{\"defaultPalette\":\"sweetie16\"}");
  const klu::TilesetPlan plan = klu::generatedTilesetPlan(&session);
  EXPECT_EQ(plan.name, "tiles2");
  EXPECT_EQ(plan.palette, "sweetie16");
  EXPECT_EQ(plan.style, 0u) << "a project without art takes the pixel look";
  EXPECT_FALSE(klu::drawGeneratedTileset(plan).empty());
}

}  // namespace
