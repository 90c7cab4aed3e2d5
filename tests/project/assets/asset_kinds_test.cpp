/*
 * Checks the helpers used when an asset is added: finding a kind by index or alias, cleaning a
 * typed name, judging it against the project's files and picking a free one. Kinds travel as plain
 * indexes into the table, and 9 stands here for an index without a kind. The last test covers
 * picture names, tile guesses, the default palette and picture lookup, and is the one that needs a
 * session.
 */
#include "project/assets/asset_kinds.h"

#include <gtest/gtest.h>

#include "project/session/session.h"
#include "tests/project/project_fixture.h"

namespace {

// An index outside the table gives fallback texts instead of a read past its end. Aliases match
// exactly: four spellings reach kind 4, but "Sound-Bank" and null give -1.
TEST(AssetKinds, TableAndAliases) {
  EXPECT_STREQ(klu::assetKinds[2].extension, "font.json");
  EXPECT_STREQ(klu::assetKindBaseName(9), "asset");
  EXPECT_STREQ(klu::assetKindExtension(9), "");
  EXPECT_STREQ(klu::assetKindLabel(4), "Sound Bank");
  EXPECT_STREQ(klu::assetKindDescription(5), "Grid of tiles");
  for (const char* id : {"sound-bank", "sounds", "sound_bank", "soundbank"}) EXPECT_EQ(klu::assetKindIndex(id), 4);
  EXPECT_EQ(klu::assetKindIndex("Sound-Bank"), -1);
  EXPECT_EQ(klu::assetKindIndex(nullptr), -1);
  EXPECT_EQ(klu::assetKindIndex("markdown"), 1);
  EXPECT_EQ(klu::assetKindIndex("tilemap"), 5);
}

// The name is trimmed, then loses its extension if that is the kind's own in any case.
// "main.PY.txt" keeps all of it because it ends in .txt, and ".png" stays whole as nothing would
// be left.
TEST(AssetKinds, TypedNamesLoseTheirExtension) {
  struct Case {
    unsigned kind;
    const char* typed;
    const char* base;
  };
  const Case cases[] = {{3, "  Hero.PNG ", "Hero"},        {2, "title.font.json", "title"}, {2, "title.font", "title"},
                        {3, ".png", ".png"},               {0, "main.PY.txt", "main.PY.txt"}, {0, "main.Py", "main"},
                        {0, " \t ", ""}};
  for (const Case& c : cases) EXPECT_EQ(klu::newAssetBaseName(c.kind, c.typed), c.base) << c.typed;
}

// Names clash without regard to case, and only with files outside folders: "hero" meets HERO.PNG,
// while "boss" is free beside art/boss.png. The font "title" is refused over title.font.png alone,
// since a font needs that name too. 120 characters is the longest name.
TEST(AssetKinds, NewNamesAreCheckedAgainstTopLevelFiles) {
  const std::vector<std::string> files = {"HERO.PNG", "title.font.png", "art/boss.png", "sprite.png", "sprite2.png"};
  struct Case {
    unsigned kind;
    std::string name;
    const char* reason;
  };
  const Case cases[] = {
      {3, "", "Give it a name."},
      {3, ".x", "A name can't hold / \\ or : or start with a dot."},
      {3, "a\\b", "A name can't hold / \\ or : or start with a dot."},
      {3, std::string(120, 'a'), ""},
      {3, std::string(121, 'a'), "That name is too long."},
      {3, "hero", "The project already has a file with that name."},
      {3, "boss", ""},
      {2, "title", "The project already has a file with that name."},
      {0, "title", ""},
      {0, "big bad-\xc3\xa9", ""},
      {0, "CON", "Some systems can't hold a file of this name."},
  };
  for (const Case& c : cases) EXPECT_STREQ(klu::checkNewAssetName(c.kind, c.name, files), c.reason) << c.name;
  // An empty name falls back to the kind's base name; sprite and sprite2 are taken, so 3 is next.
  EXPECT_EQ(klu::freeAssetName(3, "", files), "sprite3");
  const std::vector<std::string> long120 = {std::string(120, 'a') + ".py"};
  // A number would push the name past 120 characters, so the taken name comes back unchanged and
  // still has to be checked.
  EXPECT_EQ(klu::freeAssetName(0, std::string(120, 'a'), long120), std::string(120, 'a'));
}

TEST(AssetKinds, ImagesTilesAndPalette) {
  EXPECT_EQ(klu::imageNames({"b.png", "A.PNG", "art/c.png", "cover.png", "x.font.png", ".hidden.png", "notes.md"}),
            (std::vector<std::string>{"A", "b", "art/c"}));
  struct Tile {
    int w, h, size, count;
  };
  // 128 by 80 in tiles of 16 gives 8 * 5 = 40. 100 by 100 fits no size and gives 0, yet its count
  // is that of whole 16 pixel tiles, 6 * 6 = 36. The count never drops below 1 here, even for an
  // empty picture.
  const Tile tiles[] = {{128, 80, 16, 40}, {24, 24, 8, 9}, {36, 12, 12, 3}, {54, 18, 18, 3}, {100, 100, 0, 36},
                        {0, 16, 0, 1},     {100, 7, 0, 1}};
  for (const Tile& t : tiles) {
    EXPECT_EQ(klu::guessTileSize(t.w, t.h), t.size) << t.w << "x" << t.h;
    EXPECT_EQ(klu::guessTileCount(t.w, t.h), t.count) << t.w << "x" << t.h;
  }
  klu::game::Session s;
  EXPECT_EQ(klu::projectDefaultPalette(nullptr), "pico8");
  EXPECT_EQ(klu::projectDefaultPalette(&s), "pico8");
  project_test::putText(s, "settings.keltoproj", R"({"defaultPalette": ""})");
  EXPECT_EQ(klu::projectDefaultPalette(&s), "pico8");
  project_test::putText(s, "settings.keltoproj", R"({"defaultPalette": "nes"})");
  EXPECT_EQ(klu::projectDefaultPalette(&s), "nes");
  project_test::putText(s, "hero.png", "P");
  // Compares pointers: the lookup gives the session's own buffer, with or without the extension.
  EXPECT_EQ(klu::imageFileBytes(&s, "hero"), s.fileBytes("hero.png"));
  EXPECT_EQ(klu::imageFileBytes(&s, "hero.png"), s.fileBytes("hero.png"));
  EXPECT_EQ(klu::imageFileBytes(&s, ""), nullptr);
}

}  // namespace
