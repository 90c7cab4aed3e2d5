// What a Kelto killed while saving leaves, a "<name>.saving" beside the
// file it was writing, goes at the next start: beside a package, in a
// folder project (and its .origin), and in the unsaved store; the project
// itself opens as it was.
#include <gtest/gtest.h>

#include <string>

#include "shells/platform/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(CutShortWrite, TheNextStartTakesWhatAKilledSaveLeftAway) {
  klu::testing::TempDir prefs, folder, library;
  folder.write("settings.keltoproj", R"({"meta": {"projectID": "cut-1"}})");
  folder.write("main.py", "x = 1\n");
  folder.write("main.py.saving", "x = ");  // the write cut short
  ensureFolder(folder.path() + "/.origin");
  folder.write(".origin/main.py", "x = 0\n");
  folder.write(".origin/main.py.saving", "x");
  folder.write("notes.saving", "the person's own");  // no notes beside it: a file of the project
  const std::vector<uint8_t> game = klu::writeStoredZip(
      {{"settings.keltoproj", {'{', '}'}}, {"main.py", {'y', ' ', '=', ' ', '1', '\n'}}}, 0);
  library.write("Game.kelto", game.data(), game.size());
  library.write("Game.kelto.saving", "PK");
  ensureFolder(prefs.path() + "/Unsaved");
  prefs.write("Unsaved/untitled.kelto.saving", "PK\x03");

  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  EXPECT_FALSE(pathExists(prefs.path() + "/Unsaved/untitled.kelto.saving")) << "gone at the start";
  std::string error;
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  EXPECT_FALSE(pathExists(folder.path() + "/main.py.saving"));
  EXPECT_FALSE(pathExists(folder.path() + "/.origin/main.py.saving"));
  EXPECT_EQ(readFileText(folder.path() + "/main.py"), "x = 1\n") << "the project as it was";
  EXPECT_EQ(readFileText(folder.path() + "/notes.saving"), "the person's own");
  ASSERT_TRUE(window->openProject(library.path() + "/Game.kelto", &error)) << error;
  EXPECT_FALSE(pathExists(library.path() + "/Game.kelto.saving"));
  EXPECT_TRUE(pathExists(library.path() + "/Game.kelto"));
  window->close();
}

}  // namespace
}  // namespace klshell
