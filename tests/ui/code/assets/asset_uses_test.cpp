// The names scripts use for project files, and the script lines that pass a
// file's asset to an engine parameter of its kind.
#include <gtest/gtest.h>

#include "ui/code/assets/asset_uses.h"

namespace klu::code {
namespace {

// Checks how a file path becomes the name scripts use, and how that name is then searched for in a
// project's scripts. project() builds the file map in memory from path and text pairs, and
// findAssetUses() takes that map with the path of one asset file. Each use found carries the
// script's module, a line counted from 0 and the trimmed text of that line. A path that yields no
// asset name yields no uses either.
game::FileMap project(std::initializer_list<std::pair<const char*, const char*>> files) {
  game::FileMap map;
  for (const auto& [path, text] : files) {
    // The length runs to the first null character, so the stored bytes hold the text without its
    // terminator.
    const std::string_view t(text);
    map[path] = std::vector<uint8_t>(t.begin(), t.end());
  }
  return map;
}

TEST(AssetNameOfFile, SuffixesIgnoreCaseAndNamesKeepIt) {
  struct Case {
    const char* path;
    const char* name;
    bool bank;
  };
  // The two-part font suffixes must win over shorter ones: pixel.font.png is the font pixel, not a
  // picture called pixel.font. A sound bank's name keeps a trailing slash because it is the prefix
  // of its sounds' names. Folders stay in the name, and an unknown suffix gives an empty name.
  const Case cases[] = {
      {"hero.png", "hero", false},
      {"Hero.PNG", "Hero", false},
      {"art/Hero.png", "art/Hero", false},
      {"sfx.soundbank", "sfx/", true},
      {"SFX.SoundBank", "SFX/", true},
      {"pixel.font.json", "pixel", false},
      {"pixel.font.png", "pixel", false},
      {"level.tilemap", "level", false},
      {"jump.wav", "jump", false},
      {"theme.ogg", "theme", false},
      {"tune.midi", "tune", false},
      {"tune.MID", "tune", false},
      {"song.xm", "song", false},
      {"song.mod", "song", false},
      {"song.it", "song", false},
      {"song.s3m", "song", false},
      {"theme.mp3", "", false},
      {"main.py", "", false},
      {"notes.txt", "", false},
      {"ab", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts as the opposite of the expected flag, so the check passes only if the call writes it,
    // also for paths that give no name.
    bool bank = !c.bank;
    EXPECT_EQ(assetNameOfFile(c.path, bank), c.name);
    EXPECT_EQ(bank, c.bank);
  }
}

TEST(FindAssetUses, APictureNamedInAnImageArgument) {
  const game::FileMap files = project({
      {"main.py", "import kelto\n\ndef start():\n    hero = Sprite(\"hero\")  \r\n    Sound(\"hero\")\n"},
  });
  const std::vector<AssetUse> uses = findAssetUses(files, "hero.png");
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].module, "main");
  // Lines count from 0, so the fourth line is 3. The Sound call below it names the same word but
  // takes a sound, so it is no use of a picture.
  EXPECT_EQ(uses[0].line, 3);
  // The indentation, the trailing spaces and the carriage return are all cut off.
  EXPECT_EQ(uses[0].text, "hero = Sprite(\"hero\")");
}

TEST(FindAssetUses, OnlyPlainLiteralsInAnEngineCallOfTheRightKindCount) {
  const game::FileMap files = project({{"main.py",
                                        "a = Sprite('hero')\n"                    // 0 single quotes
                                        "b = Sprite(f\"hero\")\n"                 // 1 f-string
                                        "c = Sprite(\"\\x68ero\")\n"              // 2 escape
                                        "d = Sprite(\"\"\"hero\"\"\")\n"          // 3 triple quotes
                                        "e = Sprite(r\"hero\")\n"                 // 4 raw string
                                        "# Sprite(\"hero\")\n"                    // 5 a comment
                                        "f = load(\"hero\")\n"                    // 6 a script's own function
                                        "g = world.Sprite(\"hero\")\n"            // 7 no such engine member
                                        "h = Sprite([\"hero\"])\n"                // 8 inside brackets
                                        "i = Sprite((\"hero\"))\n"                // 9 inside a plain bracket
                                        "j = [Sprite(\"hero\"), Sprite('hero')]\n"  // 10 twice on a line
                                        "k = Sprite(\"hero2\")\n"                 // 11 another name
                                        "l = Sprite(\n"                           // 12
                                        "    \"hero\",\n"                         // 13 on the call's next line
                                        "    tile=(0, 0, 16, 16))\n"              // 14
                                        "m = Mesh(fill=None, image=\"hero\")\n"   // 15 by keyword
                                        "n = Text(\"hero\")\n"}});                // 16 text content, no asset
  std::vector<int32_t> lines;
  for (const AssetUse& u : findAssetUses(files, "hero.png")) lines.push_back(u.line);
  EXPECT_EQ(lines, (std::vector<int32_t>{0, 10, 13, 15}));
}

TEST(FindAssetUses, ASoundBankIsAPrefixOfItsSounds) {
  const game::FileMap files = project({{"main.py",
                                        "Sound(\"sfx/jump\")\n"
                                        "Sound('sfx/coin', volume=0.5)\n"
                                        "Sound(\"sfx/\")\n"
                                        "Music(\"sfx/jump\")\n"
                                        "Sound(\"other/jump\")\n"}});
  const std::vector<AssetUse> uses = findAssetUses(files, "sfx.soundbank");
  // Only the first two lines count: the bare prefix names no sound, Music takes another kind of
  // asset, and the last name has a different prefix.
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0].line, 0);
  EXPECT_EQ(uses[1].line, 1);
  EXPECT_EQ(uses[1].text, "Sound('sfx/coin', volume=0.5)");
}

TEST(FindAssetUses, EachKindIsLookedForInItsOwnParameters) {
  const game::FileMap files = project({{"main.py",
                                        "Music(\"theme\")\n"
                                        "Sound(\"theme\")\n"
                                        "Text(\"hi\", font=\"theme\")\n"
                                        "GridMap(tilemap=\"theme\")\n"
                                        "GridMap(image=\"theme\")\n"}});
  struct Case {
    const char* path;
    int32_t line;
  };
  // All five script lines use the same word, so only the kind taken from the file's suffix decides
  // which line is found.
  const Case cases[] = {{"theme.ogg", 0},       {"theme.XM", 0},        {"theme.wav", 1},
                        {"theme.font.json", 2}, {"theme.font.png", 2}, {"theme.tilemap", 3},
                        {"theme.png", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::vector<AssetUse> uses = findAssetUses(files, c.path);
    // Stops here on a wrong count, since the next line indexes the first element.
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].line, c.line);
  }
  // This suffix gives no asset name, so nothing is found although the script uses the word theme
  // five times.
  EXPECT_TRUE(findAssetUses(files, "theme.mp3").empty());
}

TEST(FindAssetUses, ScriptsInPathOrderAndNeverSupportFilesOrOtherFiles) {
  const game::FileMap files = project({
      {"scenes/level.py", "s = Sprite(\"hero\")\n"},
      {"b.py", "\n\ns = Sprite(\"hero\")\n"},
      {"a.py", "s = Sprite(\"hero\")\n"},
      {"lib/.draft.py", "s = Sprite(\"hero\")\n"},
      {"notes.txt", "s = Sprite(\"hero\")\n"},
      {"LOUD.PY", "s = Sprite(\"hero\")\n"},
      {"quiet.py", "s = Sprite(\"villain\")\n"},
  });
  std::vector<std::string> found;
  for (const AssetUse& u : findAssetUses(files, "hero.png")) found.push_back(u.module + ":" + std::to_string(u.line));
  // Upper case sorts before lower case, which puts LOUD first, and its suffix is accepted in
  // capitals. The script whose file name starts with a dot and the text file are left out, though
  // both contain a matching line.
  EXPECT_EQ(found, (std::vector<std::string>{"LOUD:0", "a:0", "b:2", "scenes/level:0"}));
}

TEST(FindAssetUses, NoNameNoSearch) {
  // The string equals the script's own name without its suffix, so a search that merely cut off
  // the suffix would report a use here.
  const game::FileMap files = project({{"main.py", "Sprite(\"main\")\n"}});
  EXPECT_TRUE(findAssetUses(files, "main.py").empty());
  EXPECT_TRUE(findAssetUses(files, "").empty());
  EXPECT_TRUE(findAssetUses({}, "hero.png").empty());
}

}  // namespace
}  // namespace klu::code
