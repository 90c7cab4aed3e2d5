// The home's project rows built from a library folder, the recent
// projects and the unsaved store as they lie on disk.
#include "shells/desktop/library/library_rows.h"

#include <gtest/gtest.h>

#include "shells/desktop/library/library_catalogues.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Lays out a library folder, an unsaved store and a list of recents on disk, then checks the rows
// built from them: their order, flags, titles, covers and the map from row id to path. The open
// unsaved project comes first, then the kept one, then the recents, then what else the library
// holds. The last test needs no disk and checks only how a path becomes a row id.
TEST(LibraryRows, RowsInTheHomesOrderWithTheirFlagsAndCovers) {
  klu::testing::TempDir dir;
  const std::string library = dir.path() + "/Kelto", unsaved = dir.path() + "/unsaved";
  ASSERT_TRUE(ensureFolder(library + "/Cave") && ensureFolder(unsaved));
  dir.write("Kelto/Cave/settings.keltoproj", "{}");
  dir.write("Kelto/Cave/cover.png", "cave cover");
  std::vector<uint8_t> package;
  // Space and the kept Moon are both made from Cave's bytes, which is why their covers are
  // expected to equal Cave's picture.
  ASSERT_TRUE(loadFolderAsPackage(library + "/Cave", package));
  ASSERT_TRUE(writeFileSafely(library + "/Space.kelto", package.data(), package.size(), nullptr));
  dir.write("Kelto/Broken.kelto", "not a zip");
  dir.write("Kelto/Caf\xE9.kelto", "also not a zip");
  ASSERT_TRUE(saveUnsavedProject(unsaved, package, "ID-KEPT", "Moon", nullptr));
  PrefsStore prefs(dir.path() + "/prefs");
  // No such file is ever written. It is added before Space, so Space, the later one, is listed
  // ahead of it.
  addRecent(&prefs, dir.path() + "/Gone.kelto");
  addRecent(&prefs, library + "/Space.kelto");

  OpenUnsavedProject open{"ID-OPEN", "Robot Run", false, {}};
  CoverCache covers;
  std::map<std::string, std::string> rowPaths;
  // Answers every variable with an empty text, so the machine's own environment cannot change the
  // rows.
  const EnvLookup env = [](const char*) { return std::string(); };
  const auto rows = libraryRows({library, unsaved, &prefs, &open}, covers, rowPaths, env);
  // One open, one kept, two recents (Space and Gone) and three others from the library (Cave,
  // Broken and Caf\xE9). Space is in the library too but gets a single row.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].id, "unsaved:ID-OPEN");
  EXPECT_EQ(rows[0].flags, 8u);
  EXPECT_EQ(rows[1].id, "unsaved:ID-KEPT");
  // 40 is 8 + 32: the open row's bit and one more.
  EXPECT_EQ(rows[1].flags, 40u);
  ASSERT_TRUE(rows[1].cover) << "a kept unsaved project shows its own picture";
  EXPECT_EQ(*rows[1].cover, std::vector<uint8_t>({'c', 'a', 'v', 'e', ' ', 'c', 'o', 'v', 'e', 'r'}));
  EXPECT_EQ(rows[2].title, "Space");
  EXPECT_EQ(rows[2].flags, 3u);
  ASSERT_TRUE(rows[2].cover);
  EXPECT_EQ(*rows[2].cover, std::vector<uint8_t>({'c', 'a', 'v', 'e', ' ', 'c', 'o', 'v', 'e', 'r'}));
  EXPECT_FALSE(rows[3].cover);
  EXPECT_EQ(rows[3].title, "Gone");
  EXPECT_EQ(rows[3].flags, 6u);
  EXPECT_EQ(rows[3].subtitle, "");
  // The library's others, newest first; the damaged ones are listed and marked.
  uint32_t damaged = 0, folders = 0;
  for (size_t i = 4; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].flags & kRowInLibrary);
    if (rows[i].flags & kRowDamaged) ++damaged;
    if (rows[i].subtitle == "Folder") ++folders;
  }
  EXPECT_EQ(damaged, 2u);
  EXPECT_EQ(folders, 1u);
  EXPECT_EQ(rowPaths[rowIdFor(library + "/Space.kelto")], library + "/Space.kelto");
  // The open project has no path on disk, so its id must not enter the map.
  EXPECT_EQ(rowPaths.count("unsaved:ID-OPEN"), 0u);

  // The open project that the store also keeps is listed once, first, as worth keeping.
  open.projectId = "ID-KEPT";
  const auto again = libraryRows({library, unsaved, &prefs, &open}, covers, rowPaths, env);
  // The open and the kept project now share an id and merge into one row, so seven rows become
  // six.
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(again[0].flags, 40u);
  EXPECT_EQ(again[1].title, "Space");
}

TEST(LibraryRows, IdsLastAcrossFormsOfAPath) {
  // Doubled and trailing slashes do not change the id, but the case of a letter does.
  EXPECT_EQ(rowIdFor("/games/Cave"), rowIdFor("/games//Cave/"));
  EXPECT_NE(rowIdFor("/games/Cave"), rowIdFor("/games/cave"));
  EXPECT_EQ(rowIdFor(""), "p14650fb0739d0383");
  EXPECT_EQ(rowIdFor("/a").size(), 17u);
}

}  // namespace
}  // namespace klshell
