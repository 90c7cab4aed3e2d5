// Rename, duplicate and delete of assets with their companions, the tilemaps
// that name them, and undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/credits/credits.h"
#include "project/session/session.h"
#include "project/tilemap/tilemap_document.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::AssetRegistry;
using klu::game::Session;
using project_test::putText;
using project_test::textOf;

// The session's paths without the settings file, so that the expected lists name assets only.
// Those lists are written in byte order and rely on filePaths() giving the same order.
std::vector<std::string> assetsOf(Session& session) {
  std::vector<std::string> paths;
  for (const std::string& path : session.filePaths()) {
    if (path != "settings.keltoproj") paths.push_back(path);
  }
  return paths;
}

// The text of a 2 by 2 map. The tileset is a picture's name without its extension, "hero" for
// hero.png. The second argument is pasted in before the closing brace, so it must be empty or
// begin with a comma; it may carry other members too, such as "kinds".
std::string mapOn(const char* tileset, const char* things = "") {
  return std::string("{\"rows\":2,\"columns\":2,\"image\":\"") + tileset + "\"" + things + "}";
}

// Parses the map afresh from the session's present bytes; a path the session lacks gives a default
// document.
klu::tilemap::TilemapDocument mapIn(Session& session, const std::string& path) {
  klu::tilemap::TilemapDocument map;
  const std::vector<uint8_t>* bytes = session.fileBytes(path);
  if (bytes) map.load(reinterpret_cast<const char*>(bytes->data()), unsigned(bytes->size()));
  return map;
}

// A picture with one companion, one map that uses the picture as its tileset, one map that does
// not, and a script that stands for a file with neither companions nor maps.
class AssetEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    putText(session_, "hero.png", "picture");
    putText(session_, "hero.meta.json", "{}");
    putText(session_, "level.tilemap", mapOn("hero"));
    putText(session_, "other.tilemap", mapOn("tiles"));
    putText(session_, "main.py", "x = 1\n");
    // Borrowed from session_, which must outlive it. Tests that put more files after this point
    // call no refresh(), so they also rely on the edits noticing such files by themselves.
    registry_ = session_.assets();
  }
  Session session_;
  AssetRegistry* registry_ = nullptr;
};

TEST_F(AssetEdits, RenameTakesCompanionsAndTilemapsAndUndoesInOneStep) {
  const std::string heroId = registry_->findByName("hero.png")->id;
  const std::string metaId = registry_->findByName("hero.meta.json")->id;
  const std::string otherMap = textOf(session_.fileBytes("other.tilemap"));
  // The typed name is trimmed and has no extension; the old one is kept, so " player\t" gives
  // player.png, and the companion becomes player.meta.json.
  ASSERT_TRUE(registry_->rename("hero.png", " player\t"));
  EXPECT_EQ(assetsOf(session_),
            (std::vector<std::string>{"level.tilemap", "main.py", "other.tilemap", "player.meta.json", "player.png"}));
  // The ids stay with the files, so whatever refers to an asset by id still finds it under the new
  // name.
  EXPECT_EQ(registry_->findByName("player.png")->id, heroId);
  EXPECT_EQ(registry_->findByName("player.meta.json")->id, metaId);
  EXPECT_EQ(mapIn(session_, "level.tilemap").image, "player");
  EXPECT_EQ(textOf(session_.fileBytes("other.tilemap")), otherMap);  // not its tileset: untouched
  // Two renames and a rewritten map form one group, so a single undo must bring all three back.
  EXPECT_EQ(registry_->undoGroupCount(), 1u);
  ASSERT_TRUE(registry_->undo());
  EXPECT_EQ(textOf(session_.fileBytes("hero.png")), "picture");
  // Compared as text: undo restores the map's old bytes and does not write the parsed map out
  // again.
  EXPECT_EQ(textOf(session_.fileBytes("level.tilemap")), mapOn("hero"));
  EXPECT_EQ(session_.fileBytes("player.png"), nullptr);
}

// Each case is stopped by a different rule: " hero " trims to the name it has already, "a/b" holds
// a separator, "CON" is a reserved device name on Windows, blanks leave nothing after trimming,
// and missing.png is not in the project.
TEST_F(AssetEdits, RefusedRenamesRecordNothing) {
  putText(session_, "player.meta.json", "{}");
  putText(session_, "Hero.py", "");
  struct Case {
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"hero.png", " hero "},    {"hero.png", "player"},  // its companion's new name is taken
      {"hero.png", "a/b"},       {"hero.png", "CON"},     {"hero.png", "  "}, {"missing.png", "x"},
      {"main.py", "HERO"},  // differs from Hero.py only by case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_FALSE(registry_->rename(c.from, c.to));
  }
  // A refusal must come without a trace in the history, or the next undo would step through an
  // edit the user never saw happen.
  EXPECT_EQ(registry_->undoGroupCount(), 0u);
}

// Maps follow a picture only when its suffix is ".png" in lower case. shot.PNG becomes snap.PNG,
// with its suffix kept as it was, while the map goes on naming "shot".
TEST_F(AssetEdits, RenameOnlyLooksAtTilemapsForExactlyPng) {
  putText(session_, "shot.PNG", "p");
  putText(session_, "shot.tilemap", mapOn("shot"));
  ASSERT_TRUE(registry_->rename("shot.PNG", "snap"));
  EXPECT_EQ(mapIn(session_, "shot.tilemap").image, "shot");
  ASSERT_TRUE(registry_->rename("level.tilemap", "world"));
  ASSERT_TRUE(registry_->rename("main.py", "game"));
  EXPECT_EQ(assetsOf(session_), (std::vector<std::string>{"game.py", "hero.meta.json", "hero.png", "other.tilemap",
                                                          "shot.tilemap", "snap.PNG", "world.tilemap"}));
}

TEST_F(AssetEdits, ThingUsesAreCountedAndRenamedWithTheRename) {
  putText(session_, "a.tilemap",
          mapOn("x", ",\"things\":[{\"name\":\"hero\",\"row\":0},{\"name\":\"hero\",\"row\":1}]"));
  putText(session_, "b.tilemap",
          mapOn("x", ",\"kinds\":[{\"name\":\"ogre\",\"sprite\":\"hero\"}],\"things\":[{\"name\":\"hero\",\"row\":0},"
                     "{\"name\":\"ogre\",\"row\":1},{\"name\":\"ogre\",\"row\":2}]"));
  // Two in a.tilemap, and in b.tilemap one hero and two ogres, which count because their kind
  // draws the hero sprite: 2 + 1 + 2 = 5.
  EXPECT_EQ(registry_->countThingUses("hero"), 5);
  ASSERT_TRUE(registry_->rename("hero.png", "player"));
  // The mark must be taken straight after the rename. renameThings() joins the rename's undo group
  // only if the change count still equals it.
  const uint64_t mark = registry_->changeCount();
  ASSERT_TRUE(registry_->renameThings("hero", "player", mark));
  EXPECT_EQ(registry_->countThingUses("player"), 5);
  EXPECT_EQ(registry_->countThingUses("hero"), 0);
  EXPECT_EQ(registry_->undoGroupCount(), 1u);  // merged with the rename
  // One undo takes back both the things' new names and the file's.
  ASSERT_TRUE(registry_->undo());
  EXPECT_EQ(registry_->countThingUses("hero"), 5);
  EXPECT_NE(session_.fileBytes("hero.png"), nullptr);
  // Renaming to the same name, or from an empty one, is refused as there is nothing to change.
  EXPECT_FALSE(registry_->renameThings("hero", "hero", mark));
  EXPECT_FALSE(registry_->renameThings("", "x", mark));
}

TEST_F(AssetEdits, ThingRenamesAfterAnotherChangeStayTheirOwnStep) {
  putText(session_, "a.tilemap", mapOn("x", ",\"things\":[{\"name\":\"hero\",\"row\":0}]"));
  ASSERT_TRUE(registry_->rename("hero.png", "player"));
  const uint64_t mark = registry_->changeCount();
  // This change moves the count past the mark. The things are still renamed below, but joining the
  // groups now would mix in the script's rename, so three groups remain.
  ASSERT_TRUE(registry_->rename("main.py", "game"));
  ASSERT_TRUE(registry_->renameThings("hero", "player", mark));
  EXPECT_EQ(registry_->undoGroupCount(), 3u);
  // The mark is current here; the refusal comes from no thing having that name.
  EXPECT_FALSE(registry_->renameThings("nobody", "x", registry_->changeCount()));
}

// duplicate() answers with the new file's name, or an empty string if it made none. A number is
// free only if the picture's and all its companions' new names are free, compared without case.
TEST_F(AssetEdits, DuplicateCopiesCompanionsUnderNewIds) {
  EXPECT_EQ(registry_->duplicate("hero.png"), "hero 2.png");
  EXPECT_EQ(textOf(session_.fileBytes("hero 2.meta.json")), "{}");
  EXPECT_NE(registry_->findByName("hero 2.png")->id, registry_->findByName("hero.png")->id);
  EXPECT_NE(registry_->findByName("hero 2.meta.json")->id, registry_->findByName("hero 2.png")->id);
  putText(session_, "hero 3.meta.json", "{}");
  putText(session_, "HERO 4.PNG", "");
  EXPECT_EQ(registry_->duplicate("hero.png"), "hero 5.png");  // 3's companion and 4 by case are taken
  EXPECT_EQ(registry_->duplicate("main.py"), "main 2.py");
  EXPECT_EQ(registry_->duplicate("nothing.py"), "");
  // The failed duplicate recorded no group, so this undo reaches the copy of main.py.
  ASSERT_TRUE(registry_->undo());
  EXPECT_EQ(session_.fileBytes("main 2.py"), nullptr);
}

// A list is deleted whole or not at all, and removedFiles hands over name and bytes in the order
// asked for.
TEST_F(AssetEdits, DeleteHandsTheRemovedFilesToTheShellAndUndoes) {
  const std::string heroId = registry_->findByName("hero.png")->id;
  // ghost.png does not exist, so main.py must stay although it comes first.
  EXPECT_FALSE(registry_->deleteFiles({"main.py", "ghost.png"}));
  EXPECT_NE(session_.fileBytes("main.py"), nullptr);
  // hero.png is named twice but removed once: three names give two removed files.
  ASSERT_TRUE(registry_->deleteFiles({"hero.png", "hero.meta.json", "hero.png"}));
  ASSERT_EQ(registry_->removedFiles.size(), 2u);
  EXPECT_EQ(registry_->removedFiles[0].name, "hero.png");
  EXPECT_EQ(std::string(registry_->removedFiles[0].bytes.begin(), registry_->removedFiles[0].bytes.end()), "picture");
  EXPECT_EQ(registry_->removedFiles[1].name, "hero.meta.json");
  EXPECT_EQ(mapIn(session_, "level.tilemap").image, "hero");  // maps keep naming the picture
  ASSERT_TRUE(registry_->undo());
  EXPECT_EQ(registry_->findByName("hero.png")->id, heroId);
  EXPECT_EQ(textOf(session_.fileBytes("hero.meta.json")), "{}");
  EXPECT_TRUE(registry_->deleteFile("main.py"));
  // Undo did not take its two files out of this list, so main.py makes three. Whoever reads it
  // must reckon with files that have come back.
  EXPECT_EQ(registry_->removedFiles.size(), 3u);
}

// A credits file with an entry for the hero picture.
void creditHero(Session& session, const std::string& heroId) {
  // Entries are keyed by asset id, so heroId must be the id the registry holds for hero.png. The
  // time is old and fixed, which lets a test tell it from one stamped during the run.
  putText(session, ".credits.json",
          "{\"version\":1,\"files\":{\"" + heroId +
              "\":{\"name\":\"hero.png\",\"author\":\"Ana\",\"licence\":\"CC-BY-4.0\",\"at\":\"2020-01-01T00:00:00Z\"}},"
              "\"thanks\":\"all\"}");
}

// A snapshot of the credits file; call it again after an edit, as an earlier result does not
// follow the file.
klu::Credits creditsOf(Session& session) {
  klu::Credits credits;
  credits.parseBytes(session.fileBytes(".credits.json"));
  return credits;
}

TEST_F(AssetEdits, CreditsFollowARename) {
  const std::string heroId = registry_->findByName("hero.png")->id;
  creditHero(session_, heroId);
  // The entry keeps its id and takes the new file name, while the rest of the file, such as the
  // thanks, is carried over.
  ASSERT_TRUE(registry_->rename("hero.png", "player"));
  klu::Credits credits = creditsOf(session_);
  ASSERT_EQ(credits.entries.size(), 1u);
  EXPECT_EQ(credits.entries[0].assetId, heroId);
  EXPECT_EQ(credits.entries[0].name, "player.png");
  EXPECT_EQ(credits.thanks, "all");
  ASSERT_TRUE(registry_->undo());
  EXPECT_EQ(creditsOf(session_).entries[0].name, "hero.png");
  // A file without an entry changes nothing in the credits.
  const std::string before = textOf(session_.fileBytes(".credits.json"));
  ASSERT_TRUE(registry_->rename("main.py", "game"));
  EXPECT_EQ(textOf(session_.fileBytes(".credits.json")), before);
}

// The copy gets an entry under its own id, with author and licence taken over and duplicatedFrom
// pointing at the source's id.
TEST_F(AssetEdits, ADuplicateGetsACopyOfTheCredit) {
  const std::string heroId = registry_->findByName("hero.png")->id;
  creditHero(session_, heroId);
  ASSERT_EQ(registry_->duplicate("hero.png"), "hero 2.png");
  const std::string copyId = registry_->findByName("hero 2.png")->id;
  klu::Credits credits = creditsOf(session_);
  ASSERT_EQ(credits.entries.size(), 2u);
  const klu::CreditEntry* copy = credits.find(copyId);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "hero 2.png");
  EXPECT_EQ(copy->duplicatedFrom, heroId);
  EXPECT_EQ(copy->author, "Ana");
  EXPECT_EQ(copy->licence, "CC-BY-4.0");
  // 20 characters is the length of a time such as 2020-01-01T00:00:00Z; the next check shows that
  // it was stamped anew and not copied.
  EXPECT_EQ(copy->at.size(), 20u);
  EXPECT_NE(copy->at, "2020-01-01T00:00:00Z");
  EXPECT_EQ(credits.find(heroId)->duplicatedFrom, "");
}

TEST_F(AssetEdits, DeletingAFileDropsItsCreditUntilUndone) {
  const std::string heroId = registry_->findByName("hero.png")->id;
  creditHero(session_, heroId);
  ASSERT_TRUE(registry_->deleteFile("hero.png"));
  EXPECT_TRUE(creditsOf(session_).entries.empty());
  EXPECT_EQ(creditsOf(session_).thanks, "all");
  // The two are hero.png and hero.meta.json, which goes along although only the picture was named.
  ASSERT_EQ(registry_->removedFiles.size(), 2u);  // the credits change is no removed file
  ASSERT_TRUE(registry_->undo());
  ASSERT_EQ(creditsOf(session_).entries.size(), 1u);
  EXPECT_EQ(creditsOf(session_).entries[0].assetId, heroId);
}

// A registry made on a null session must answer each edit with its "nothing done" value: false, an
// empty name or a count of 0.
TEST(AssetEditsWithoutSession, EverythingAnswersNo) {
  AssetRegistry registry(nullptr);
  EXPECT_FALSE(registry.rename("a.png", "b"));
  EXPECT_EQ(registry.duplicate("a.png"), "");
  EXPECT_FALSE(registry.deleteFile("a.png"));
  EXPECT_EQ(registry.countThingUses("a"), 0);
  EXPECT_FALSE(registry.renameThings("a", "b", 0));
}

}  // namespace
