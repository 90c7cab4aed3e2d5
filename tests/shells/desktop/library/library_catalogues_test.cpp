// The home's catalogues and covers as they lie in a resources folder, the
// cover cache over projects on disk, and the marks in the preferences.
#include "shells/desktop/library/library_catalogues.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "shells/desktop/library/library_files.h"
#include "shells/desktop/library/library_marks.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::bytesOf;

TEST(LibraryCatalogues, EntriesAndTheirLicences) {
  klu::testing::TempDir dir;
  // The first entry carries both spellings, and "license" wins over "licence", giving MIT; the
  // second has only "licence", giving CC0. A title that is not a string reads as empty without
  // losing its entry. An id must be a string: the object without one, the one with the number 3
  // and the bare text are dropped, so five elements leave two.
  dir.write("Starters.json", R"([{"id":"a","title":"A","license":"MIT","licence":"CC0"},{"id":"b","licence":"CC0",
    "title":5,"covers":[{"resourceName":"set"}]},{"title":"no id"},{"id":3},"text"])");
  const auto entries = readCatalogueFile(dir.path(), "Starters.json");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].licence, "MIT");
  EXPECT_EQ(entries[1].licence, "CC0");
  EXPECT_EQ(entries[1].title, "");
  EXPECT_EQ(entries[1].cover, "set");
  // JSON cut off halfway and a file that is not there both give an empty list, so a caller cannot
  // tell the two apart from the result.
  dir.write("Broken.json", "[{\"id\":");
  EXPECT_TRUE(readCatalogueFile(dir.path(), "Broken.json").empty());
  EXPECT_TRUE(readCatalogueFile(dir.path(), "Missing.json").empty());
}

TEST(LibraryCatalogues, GamesComeFromTheCataloguesTheIndexNames) {
  klu::testing::TempDir dir;
  // The index names A and B, but only A.json exists. The games are A's two entries in file order,
  // not the index's own entries, and the absent B adds nothing.
  dir.write("Games.json", R"([{"id":"A"},{"id":"B"}])");
  dir.write("A.json", R"([{"id":"one"},{"id":"two"}])");
  dir.write("Snippets.json", R"([{"id":"s","category":"draw"}])");
  const Catalogues c = loadCatalogues(dir.path());
  ASSERT_EQ(c.games.size(), 2u);
  EXPECT_EQ(c.games[1].id, "two");
  ASSERT_EQ(c.snippets.size(), 1u);
  EXPECT_EQ(c.snippets[0].category, "draw");
  EXPECT_TRUE(c.starters.empty());
  EXPECT_TRUE(c.startersJson.empty());
  // Snippet projects lie in a Snippets folder below the root, games directly in the root.
  EXPECT_EQ(catalogueProjectPath("/r", kCatalogueSnippet, "s"), "/r/Snippets/s.kelto");
  EXPECT_EQ(catalogueProjectPath("/r", kCatalogueGame, "g"), "/r/g.kelto");
}

TEST(LibraryCatalogues, CoversComeFromTheFirstSourceThatHasOne) {
  klu::testing::TempDir dir;
  const std::string resources = dir.path() + "/resources";
  // The asset folder is a sibling of resources, not a child, yet coverBytes reaches it from the
  // resources path alone.
  ASSERT_TRUE(ensureFolder(resources + "/covers") && ensureFolder(dir.path() + "/Assets.xcassets/set.imageset"));
  // Written in the reverse of name order, so picking the first file written would give "second".
  // By name, B.png comes before cover.png and cover2.png, hence "upper".
  dir.write("Assets.xcassets/set.imageset/cover2.png", "second");
  dir.write("Assets.xcassets/set.imageset/cover.png", "first");
  dir.write("Assets.xcassets/set.imageset/B.png", "upper");
  CatalogueEntry entry{"game", "", "", "", "", "", "set"};
  EXPECT_EQ(coverBytes(resources, entry, 1), bytesOf("upper"));
  // An empty file under covers counts as no cover, and the search falls through to the image set.
  // Once it has bytes, it outranks the set.
  dir.write("resources/covers/game.png", "");
  EXPECT_EQ(coverBytes(resources, entry, 1), bytesOf("upper"));
  dir.write("resources/covers/game.png", "own");
  EXPECT_EQ(coverBytes(resources, entry, 1), bytesOf("own"));
  // Last, the cover inside the entry's own project.
  ASSERT_TRUE(ensureFolder(dir.path() + "/Snip"));
  dir.write("Snip/settings.keltoproj", "{}");
  dir.write("Snip/cover.png", "inside");
  std::vector<uint8_t> package;
  ASSERT_TRUE(loadFolderAsPackage(dir.path() + "/Snip", package));
  ASSERT_TRUE(ensureFolder(resources + "/Snippets"));
  ASSERT_TRUE(writeFileSafely(resources + "/Snippets/snip.kelto", package.data(), package.size(), nullptr));
  // This entry has no file under covers and names no image set, which leaves only the packed
  // project to supply the cover.
  EXPECT_EQ(coverBytes(resources, CatalogueEntry{"snip", "", "", "", "", "", ""}, 2), bytesOf("inside"));
  EXPECT_TRUE(coverBytes(resources, CatalogueEntry{"none", "", "", "", "", "", ""}, 1).empty());
}

TEST(LibraryCatalogues, ProjectCoversAreReadAgainOnlyWhenTheProjectChanges) {
  klu::testing::TempDir dir;
  ASSERT_TRUE(ensureFolder(dir.path() + "/Cave"));
  const std::string settings = dir.write("Cave/settings.keltoproj", "{}");
  const std::string cover = dir.write("Cave/cover.png", "one");
  timespec old[2] = {{1767225600, 0}, {1767225600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, settings.c_str(), old, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, cover.c_str(), old, 0), 0);
  // Creating files moves the folder's own modification time, so the folder is stamped after them.
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() + "/Cave").c_str(), old, 0), 0);
  CoverCache cache;
  EXPECT_EQ(*cache.coverFor(dir.path() + "/Cave"), bytesOf("one"));
  // Same time: the cached bytes, not the file's.
  dir.write("Cave/cover.png", "two");
  ASSERT_EQ(::utimensat(AT_FDCWD, cover.c_str(), old, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() + "/Cave").c_str(), old, 0), 0);
  // "one" and "two" are equally long and the times are put back, so neither size nor time gives
  // the rewrite away. The trailing slash still finds the same cached project.
  EXPECT_EQ(*cache.coverFor(dir.path() + "/Cave/"), bytesOf("one"));
  // Only the cover moves on, by 3600 seconds; settings and folder keep the old time. That alone
  // forces a new read, which replaces the cached cover, so the size stays 1.
  timespec later[2] = {{1767229200, 0}, {1767229200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, cover.c_str(), later, 0), 0);
  EXPECT_EQ(*cache.coverFor(dir.path() + "/Cave"), bytesOf("two"));
  EXPECT_EQ(cache.size(), 1u);
  // A damaged package has no cover and stops nothing.
  const std::string broken = dir.write("Broken.kelto", "not a zip");
  EXPECT_TRUE(cache.coverFor(broken)->empty());
  EXPECT_TRUE(cache.damaged(broken));
  EXPECT_FALSE(cache.damaged(dir.path() + "/Cave"));
  cache.forget(dir.path() + "/Cave");
  // The damaged package holds a place in the cache too: two projects were cached, and forgetting
  // Cave leaves that one.
  EXPECT_EQ(cache.size(), 1u);
}

TEST(LibraryMarks, FirstRunsReturningPeopleHintsAndNotices) {
  klu::testing::TempDir dir;
  const std::string library = dir.path() + "/Kelto";
  ASSERT_TRUE(ensureFolder(library));
  PrefsStore prefs(dir.path() + "/prefs");
  // With no store, each question gets the answer that keeps things quiet: not a first run, hint
  // seen, notice seen.
  EXPECT_FALSE(isFirstRun(nullptr, library));
  EXPECT_TRUE(hintSeen(nullptr));
  EXPECT_TRUE(newerNoticeSeen(nullptr, "x"));
  EXPECT_TRUE(isFirstRun(&prefs, library));
  EXPECT_FALSE(isReturningUser(&prefs, library, false));
  EXPECT_TRUE(isReturningUser(&prefs, library, true));
  // One recent project makes a returning user even when it lies outside the library and the last
  // argument is false.
  addRecent(&prefs, "/elsewhere/Space.kelto");
  EXPECT_TRUE(isReturningUser(&prefs, library, false));
  dir.write("Kelto/Game.kelto", "zip");
  EXPECT_FALSE(isFirstRun(&prefs, library));
  EXPECT_FALSE(hintSeen(&prefs));
  markHintSeen(&prefs);
  EXPECT_TRUE(hintSeen(&prefs));
  // The list keeps 200 ids and drops the oldest: after id0 to id200, id0 is gone and id1 leads.
  // Ids match whole, so the stored id200 does not answer for id2000.
  for (int i = 0; i < 201; ++i) markNewerNoticeSeen(&prefs, "id" + std::to_string(i));
  EXPECT_FALSE(newerNoticeSeen(&prefs, "id0"));
  EXPECT_TRUE(newerNoticeSeen(&prefs, "id1"));
  EXPECT_TRUE(newerNoticeSeen(&prefs, "id200"));
  EXPECT_FALSE(newerNoticeSeen(&prefs, "id2000"));
  const std::string stored = prefs.read("newerSeen");
  // Marking a known id again neither repeats it nor moves it to the end, so its age counts from
  // the first mark.
  markNewerNoticeSeen(&prefs, "id5");
  EXPECT_EQ(prefs.read("newerSeen"), stored);
  EXPECT_EQ(stored.substr(0, 4), "id1\n");
}

}  // namespace
}  // namespace klshell
