/*
 * Copies pack files into the project with copyFromPack and checks what a copy touches: the image,
 * its .meta.json side file, the scripts and tilemaps that name it, and the credit in
 * .credits.json. The pack's files lie in the session under the folder art, an alias set in the
 * project settings, while title, version and licence come from the pack registry. The fixture sets
 * up both and keeps a snapshot of the files. After an undo, and after copyPlaces has listed the
 * lines a copy would change, the files must equal that snapshot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "project/assets/asset_registry.h"
#include "project/credits/credits.h"
#include "project/origin/origin_record.h"
#include "project/packs/pack_copies.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/project/packs/pack_fixtures.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using klu::packs::CopyRequest;
using project_test::putText;
using project_test::textOf;

// Literals count as references in either kind of quotes, with or without .png. The comment in the
// second line and the literal with a space before its closing quote must stay as they are.
constexpr const char* kScript =
    "hero = Sprite('art/hero.png')\n"
    "again = \"art/hero\"  # 'art/hero' in a comment\n"
    "spaced = 'art/hero '\n"
    "both = ['art/hero', 'art/hero.png']\n";

// The files but the settings, which the asset registry rewrites with its list.
klu::game::FileMap projectFiles(const Session& s) {
  klu::game::FileMap files = s.files();
  files.erase("settings.keltoproj");
  return files;
}

class PackCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    klu::packs::clear();
    klu::packs::Pack pack;
    pack.id = "space-art";
    pack.title = "Space Art";
    pack.version = "2.0";
    pack.revision = 3;
    pack.provider = "Kenney";
    pack.license = "CC0";
    pack.sourceUrl = "https://example.org/space";
    pack.installed = true;
    klu::packs::insertPack(std::move(pack));
    // This entry ties the pack's id to the folder art, which makes art/hero.png a pack file and
    // not one of the project's own.
    putText(s, "settings.keltoproj", R"({"packs":[{"id":"space-art","alias":"art"}]})");
    std::vector<uint32_t> pixels(32 * 16);
    // Each pixel tells its own place: the top byte is the column, the next the row, and the last
    // is full alpha. Pixel (16, 0) is 0x100000FF, so a cut image shows where it was taken from.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x000000FF | uint32_t(i % 32) << 24 | uint32_t(i / 32) << 16;
    sheet = klu::encodePng(pixels.data(), 32, 16);
    s.putFile("art/hero.png", sheet);
    putText(s, "art/hero.meta.json", "{\"gridSize\":16}");
    s.putFile("art/sheet.png", sheet);
    putText(s, "main.py", kScript);
    // This script lies in the pack's own folder, so repointing must leave it alone although it
    // names the same image.
    putText(s, "art/lib.py", "x = 'art/hero'\n");
    putText(s, "odd.py", "a = 'it\\'s art/hero'\nb = 'art/hero\nc = ('art/hero') # 'art/hero.png'\n");
    putText(s, "level.tilemap", R"({"image":"art/hero","rows":2})");
    putText(s, "other.tilemap", R"({"image":"art/other"})");
    // Only a, b and f use exactly the frame (16, 0, 16, 16) of the sheet. c has another frame, d
    // has none, and e holds the numbers under tiles and my_tile, which must not be taken for tile.
    putText(s, "frames.py",
            "a = Sprite('art/sheet.png', tile=(16, 0, 16, 16))\n"
            "b = Sprite('art/sheet.png', loop=False, tile=( 16,0 , 16, 16 ), flip=True)\n"
            "c = Sprite('art/sheet.png', tile=(0, 0, 16, 16))\n"
            "d = Sprite('art/sheet.png')\n"
            "e = Sprite('art/sheet.png', tiles=(16, 0, 16, 16), my_tile=(16, 0, 16, 16))\n"
            "f = Sprite(tile=(16, 0, 16, 16), name='art/sheet')\n");
    // Taken last, once the pack's files and the scripts are in place, so that undo can be checked
    // against the full set.
    before = projectFiles(s);
  }
  Session s;
  std::vector<uint8_t> sheet;
  klu::game::FileMap before;
};

TEST_F(PackCopies, WholeCopyBringsTheSideFileTheCreditAndUndoRestoresEveryByte) {
  CopyRequest request;
  request.path = "art/hero.png";
  request.repoint = true;
  std::string message;
  // The request names no new name, so the copy keeps the pack file's own and lands beside the
  // scripts, outside art.
  const std::string name = klu::packs::copyFromPack(s, request, &message);
  ASSERT_EQ(name, "hero.png") << message;
  EXPECT_EQ(*s.fileBytes("hero.png"), sheet);
  EXPECT_EQ(textOf(s.fileBytes("hero.meta.json")), "{\"gridSize\":16}");
  // References with and without .png both become 'hero', without folder or ending, and keep the
  // quotes they had.
  EXPECT_EQ(textOf(s.fileBytes("main.py")),
            "hero = Sprite('hero')\n"
            "again = \"hero\"  # 'art/hero' in a comment\n"
            "spaced = 'art/hero '\n"
            "both = ['hero', 'hero']\n");
  EXPECT_EQ(textOf(s.fileBytes("level.tilemap")), R"({"image":"hero","rows":2})");
  EXPECT_EQ(textOf(s.fileBytes("other.tilemap")), R"({"image":"art/other"})");
  EXPECT_EQ(textOf(s.fileBytes("art/lib.py")), "x = 'art/hero'\n");
  // An escaped quote stays inside its literal; a quote without an end on its
  // line is passed over.
  EXPECT_EQ(textOf(s.fileBytes("odd.py")), "a = 'it\\'s art/hero'\nb = 'art/hero\nc = ('hero') # 'art/hero.png'\n");

  // Credits are keyed by the asset's id and not its file name, so the id is needed to build the
  // expected text.
  const std::string assetId = s.assets()->findByName("hero.png")->id;
  const std::string credits = textOf(s.fileBytes(".credits.json"));
  klu::Credits parsed;
  ASSERT_TRUE(parsed.parse(credits));
  ASSERT_EQ(parsed.entries.size(), 1u);
  // This value is read from the credits and put back into the expected text. Only its length of 20
  // is checked, while the rest of the file must match byte for byte.
  const std::string at = parsed.entries[0].at;
  EXPECT_EQ(at.size(), 20u);
  EXPECT_EQ(credits, "{\n  \"version\": 1,\n  \"files\": {\n    \"" + assetId +
                         "\": {\"name\":\"hero.png\",\"from\":{\"kind\":\"pack\",\"id\":\"space-art\","
                         "\"title\":\"Space Art\",\"version\":\"2.0\",\"revision\":3,\"file\":\"hero.png\"},"
                         "\"author\":\"Kenney\",\"licence\":\"CC0\",\"source\":\"https://example.org/space\","
                         "\"arrived\":\"" + klu::contentDigest(sheet) + "\",\"at\":\"" + at + "\"}\n  }\n}\n");

  // A second copy takes the next free name; its side file is taken too.
  request.repoint = false;
  EXPECT_EQ(klu::packs::copyFromPack(s, request, nullptr), "hero 2.png");
  EXPECT_NE(s.fileBytes("hero 2.meta.json"), nullptr);
  // One undo takes back a whole copy with its side file, repointed scripts and credit, so two
  // copies need two.
  ASSERT_TRUE(s.assets()->undo());
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(projectFiles(s), before);
}

TEST_F(PackCopies, OneFrameCopyCutsTheRectangleAndPointsOnlyCallsOfThatFrame) {
  CopyRequest request;
  request.path = "art/sheet.png";
  request.oneFrame = true;
  // The order is left, top, width and height: the right half of the 32 by 16 sheet.
  const int32_t frame[4] = {16, 0, 16, 16};
  std::copy_n(frame, 4, request.frame);
  request.repoint = true;
  // copyPlaces only reports. Lines count from 1, and after holds the line as the copy would leave
  // it.
  const std::vector<klu::packs::CopyPlace> places = klu::packs::copyPlaces(s, request);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].file, "frames.py");
  EXPECT_EQ(places[0].line, 1);
  EXPECT_EQ(places[0].after, "a = Sprite('sheet')");
  // The copy is just that one frame, so the tile argument goes along with its comma, whatever its
  // spacing, and the other arguments stay in order. In f it comes first, so there the comma after
  // it goes.
  EXPECT_EQ(places[1].after, "b = Sprite('sheet', loop=False, flip=True)");
  EXPECT_EQ(places[2].line, 6);
  EXPECT_EQ(places[2].after, "f = Sprite(name='sheet')");
  EXPECT_EQ(projectFiles(s), before);

  std::string message;
  ASSERT_EQ(klu::packs::copyFromPack(s, request, &message), "sheet.png") << message;
  EXPECT_EQ(s.fileBytes("sheet.meta.json"), nullptr);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  const std::vector<uint8_t>& copy = *s.fileBytes("sheet.png");
  ASSERT_TRUE(klu::decodePng(copy.data(), int(copy.size()), pixels, &w, &h));
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  // The top-left of the copy is pixel (16, 0) of the sheet.
  EXPECT_EQ((*pixels)[0], 0x100000FFu);
  // The far corner is column 16 + 15 = 31, or 0x1F, and row 15, or 0x0F.
  EXPECT_EQ((*pixels)[16 * 15 + 15], 0x1F0F00FFu);
  EXPECT_EQ(textOf(s.fileBytes("level.tilemap")), R"({"image":"art/hero","rows":2})");
  klu::Credits credits;
  ASSERT_TRUE(credits.parseBytes(s.fileBytes(".credits.json")));
  ASSERT_TRUE(credits.entries[0].from.hasFrame);
  EXPECT_EQ(credits.entries[0].from.frame[0], 16);
  EXPECT_EQ(credits.entries[0].from.file, "sheet.png");
  // The digest is that of the cut image as stored, not of the sheet it came from.
  EXPECT_EQ(credits.entries[0].arrived, klu::contentDigest(copy));
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(projectFiles(s), before);
}

TEST_F(PackCopies, RefusalsChangeNothing) {
  putText(s, "taken.png", "x");
  struct Case {
    const char* path;
    const char* name;
    int32_t frame[4];
    bool oneFrame;
    const char* message;
  };
  // TAKEN clashes with taken.png, so case is ignored and the suffix is added before comparing.
  // CON, COM1 and LPT9 are device names on Windows, refused in either case and with or without an
  // ending. The frame that starts at 17 would end at 33 on a sheet 32 wide, and a side file has no
  // image to cut.
  const Case cases[] = {
      {"art/missing.png", "", {0, 0, 0, 0}, false, "This file isn't from a pack this project uses."},
      {"main.py", "", {0, 0, 0, 0}, false, "This file isn't from a pack this project uses."},
      {"art/hero.png", ".hidden", {0, 0, 0, 0}, false, "A name can't start with a dot or contain / \\ or :."},
      {"art/hero.png", "a/b", {0, 0, 0, 0}, false, "A name can't start with a dot or contain / \\ or :."},
      {"art/hero.png", "c:d", {0, 0, 0, 0}, false, "A name can't start with a dot or contain / \\ or :."},
      {"art/hero.png", "e\\f", {0, 0, 0, 0}, false, "A name can't start with a dot or contain / \\ or :."},
      {"art/hero.png", "taken", {0, 0, 0, 0}, false, "An asset with this name already exists."},
      {"art/hero.png", "TAKEN", {0, 0, 0, 0}, false, "An asset with this name already exists."},
      {"art/hero.png", "CON", {0, 0, 0, 0}, false, "Some systems can't hold a file of this name."},
      {"art/hero.png", "com1.png", {0, 0, 0, 0}, false, "Some systems can't hold a file of this name."},
      {"art/hero.png", "lpt9.txt", {0, 0, 0, 0}, false, "Some systems can't hold a file of this name."},
      {"art/sheet.png", "", {17, 0, 16, 16}, true, "The frame is outside the image."},
      {"art/sheet.png", "", {0, 0, 0, 16}, true, "The frame is outside the image."},
      {"art/sheet.png", "", {-1, 0, 4, 4}, true, "The frame is outside the image."},
      {"art/hero.meta.json", "", {0, 0, 1, 1}, true, "The frame is outside the image."},
  };
  // A fresh snapshot, because taken.png was added after the fixture took its own.
  const klu::game::FileMap start = projectFiles(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.name);
    CopyRequest request;
    request.path = c.path;
    request.name = c.name;
    request.oneFrame = c.oneFrame;
    std::copy_n(c.frame, 4, request.frame);
    std::string message;
    EXPECT_EQ(klu::packs::copyFromPack(s, request, &message), "");
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(projectFiles(s), start);
  }
  // The furthest frame that still fits: 16 + 16 = 32 is exactly the sheet's width, so touching the
  // edge is allowed and only going past it is refused.
  CopyRequest edge;
  edge.path = "art/sheet.png";
  edge.oneFrame = true;
  edge.frame[0] = 16;
  edge.frame[2] = 16;
  edge.frame[3] = 16;
  edge.name = "edge";
  EXPECT_EQ(klu::packs::copyFromPack(s, edge, nullptr), "edge.png");
}

// The copy ends like the pack file whatever name is asked for. hero.gif isn't changed to .png but
// has it added, and knight, with no ending, simply gets one.
TEST_F(PackCopies, NamesTakeThePackFilesSuffix) {
  CopyRequest request;
  request.path = "art/hero.png";
  request.name = "hero.gif";
  EXPECT_EQ(klu::packs::copyFromPack(s, request, nullptr), "hero.gif.png");
  request.name = "knight";
  EXPECT_EQ(klu::packs::copyFromPack(s, request, nullptr), "knight.png");
  // The side file follows the new name, so the copy keeps its settings.
  EXPECT_NE(s.fileBytes("knight.meta.json"), nullptr);
}

}  // namespace
