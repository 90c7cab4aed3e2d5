// What a Kelto killed while saving leaves, a "<name>.saving" beside the
// file it was writing, is settled at the next start: beside a package, in a
// folder project (and its .origin), and in the unsaved store, a copy cut
// short goes and the project opens as it was; a newer copy that reads back
// whole (killed after the write, before its move) takes the file's place,
// so the last save's work is what opens.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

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

std::vector<uint8_t> gamePackage(const char* main) {
  const std::string text = main;
  return klu::writeStoredZip({{"settings.keltoproj", {'{', '}'}}, {"main.py", {text.begin(), text.end()}}}, 0);
}

std::string projectMain(AppWindow& window) {
  int length = 0;
  const uint8_t* bytes = klu_game_file(window.project()->game(), "main.py", &length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(length)) : std::string();
}

TEST(CutShortWrite, ANewerWholeCopyIsTheWorkThatOpens) {
  klu::testing::TempDir prefs, folder, library;
  const int64_t now = int64_t(std::time(nullptr));
  const std::vector<uint8_t> old = gamePackage("y = 1\n"), newer = gamePackage("y = 2\n");
  std::vector<uint8_t> half(newer.begin(), newer.begin() + long(newer.size() / 2));
  struct Case {
    const char* name;
    const std::vector<uint8_t>* copy;
    int64_t copyAge;  // seconds before now; the package itself is 100 s old
    const char* opens;
  };
  const Case cases[] = {
      {"Newer", &newer, 10, "y = 2\n"},
      {"Older", &newer, 200, "y = 1\n"},
      {"Half", &half, 10, "y = 1\n"},
  };
  for (const Case& c : cases) {
    const std::string package = library.write(std::string(c.name) + ".kelto", old.data(), old.size());
    library.write(std::string(c.name) + ".kelto.saving", c.copy->data(), c.copy->size());
    ASSERT_TRUE(setFileTimes(package, now - 100));
    ASSERT_TRUE(setFileTimes(package + ".saving", now - c.copyAge));
  }
  folder.write("settings.keltoproj", R"({"meta": {"projectID": "cut-2"}})");
  folder.write("main.py", "x = 1\n");
  folder.write("settings.keltoproj.saving", R"({"meta": {"projectID": "cut-2"}, "title": "Newer"})");
  ASSERT_TRUE(setFileTimes(folder.path() + "/settings.keltoproj", now - 100));
  ensureFolder(prefs.path() + "/Unsaved");
  prefs.write("Unsaved/untitled.kelto.saving", newer.data(), newer.size());

  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  EXPECT_FALSE(pathExists(prefs.path() + "/Unsaved/untitled.kelto.saving"));
  std::vector<uint8_t> stored;
  EXPECT_TRUE(readWholeFile(prefs.path() + "/Unsaved/untitled.kelto", stored) && stored == newer)
      << "the unsaved project's last save is kept";
  std::string error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string package = library.path() + "/" + c.name + ".kelto";
    ASSERT_TRUE(window->openProject(package, &error)) << error;
    EXPECT_EQ(projectMain(*window), c.opens);
    EXPECT_FALSE(pathExists(package + ".saving"));
  }
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  EXPECT_FALSE(pathExists(folder.path() + "/settings.keltoproj.saving"));
  EXPECT_NE(readFileText(folder.path() + "/settings.keltoproj").find("\"Newer\""), std::string::npos);
  window->close();
}

}  // namespace
}  // namespace klshell
