/*
 * Feeds hand-built changes to the registry and checks what they leave in the session's files, the
 * entries, the undo groups and the journal. commit() applies a list as one undo group, and undo()
 * and redo() walk those groups. A change carries the old name or bytes it expects to find, which
 * lets the registry refuse a stale one and turn it back later. So a change must be built from the
 * state it will be applied to, after the commits before it. The settings file stands apart: it
 * lists the asset ids and is edited through its own kind of change.
 */
#include "project/assets/asset_registry.h"

#include <gtest/gtest.h>

#include <set>

#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::AssetChange;
using klu::game::AssetChangeList;
using klu::game::AssetRegistry;
using klu::game::Session;
using project_test::bytesOf;
using project_test::putText;
using project_test::textOf;

// The id is free text chosen by the test; it need not have the form of a UUID, but it must not be
// in use.
AssetChange add(const std::string& id, const std::string& name, const std::string& text) {
  AssetChange c;
  c.kind = klu::game::kAddFile;
  c.id = id;
  c.name = name;
  c.bytes = bytesOf(text);
  return c;
}

// Takes the present content as oldBytes, so the change goes stale as soon as the file is altered.
// The file must exist in both the registry and the session.
AssetChange replace(AssetRegistry& r, Session& s, const std::string& name, const std::string& text) {
  AssetChange c;
  c.kind = klu::game::kReplaceFile;
  c.id = r.findByName(name)->id;
  c.name = name;
  c.oldBytes = *s.fileBytes(name);
  c.bytes = bytesOf(text);
  return c;
}

// Looks the id up under the old name, so the file must still have that name when this is called.
AssetChange rename(AssetRegistry& r, const std::string& from, const std::string& to) {
  AssetChange c;
  c.kind = klu::game::kRenameFile;
  c.id = r.findByName(from)->id;
  c.name = from;
  c.newName = to;
  return c;
}

// The assets member of the settings file as compact JSON, or an empty string if the file is
// missing, does not parse or has no such member.
std::string listedAssets(Session& s) {
  const auto* bytes = s.fileBytes("settings.keltoproj");
  JsonValue v;
  if (!bytes || !klu::parseJsonWhole(reinterpret_cast<const char*>(bytes->data()), bytes->size(), v)) return "";
  const JsonValue* list = klu::jsonMember(v, "assets");
  return list ? klu::toJsonText(*list) : "";
}

// "XXXXXXXX-XXXX-5XXX-[89AB]XXX-XXXXXXXXXXXX" in upper-case hexadecimal.
bool isPathIdForm(const std::string& id) {
  // 32 digits and 4 dashes.
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  // Index 14 opens the third group and holds the UUID version; index 19 opens the fourth and holds
  // the variant, whose top bits 10 leave 8, 9, A or B.
  return id[14] == '5' && std::string("89AB").find(id[19]) != std::string::npos;
}

// An id depends on the path alone, so a file that is listed nowhere gets the same id each time.
// Case counts: hero.png and hero.PNG differ. Even an empty path gives a well-formed id.
TEST(AssetIds, PathIdsAreStableVersionFiveUuids) {
  std::set<std::string> seen;
  for (const char* name : {"hero.png", "hero.PNG", "main.py", "", "a", "b"}) {
    const std::string id = klu::game::assetIdForPath(name);
    EXPECT_TRUE(isPathIdForm(id)) << id;
    EXPECT_EQ(id, klu::game::assetIdForPath(name));
    EXPECT_TRUE(seen.insert(id).second) << name;
  }
}

TEST(AssetIds, FreshIdStatesDifferBetweenSessions) {
  Session a, b;
  EXPECT_NE(a.assets()->uuidState(), b.assets()->uuidState());
  // The same argument twice must give two states, or two sessions could hand out the same new ids.
  EXPECT_NE(klu::game::seedAssetIds(1), klu::game::seedAssetIds(1));
}

TEST(AssetIds, FileNameRules) {
  for (const char* ok : {"a.png", "hero walk.png", "caf\xc3\xa9.py"}) EXPECT_TRUE(klu::game::isValidFileName(ok)) << ok;
  for (const char* bad : {"", "sub/a.png", ".hidden", "a:b", "a\\b", "settings.keltoproj"})
    EXPECT_FALSE(klu::game::isValidFileName(bad)) << bad;
}

TEST(AssetRegistry, ListedIdsFollowARename) {
  Session s;
  ASSERT_TRUE(project_test::loadFixture(s, "demo"));
  AssetRegistry* r = s.assets();
  const std::string listed = "11111111-2222-4333-8444-555555555555";
  ASSERT_NE(r->findByName("hero.png"), nullptr);
  // An id listed in the settings file wins over the one derived from the path; main.py is not
  // listed and so gets the derived one.
  EXPECT_EQ(r->findByName("hero.png")->id, listed);
  EXPECT_EQ(r->findByName("main.py")->id, klu::game::assetIdForPath("main.py"));
  // The settings file is no asset and has no entry, unlike the credits file.
  EXPECT_EQ(r->findByName("settings.keltoproj"), nullptr);
  ASSERT_NE(r->findByName(".credits.json"), nullptr);

  ASSERT_TRUE(r->commit({rename(*r, "hero.png", "player.png")}, ""));
  EXPECT_EQ(r->findByName("player.png")->id, listed);
  EXPECT_EQ(textOf(s.fileBytes("player.png")).size(), 73u);
  EXPECT_EQ(s.fileBytes("hero.png"), nullptr);
  // The new name is written to the settings file beside the old id; otherwise the next opening
  // would derive a new id from player.png. The text searched for relies on toJsonText() adding no
  // spaces.
  EXPECT_NE(listedAssets(s).find("{\"id\":\"" + listed + "\",\"name\":\"player.png\"}"), std::string::npos);

  putText(s, "new.png", "n");
  // putText() goes round the registry, so the entry appears with the refresh. The listed id must
  // survive that refresh as well.
  r->refresh();
  EXPECT_EQ(r->findByName("new.png")->id, klu::game::assetIdForPath("new.png"));
  EXPECT_EQ(r->findById(listed)->name, "player.png");
}

TEST(AssetRegistry, AddsAreCheckedAndAListIsAllOrNothing) {
  Session s;
  AssetRegistry* r = s.assets();
  for (const char* bad : {"sub/a.png", ".hidden", "a:b"}) EXPECT_FALSE(r->applyChange(add("X", bad, "x"))) << bad;
  // The credits file is accepted although other names with a leading dot are refused.
  EXPECT_TRUE(r->applyChange(add("C", ".credits.json", "{}")));
  EXPECT_FALSE(r->applyChange(add("C", "other.png", "x")));  // id taken
  const uint32_t revision = s.revision();
  // Each add is valid alone; the second clashes with the first, which is in place by then and has
  // to be taken out again.
  EXPECT_FALSE(r->commit({add("A", "a.png", "1"), add("B", "a.png", "2")}, ""));
  EXPECT_EQ(s.fileBytes("a.png"), nullptr);
  EXPECT_EQ(r->findById("A"), nullptr);
  EXPECT_EQ(r->undoGroupCount(), 0u);
  // Rolling back may itself raise the revision, so the test asks only that it does not fall.
  EXPECT_GE(s.revision(), revision);
}

TEST(AssetRegistry, RollbackRestoresFilesEvenWhereAnInverseWouldNot) {
  Session s;
  putText(s, "a.png", "REAL");
  putText(s, "b.png", "B");
  AssetRegistry* r = s.assets();
  // A remove does not compare the bytes it carries, so its inverse would put
  // the wrong content back.
  AssetChange remove;
  remove.kind = klu::game::kRemoveFile;
  remove.id = r->findByName("a.png")->id;
  remove.name = "a.png";
  remove.bytes = bytesOf("WRONG");
  // Built while the file is still called b.png, and put last in the list, so that a remove and a
  // rename are already applied when this one is refused.
  AssetChange stale = replace(*r, s, "b.png", "B2");
  stale.oldBytes = bytesOf("not what is there");
  AssetChangeList list = {remove, rename(*r, "b.png", "c.png"), stale};
  EXPECT_FALSE(r->applyChanges(list, true));
  EXPECT_EQ(textOf(s.fileBytes("a.png")), "REAL");
  EXPECT_EQ(textOf(s.fileBytes("b.png")), "B");
  EXPECT_EQ(s.fileBytes("c.png"), nullptr);
  EXPECT_EQ(r->entries().size(), 2u);
  // The two changes that did go through for a moment must not be counted either.
  EXPECT_EQ(r->changeCount(), 0u);
}

TEST(AssetRegistry, UndoAndRedoWalkTheGroups) {
  Session s;
  putText(s, "a.txt", "0");
  AssetRegistry* r = s.assets();
  // Each round reads the content again for oldBytes. With 101 commits and room for 100 groups the
  // first is dropped, so undoing everything ends at "1" and not at "0".
  for (int i = 1; i <= 101; ++i) ASSERT_TRUE(r->commit({replace(*r, s, "a.txt", std::to_string(i))}, "edit"));
  EXPECT_EQ(r->undoGroupCount(), 100u);
  int undone = 0;
  while (r->undo()) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(textOf(s.fileBytes("a.txt")), "1");
  ASSERT_TRUE(r->redo());
  EXPECT_EQ(textOf(s.fileBytes("a.txt")), "2");
  // A new commit empties the redo side: the undone edits were built on content that is now gone.
  ASSERT_TRUE(r->commit({replace(*r, s, "a.txt", "new")}, ""));
  EXPECT_FALSE(r->redo());
}

TEST(AssetRegistry, UndoOfAGroupThatNoLongerAppliesStopsThere) {
  Session s;
  putText(s, "a.txt", "a0");
  putText(s, "b.txt", "b0");
  AssetRegistry* r = s.assets();
  ASSERT_TRUE(r->commit({replace(*r, s, "a.txt", "a1")}, "older"));
  ASSERT_TRUE(r->commit({replace(*r, s, "b.txt", "b1")}, "newer"));
  // Written past the registry, so no change is recorded and the newer group's inverse no longer
  // finds the bytes it expects.
  putText(s, "b.txt", "edited by hand");
  EXPECT_FALSE(r->undo());  // the newer group is dropped; the older one is not undone in its place
  EXPECT_EQ(textOf(s.fileBytes("a.txt")), "a1");
  EXPECT_EQ(textOf(s.fileBytes("b.txt")), "edited by hand");
  EXPECT_EQ(r->undoGroupCount(), 1u);
  EXPECT_TRUE(r->undo());
  EXPECT_EQ(textOf(s.fileBytes("a.txt")), "a0");
}

// The journal is a window over the count: 256 kept and 44 dropped make 300. Its entries hold no
// file content, which would otherwise keep up to 256 old versions in memory.
TEST(AssetRegistry, JournalKeepsTheLast256Changes) {
  Session s;
  putText(s, "a.txt", "0");
  AssetRegistry* r = s.assets();
  for (int i = 1; i <= 300; ++i) ASSERT_TRUE(r->commit({replace(*r, s, "a.txt", std::to_string(i))}, ""));
  EXPECT_EQ(r->journal().size(), 256u);
  EXPECT_EQ(r->droppedCount(), 44u);
  EXPECT_EQ(r->changeCount(), 300u);
  EXPECT_TRUE(r->journal().back().bytes.empty());
  EXPECT_TRUE(r->journal().back().oldBytes.empty());
}

TEST(AssetRegistry, SettingsChangesGoThroughTheModelAndUndo) {
  Session s;
  ASSERT_TRUE(project_test::loadFixture(s, "demo"));
  AssetRegistry* r = s.assets();
  klu::ProjectSettings model;
  const auto* file = s.fileBytes("settings.keltoproj");
  ASSERT_TRUE(model.read(reinterpret_cast<const char*>(file->data()), uint32_t(file->size())));
  const std::string before = textOf(file);
  ASSERT_TRUE(r->commit({AssetChange::settings(model.textChange(klu::kFieldTitle, "Renamed").toText())}, ""));
  EXPECT_NE(textOf(s.fileBytes("settings.keltoproj")).find("\"title\" : \"Renamed\""), std::string::npos);
  EXPECT_EQ(r->journal().back().kind, klu::game::kSettingsChange);
  // Settings changes keep their bytes in the journal, unlike file changes, whose content is
  // stripped.
  EXPECT_FALSE(r->journal().back().bytes.empty());
  // A stale change (title no longer "Demo Quest") is refused.
  EXPECT_FALSE(r->commit({AssetChange::settings(model.textChange(klu::kFieldTitle, "Other").toText())}, ""));
  ASSERT_TRUE(r->undo());
  klu::ProjectSettings after;
  // Fetched again because the commit and the undo have rewritten the file since the pointer was
  // taken.
  file = s.fileBytes("settings.keltoproj");
  ASSERT_TRUE(after.read(reinterpret_cast<const char*>(file->data()), uint32_t(file->size())));
  EXPECT_EQ(after.title, "Demo Quest");
  (void)before;
}

// A settings file that does not parse may hold work the user can still rescue. A settings change
// is refused outright, while an asset change goes ahead and leaves out the update of the id list.
TEST(AssetRegistry, BrokenSettingsAreNeverWrittenOver) {
  Session s;
  ASSERT_TRUE(project_test::loadFixture(s, "broken_settings"));
  const std::string broken = textOf(s.fileBytes("settings.keltoproj"));
  AssetRegistry* r = s.assets();
  klu::ProjectSettings defaults;
  EXPECT_FALSE(r->commit({AssetChange::settings(defaults.textChange(klu::kFieldTitle, "x").toText())}, ""));
  ASSERT_TRUE(r->commit({add("N", "new.py", "pass\n")}, ""));  // the assets list is not written either
  EXPECT_EQ(textOf(s.fileBytes("settings.keltoproj")), broken);
  EXPECT_TRUE(r->undo());
  EXPECT_EQ(s.fileBytes("new.py"), nullptr);
  EXPECT_EQ(textOf(s.fileBytes("settings.keltoproj")), broken);
}

TEST(AssetRegistry, MergedGroupsUndoAsOne) {
  Session s;
  putText(s, "a.txt", "0");
  AssetRegistry* r = s.assets();
  ASSERT_TRUE(r->commit({replace(*r, s, "a.txt", "1")}, "first"));
  // The number of groups to keep as they are: with mark 1, "second" and "third" fold into one
  // group that takes the label of the earlier, and "first" stays apart.
  const size_t mark = r->undoGroupCount();
  ASSERT_TRUE(r->commit({replace(*r, s, "a.txt", "2")}, "second"));
  ASSERT_TRUE(r->commit({add("B", "b.txt", "b")}, "third"));
  r->mergeUndoGroups(mark);
  EXPECT_EQ(r->undoGroupCount(), 2u);
  EXPECT_EQ(r->undoLabels().back(), "second");
  ASSERT_TRUE(r->undo());
  EXPECT_EQ(textOf(s.fileBytes("a.txt")), "1");
  EXPECT_EQ(s.fileBytes("b.txt"), nullptr);
}

}  // namespace

namespace {

TEST(AssetRegistry, IdsListedByASettingsFileOpenedLaterAreTakenUp) {
  Session s;
  klu::game::AssetRegistry* r = s.assets();  // made before the project arrives
  Session source;
  ASSERT_TRUE(project_test::loadFixture(source, "demo"));
  const std::vector<uint8_t> package = source.reproduciblePackage();
  ASSERT_EQ(s.openArchive(nullptr, package.data(), uint32_t(package.size())), 7);
  // The registry was made on an empty session, so the archive's id list has to be taken up here;
  // ids read only at construction would leave hero.png with one derived from its path.
  r->refresh();
  ASSERT_NE(r->findByName("hero.png"), nullptr);
  EXPECT_EQ(r->findByName("hero.png")->id, "11111111-2222-4333-8444-555555555555");
}

// An empty file is not a missing one: fileBytes() gives a pointer to an empty vector for the first
// and null for the second. Rename and undo must not treat empty content as no file.
TEST(AssetRegistry, EmptyFilesKeepTheirContentThroughRenameAndUndo) {
  Session s;
  s.putFile("empty.md", std::vector<uint8_t>());
  klu::game::AssetRegistry* r = s.assets();
  ASSERT_TRUE(r->commit({rename(*r, "empty.md", "blank.md")}, ""));
  ASSERT_NE(s.fileBytes("blank.md"), nullptr);
  ASSERT_TRUE(r->undo());
  ASSERT_NE(s.fileBytes("empty.md"), nullptr);
  EXPECT_EQ(s.fileBytes("blank.md"), nullptr);
}

}  // namespace
