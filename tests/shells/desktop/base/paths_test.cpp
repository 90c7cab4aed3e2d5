// Where the shell keeps things (XDG folders, KELTO_LIBRARY_DIR) and how it
// compares paths: canonical, absolute and case-sensitive.
#include <gtest/gtest.h>

#include <unistd.h>

#include "shells/desktop/base/paths.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/base/env_table.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(Paths, CanonicalFormsAndComparisons) {
  EXPECT_EQ(normalPath("/home/me/Game/"), "/home/me/Game");
  EXPECT_EQ(normalPath("/"), "/");
  // Repeated slashes collapse, "." is dropped and "a/.." cancels out, which leaves /home/me/Game.
  EXPECT_EQ(normalPath("//home//me/./a/../Game"), "/home/me/Game");
  // An empty path stays empty; it does not turn into the current folder.
  EXPECT_EQ(normalPath(""), "");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // A relative path is taken from the current folder. Both sides are normalised, so the form in
  // which getcwd gives the folder does not matter.
  EXPECT_EQ(normalPath("rel/x"), normalPath(std::string(cwd) + "/rel/x"));
  EXPECT_TRUE(samePath("/home/me/Game/", "/home/me/Game"));
  EXPECT_FALSE(samePath("/home/me/game", "/home/me/Game"));
  // A folder is not inside itself. The next line shows that whole names are compared:
  // "/p/ProjectsOld" begins with the same text but is another folder.
  EXPECT_FALSE(isInsideFolder("/p/Projects", "/p/Projects"));
  EXPECT_FALSE(isInsideFolder("/p/ProjectsOld/x", "/p/Projects"));
  EXPECT_TRUE(isInsideFolder("/p/Projects/x", "/p/Projects/"));
  EXPECT_FALSE(isInsideFolder("/p/projects/x", "/p/Projects"));
  // The root already ends in a slash, so it needs care; an empty folder, by contrast, contains
  // nothing.
  EXPECT_TRUE(isInsideFolder("/x", "/"));
  EXPECT_FALSE(isInsideFolder("/x", ""));
}

TEST(Paths, FoldersFromTheEnvironment) {
  klu::testing::TempDir dir;
  // The table stands in for the process environment, so the results do not depend on who runs the
  // test.
  auto env = test::tableEnvironment({{"HOME", dir.path()}});
  EXPECT_EQ(configFolder(env), dir.path() + "/.config/kelto");
  EXPECT_EQ(dataFolder(env), dir.path() + "/.local/share/kelto");
  EXPECT_EQ(libraryFolder(env), dir.path() + "/Documents/Kelto");
  ASSERT_TRUE(ensureFolder(dir.path() + "/.config"));
  std::string dirs = "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  ASSERT_TRUE(writeFileSafely(dir.path() + "/.config/user-dirs.dirs", dirs.data(), dirs.size(), nullptr));
  // The same environment now gives another answer, because the documents folder is read from
  // user-dirs.dirs at each call and $HOME in it is filled in.
  EXPECT_EQ(libraryFolder(env), dir.path() + "/Docs/Kelto");
  // This folder is the library itself: nothing is appended, a relative value is made absolute and
  // the last slash goes.
  auto chosen = test::tableEnvironment({{"HOME", dir.path()}, {"KELTO_LIBRARY_DIR", "relative/lib/"}});
  EXPECT_EQ(libraryFolder(chosen), normalPath("relative/lib"));
  auto xdg = test::tableEnvironment({{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "relative"}});
  EXPECT_EQ(configFolder(xdg), "/c/kelto");
  // A relative XDG folder is ignored, as the base-directory rules say.
  EXPECT_EQ(dataFolder(xdg), "/h/.local/share/kelto");
  // Without HOME there is nothing to build on, so the result is empty and not a path from the
  // root.
  EXPECT_EQ(libraryFolder(test::tableEnvironment({})), "");
}

TEST(Paths, PlaceLabels) {
  // The configuration folder does not exist, so no user-dirs.dirs can rename the places and the
  // default names apply.
  auto env = test::tableEnvironment({{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/nonexistent"}});
  const std::string library = "/home/me/Documents/Kelto";
  struct Case {
    const char* path;
    const char* label;
  };
  // The closest place wins: a project in the library is "On This Computer", though it also lies in
  // Documents and in the home folder. The library folder is not inside itself, so it falls back to
  // "Documents". Outside the home folder there is no label.
  const Case cases[] = {
      {"/home/me/Documents/Kelto/Game", "On This Computer"}, {"/home/me/Documents/Game", "Documents"},
      {"/home/me/Desktop/x.kelto", "Desktop"},         {"/home/me/Downloads/x.kelto", "Downloads"},
      {"/home/me/games/x", "Home Folder"},             {"/srv/games/x", ""},
      {"/home/me/Documents/Kelto", "Documents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(placeLabel(c.path, library, env), c.label);
  }
}

TEST(Paths, FolderProjectsAndTheirTimes) {
  klu::testing::TempDir dir;
  std::string project = dir.path() + "/Game";
  ASSERT_TRUE(ensureFolder(project + "/sub/deeper"));
  EXPECT_FALSE(isFolderProject(project));
  // The settings file has to lie directly in the folder; one in a subfolder does not make the
  // parent a project.
  ASSERT_TRUE(writeFileSafely(project + "/sub/settings.keltoproj", "{}", 2, nullptr));
  EXPECT_FALSE(isFolderProject(project));
  ASSERT_TRUE(writeFileSafely(project + "/settings.keltoproj", "{}", 2, nullptr));
  EXPECT_TRUE(isFolderProject(project));
  uint64_t before = newestWriteTime(project, 1);
  EXPECT_GT(before, 0u);
  // A pause, so that the next write gets a later time than the one before, even on a coarse file
  // clock.
  usleep(20000);
  ASSERT_TRUE(writeFileSafely(project + "/sub/deeper/far.txt", "x", 1, nullptr));
  // Creating far.txt also changes the time of the folder "deeper", so this shows that its folder
  // time is not counted either.
  EXPECT_EQ(newestWriteTime(project, 1), before);
  usleep(20000);
  ASSERT_TRUE(writeFileSafely(project + "/sub/near.txt", "x", 1, nullptr));
  EXPECT_GT(newestWriteTime(project, 1), before);
  EXPECT_GE(modifiedTime(project), newestWriteTime(project, 1));
  // A missing path gives 0, which sorts as older than any real time.
  EXPECT_EQ(modifiedTime(dir.path() + "/none"), 0u);
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

TEST(Paths, UserDirsEntries) {
  const char* text =
      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME\"\nXDG_DOWNLOAD_DIR=\"relative\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/a/../Docs/\"\nXDG_MUSIC_DIR=\"/srv/music\nXDG_VIDEOS_DIR=\"/srv/videos\"\n";
  struct Case {
    const char* kind;
    const char* home;
    const char* folder;
  };
  // Only an absolute folder other than the home folder itself is accepted. "$HOME" alone, a
  // relative path, a missing closing quote and an absent entry all give "". "/srv/videos" needs no
  // home, while "$HOME/a/../Docs/" does, and comes back normalised.
  const Case cases[] = {
      {"DOCUMENTS", "/home/me", "/home/me/Docs"}, {"DESKTOP", "/home/me", ""}, {"DOWNLOAD", "/home/me", ""},
      {"MUSIC", "/home/me", ""},                  {"VIDEOS", "", "/srv/videos"}, {"DOCUMENTS", "", ""},
      {"PICTURES", "/home/me", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(userDirsEntry(text, c.kind, c.home), c.folder);
  }
}

}  // namespace
}  // namespace klshell
