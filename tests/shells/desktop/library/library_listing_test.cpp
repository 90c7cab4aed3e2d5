// The home library's projects as they lie on disk: listing and its order,
// display names, safe and free names, renames that never replace, and
// projects moved to the trash and restored from it.
#include "shells/desktop/library/library_listing.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "shells/desktop/library/library_files.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/window/window_hooks.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Sets a path's modification time to `seconds` after 2026-01-01.
void setTime(const std::string& path, int64_t seconds) {
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = 1767225600 + seconds;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::string folderProject(const klu::testing::TempDir& dir, const std::string& name, int64_t fileTime,
                          int64_t folderTime) {
  const std::string folder = dir.path() + "/" + name;
  EXPECT_TRUE(ensureFolder(folder));
  dir.write(name + "/settings.keltoproj", "{}");
  dir.write(name + "/main.py", "def update():\n    pass\n");
  setTime(folder + "/settings.keltoproj", fileTime);
  setTime(folder + "/main.py", fileTime);
  setTime(folder, folderTime);
  return folder;
}

std::vector<std::string> names(const std::vector<LibraryEntry>& entries) {
  std::vector<std::string> out;
  for (const LibraryEntry& e : entries) out.push_back(e.name + (e.isFolder ? "/" : ""));
  return out;
}

TEST(LibraryListing, NewestFirstAndEqualTimesByTheLaterName) {
  klu::testing::TempDir dir;
  setTime(dir.write("B.kelto", "zip"), 36000);
  setTime(dir.write("A.kelto", "zip"), 36000);
  folderProject(dir, "C", 39600, 100);
  // The folder's own time counts when it is newer than every file in it.
  folderProject(dir, "D", 100, 40000);
  const std::vector<LibraryEntry> entries = listLibrary(dir.path());
  EXPECT_EQ(names(entries), (std::vector<std::string>{"D/", "C/", "B", "A"}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].path, dir.path() + "/C");
  EXPECT_EQ(entries[1].modified, (uint64_t(1767225600 + 39600) + 11644473600ull) * 10000000ull);
}

TEST(LibraryListing, OnlyProjectsOfTheFirstLevelAreListed) {
  klu::testing::TempDir dir;
  dir.write(".old.kelto", "zip");
  folderProject(dir, ".work", 1, 1);
  dir.write("Game.KELTO", "zip");
  dir.write(".kelto", "zip");
  dir.write("notes.txt", "hello");
  ASSERT_TRUE(ensureFolder(dir.path() + "/Plain folder"));
  ASSERT_TRUE(ensureFolder(dir.path() + "/Deeper"));
  folderProject(dir, "Deeper/Inner", 1, 1);
  // A damaged package and one whose name is not UTF-8 are listed with the others.
  dir.write("Broken.kelto", "not a zip at all");
  dir.write("Caf\xE9.kelto", "zip");
  EXPECT_EQ(names(listLibrary(dir.path())).size(), 3u);
  std::vector<std::string> sorted = names(listLibrary(dir.path()));
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Broken", "Caf\xEF\xBF\xBD", "Game"}));
  EXPECT_TRUE(listLibrary("").empty());
  EXPECT_TRUE(listLibrary(dir.path() + "/none").empty());
}

TEST(LibraryListing, SafeFileNames) {
  const struct {
    const char* typed;
    const char* safe;
  } cases[] = {
      {"  ..My/Game?.  ", "My-Game-"}, {"...", ""},          {"con", "con Game"}, {"LPT9", "LPT9 Game"},
      {"con.txt", "con.txt"},          {"Level:1", "Level-1"}, {"a\tb", "a-b"},    {"- Rocket", "Rocket"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileSafeName(c.typed), c.safe) << c.typed;
}

TEST(LibraryListing, FreeNamesSkipEveryTakenNameWhateverItsCase) {
  klu::testing::TempDir dir;
  EXPECT_EQ(freeProjectPath(dir.path(), "", false), dir.path() + "/My Game.kelto");
  dir.write("My Game.kelto", "zip");
  EXPECT_EQ(freeProjectPath(dir.path(), "  My Game ", false), dir.path() + "/My Game 2.kelto");
  ASSERT_TRUE(ensureFolder(dir.path() + "/my game 2"));
  EXPECT_EQ(freeProjectPath(dir.path(), "My Game", true), dir.path() + "/My Game 3");
  dir.write("Space.kelto", "zip");
  EXPECT_EQ(freeProjectPath(dir.path(), "Space", true), dir.path() + "/Space 2");
  // A name the project model refuses takes the default name.
  EXPECT_EQ(freeProjectPath(dir.path(), "con.txt", false), dir.path() + "/My Game 3.kelto");
}

TEST(LibraryListing, RenamesNeverReplaceAnotherProject) {
  klu::testing::TempDir dir;
  const std::string space = dir.write("Space.kelto", "space");
  EXPECT_EQ(renameProject(dir.path(), space, "Space"), space);
  const std::string moon = dir.write("Moon.kelto", "moon");
  EXPECT_EQ(renameProject(dir.path(), space, "Moon"), "");
  ASSERT_TRUE(ensureFolder(dir.path() + "/Sun"));
  EXPECT_EQ(renameProject(dir.path(), space, "Sun"), "");
  const std::string cave = folderProject(dir, "Cave", 1, 1);
  EXPECT_EQ(renameProject(dir.path(), cave, "Moon"), "");
  EXPECT_EQ(renameProject(dir.path(), space, "..."), "");
  EXPECT_EQ(renameProject(dir.path(), space, "con.txt"), "");
  EXPECT_EQ(renameProject(dir.path(), space, "Mars\xFF"), "");
  for (const auto& [path, text] : {std::pair{space, "space"}, std::pair{moon, "moon"}}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  }
  const std::string renamed = renameProject(dir.path(), space, "space");
  EXPECT_EQ(renamed, dir.path() + "/space.kelto");
  EXPECT_FALSE(pathExists(space));
  EXPECT_EQ(renameProject(dir.path(), cave, "Deep Cave"), dir.path() + "/Deep Cave");
  EXPECT_TRUE(isFolderProject(dir.path() + "/Deep Cave"));
}

TEST(LibraryListing, MembershipOfTheLibrary) {
  klu::testing::TempDir dir;
  const std::string package = dir.write("Game.kelto", "zip");
  const std::string cave = folderProject(dir, "Cave", 1, 1);
  EXPECT_TRUE(isLibraryProject(dir.path(), package));
  EXPECT_TRUE(isLibraryProject(dir.path(), cave + "/"));
  EXPECT_FALSE(isLibraryProject(dir.path(), dir.path() + "/Gone.kelto"));
  EXPECT_FALSE(isLibraryProject(dir.path(), dir.write("notes.txt", "x")));
  EXPECT_FALSE(isLibraryProject("", package));
  EXPECT_FALSE(isLibraryProject(cave, package));
}

// What the freedesktop trash records for a trashed file: its original path.
std::string trashedFrom(const std::string& trash, const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(trash + "/info/" + name + ".trashinfo", bytes)) return "";
  const std::string info(bytes.begin(), bytes.end());
  const size_t at = info.find("\nPath=");
  return at == std::string::npos ? "" : info.substr(at + 6, info.find('\n', at + 6) - at - 6);
}

// The trash checks run each in a process of its own, started with a home
// folder and XDG_DATA_HOME of the check's own: GIO reads both once per
// process, so a check that ran after another suite's (or another check's)
// would trash into a home that is not its own. The home trash is the one
// on the home's device.
constexpr const char kTrashHomeVariable[] = "KELTO_TEST_TRASH_HOME";

struct TrashHome {
  std::string root = std::getenv(kTrashHomeVariable) ? std::getenv(kTrashHomeVariable) : "";
  std::string home = root + "/home", data = root + "/data", library = home + "/Kelto";
  TrashHome() { EXPECT_TRUE(ensureFolder(library) && ensureFolder(data)); }
};

#define KELTO_TRASH_CHECK(name)                                                          \
  TEST(LibraryTrashChild, name) {                                                        \
    if (!std::getenv(kTrashHomeVariable)) GTEST_FAIL() << "runs as LibraryFiles' child"; \
    name##Check();                                                                       \
  }                                                                                      \
  void name##Check()

void ProjectsGoToTheTrashAndCanBeRestoredCheck();
void TheWindowsTrashHookMovesAFileToTheTrashCheck();
void AFailedTrashLeavesTheProjectInPlaceCheck();

TEST(LibraryFiles, EachTrashCheckRunsInAProcessWhereGioReadsItsOwnHome) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  for (const char* check : {"ProjectsGoToTheTrashAndCanBeRestored", "TheWindowsTrashHookMovesAFileToTheTrash",
                            "AFailedTrashLeavesTheProjectInPlace"}) {
    SCOPED_TRACE(check);
    klu::testing::TempDir dir;
    const test::ChildResult r = test::runChild(
        {self, std::string("--gtest_filter=LibraryTrashChild.") + check},
        {{std::string(kTrashHomeVariable) + "=" + dir.path(), "HOME=" + dir.path() + "/home",
          "XDG_DATA_HOME=" + dir.path() + "/data"}});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out;
  }
}

KELTO_TRASH_CHECK(ProjectsGoToTheTrashAndCanBeRestored) {
  TrashHome t;
  const std::string &library = t.library, &data = t.data;
  const std::string package = library + "/Space.kelto";
  ASSERT_TRUE(writeFileSafely(package, "zip", 3, nullptr));
  ASSERT_TRUE(ensureFolder(library + "/Cave"));
  ASSERT_TRUE(writeFileSafely(library + "/Cave/settings.keltoproj", "{}", 2, nullptr));

  std::string error;
  EXPECT_TRUE(moveToRecycleBin(package, &error)) << error;
  EXPECT_TRUE(moveToRecycleBin(library + "/Cave", &error)) << error;
  EXPECT_TRUE(listLibrary(library).empty());
  const std::string trash = data + "/Trash";
  EXPECT_TRUE(pathExists(trash + "/files/Space.kelto"));
  EXPECT_TRUE(isFolderProject(trash + "/files/Cave"));
  EXPECT_EQ(trashedFrom(trash, "Space.kelto"), package);
  EXPECT_EQ(trashedFrom(trash, "Cave"), library + "/Cave");

  // Restored as a file manager does: moved back to the recorded path.
  ASSERT_TRUE(renameFile(trash + "/files/Space.kelto", trashedFrom(trash, "Space.kelto")));
  EXPECT_EQ(names(listLibrary(library)), (std::vector<std::string>{"Space"}));

  error.clear();
  EXPECT_FALSE(moveToRecycleBin(library + "/Gone.kelto", &error));
  EXPECT_EQ(error, "it is not there any more");
}

// The window's own trash hook, which takes the files a package project no
// longer holds, is the same trash.
KELTO_TRASH_CHECK(TheWindowsTrashHookMovesAFileToTheTrash) {
  TrashHome t;
  const std::string file = t.home + "/old_sprite.png";
  ASSERT_TRUE(writeFileSafely(file, "png", 3, nullptr));
  std::string error;
  EXPECT_TRUE(defaultWindowSystem().trash(file, &error)) << error;
  EXPECT_FALSE(pathExists(file));
  EXPECT_EQ(trashedFrom(t.data + "/Trash", "old_sprite.png"), file);
}

KELTO_TRASH_CHECK(AFailedTrashLeavesTheProjectInPlace) {
  TrashHome t;
  const std::string &library = t.library, &data = t.data;
  const std::string package = library + "/Space.kelto";
  ASSERT_TRUE(writeFileSafely(package, "zip", 3, nullptr));
  // A trash that cannot be made: a file stands where its folder would go.
  ASSERT_TRUE(writeFileSafely(data + "/Trash", "x", 1, nullptr));
  std::string error;
  EXPECT_FALSE(moveToRecycleBin(package, &error));
  EXPECT_EQ(error.rfind("the trash refused it (", 0), 0u) << error;
  EXPECT_TRUE(pathExists(package));
}

}  // namespace
}  // namespace klshell
