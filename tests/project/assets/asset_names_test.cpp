/*
 * Checks the rules for asset names: where a name splits, which files are companions or support
 * files, which names are free and which are refused. checkRename() takes a typed name without
 * extension and answers with a reason for the user, while applyChange() and commit() take whole
 * file names and answer yes or no. Both levels must refuse clashes by case and names Windows can't
 * hold, as a change can reach the registry without passing the first.
 */
#include "project/assets/asset_names.h"

#include <gtest/gtest.h>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;

// Double suffixes such as .font.json stay whole only if a stem is left before them; ".font.json"
// alone splits into ".font" and ".json". Other names split at the last dot, and a leading dot
// starts no suffix.
TEST(AssetNames, SplitIntoStemAndSuffix) {
  struct Case {
    const char* name;
    const char* stem;
    const char* suffix;
  };
  const Case cases[] = {
      {"hero.png", "hero", ".png"},         {"title.font.json", "title", ".font.json"},
      {"x.font.png", "x", ".font.png"},     {"a.meta.json", "a", ".meta.json"},
      {".font.json", ".font", ".json"},     {".font.png", ".font", ".png"},
      {".hidden", ".hidden", ""},           {"README", "README", ""},
      {"a.", "a", "."},                     {"archive.tar.gz", "archive.tar", ".gz"},
      {"hero.PNG", "hero", ".PNG"},         {"", "", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a part the split forgets to clear is noticed, as with "README",
    // which has no suffix.
    std::string stem = "old", suffix = "old";
    klu::game::splitAssetName(c.name, stem, suffix);
    EXPECT_EQ(stem, c.stem) << c.name;
    EXPECT_EQ(suffix, c.suffix) << c.name;
  }
}

// Suffixes match in any case, as with f.TTF, but place matters: guide.json counts at the top and
// sub/guide.json does not. A path ending in a slash is a folder and counts too.
TEST(AssetNames, SupportFiles) {
  for (const char* yes : {"guide.json", "settings.keltoproj", "pack/cover.png", "storage.json", "pack.json",
                          "x.font.png", "a.META.JSON", "f.TTF", "g.otf", ".hidden", "dir/", "dir/.x"})
    EXPECT_TRUE(klu::isSupportFile(yes)) << yes;
  for (const char* no : {"main.py", "hero.png", "Cover.png", "sub/guide.json", "notes.md", "font.json"})
    EXPECT_FALSE(klu::isSupportFile(no)) << no;
}

TEST(AssetNames, CompanionsAndFreeNames) {
  Session s;
  for (const char* p : {"hero.png", "hero.meta.json", "f.font.json", "f.font.png", "f.otf", "hero 2.meta.json"})
    putText(s, p, "x");
  klu::game::AssetRegistry* r = s.assets();
  EXPECT_EQ(r->companionFiles("hero.png"), std::vector<std::string>{"hero.meta.json"});
  EXPECT_EQ(r->companionFiles("f.font.json"), (std::vector<std::string>{"f.font.png", "f.otf"}));
  // Companions are found one way only: the picture leads to its meta file, not back. The suffix
  // must also match by case, so hero.PNG has none.
  EXPECT_TRUE(r->companionFiles("hero.meta.json").empty());
  EXPECT_TRUE(r->companionFiles("hero.PNG").empty());
  EXPECT_EQ(r->freeName("enemy", ".png", ""), "enemy.png");
  EXPECT_EQ(r->freeName("hero", ".png", ""), "hero 2.png");
  // The third argument is the file being copied, whose companions need free names as well. hero
  // 2.meta.json exists, so 2 is passed over, though it was free in the line above.
  EXPECT_EQ(r->freeName("hero", ".png", "hero.png"), "hero 3.png");
  EXPECT_EQ(r->freeName("HERO", ".png", ""), "HERO 2.png");  // "HERO.png" and "hero.png" cannot share a folder
}

// An empty reason means the name may be used. "enemy" is refused because hero.meta.json would land
// on enemy.meta.json, although enemy.png is free. The unchanged name " hero " gets no reason, yet
// rename() still answers false to it.
TEST(AssetNames, CheckRenameGivesItsReasons) {
  Session s;
  for (const char* p : {"hero.png", "hero.meta.json", "enemy.meta.json", "Boss.png"}) putText(s, p, "x");
  klu::game::AssetRegistry* r = s.assets();
  struct Case {
    const char* proposed;
    const char* reason;
  };
  const Case cases[] = {
      {" \t ", "Name cannot be empty."},
      {" hero ", ""},
      {"a/b", "A name can't start with a dot or contain / \\ or :."},
      {"a:b", "A name can't start with a dot or contain / \\ or :."},
      {"a\\b", "A name can't start with a dot or contain / \\ or :."},
      {".a", "A name can't start with a dot or contain / \\ or :."},
      {"enemy", "An asset with this name already exists."},
      {"boss", "An asset with this name already exists."},
      {"CON", "Some systems can't hold a file of this name."},
      {"a?", "Some systems can't hold a file of this name."},
      {"Hero", ""},
      {"player one", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(r->checkRename("hero.png", c.proposed), c.reason) << c.proposed;
}

TEST(AssetNames, RegistryRefusesNamesThatClashByCaseOrThatWindowsCannotHold) {
  Session s;
  putText(s, "hero.png", "x");
  klu::game::AssetRegistry* r = s.assets();
  klu::game::AssetChange add;
  add.kind = klu::game::kAddFile;
  // One id serves all the cases, since a refused add must not register it.
  add.id = "NEW";
  for (const char* bad : {"HERO.png", "CON.png", "a?.png", "trailing.", "nul"}) {
    add.name = bad;
    EXPECT_FALSE(r->applyChange(add)) << bad;
  }
  klu::game::AssetChange rename;
  rename.kind = klu::game::kRenameFile;
  rename.id = r->findByName("hero.png")->id;
  rename.name = "hero.png";
  rename.newName = "Hero.png";  // its own case may change
  // The clash check has to leave out the file being renamed, or hero.png would block its own new
  // spelling.
  EXPECT_TRUE(r->commit({rename}, ""));
  EXPECT_NE(s.fileBytes("Hero.png"), nullptr);
}

}  // namespace
