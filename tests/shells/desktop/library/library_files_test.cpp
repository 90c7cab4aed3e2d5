// Folder projects as package bytes and new projects made from package
// bytes, read back through the core.
#include "shells/desktop/library/library_files.h"

#include <gtest/gtest.h>

#include <regex>

#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// Checks that a project folder turns into package bytes, and that a new project made from such
// bytes gets an identity of its own. The two helpers open the bytes again with the game core
// through its C interface, so the expectations rest on what the core reads. Bytes that the core
// cannot open give an empty list or an empty text, which then fails the comparison in the test.
// Each test lays out its folders in a temporary folder of its own.
std::vector<std::string> packageNames(const std::vector<uint8_t>& package) {
  std::vector<std::string> out;
  KLUGame* game = klu_game_create();
  if (klu_game_open(game, "", package.data(), unsigned(package.size())))
    for (int i = 0; i < klu_game_file_count(game); ++i) out.push_back(klu_game_file_path(game, unsigned(i)));
  klu_game_destroy(game);
  // Sorted so that the comparison does not depend on the order in which the core lists the files.
  std::sort(out.begin(), out.end());
  return out;
}

std::string settingsOf(const std::vector<uint8_t>& package) {
  KLUGame* game = klu_game_create();
  std::string text;
  if (klu_game_open(game, "", package.data(), unsigned(package.size()))) {
    int length = 0;
    const uint8_t* bytes = klu_game_file(game, "settings.keltoproj", &length);
    // The text is copied while the game is still alive, so the result does not depend on it after
    // the destroy below.
    if (bytes) text.assign(reinterpret_cast<const char*>(bytes), size_t(length));
  }
  klu_game_destroy(game);
  return text;
}

TEST(LibraryFiles, AFolderProjectBecomesItsTopLevelFilesAndOrigin) {
  klu::testing::TempDir dir;
  ASSERT_TRUE(ensureFolder(dir.path() + "/Cave"));
  dir.write("Cave/settings.keltoproj", "{}");
  dir.write("Cave/main.py", "def update():\n    pass\n");
  dir.write("Cave/.credits.json", "[]");
  dir.write("Cave/.gitignore", "*");
  dir.write("Cave/notes.md", "");
  ASSERT_TRUE(ensureFolder(dir.path() + "/Cave/art"));
  dir.write("Cave/art/hero.png", "png");
  ASSERT_TRUE(ensureFolder(dir.path() + "/Cave/.origin"));
  dir.write("Cave/.origin/main.py", "def update():\n    pass\n");
  std::vector<uint8_t> package;
  ASSERT_TRUE(loadFolderAsPackage(dir.path() + "/Cave", package));
  // The hidden .credits.json and .origin/main.py are kept while .gitignore and art/hero.png are
  // left out; the empty notes.md still counts as a file.
  EXPECT_EQ(packageNames(package), (std::vector<std::string>{".credits.json", ".origin/main.py", "main.py", "notes.md",
                                                             "settings.keltoproj"}));
  ASSERT_TRUE(ensureFolder(dir.path() + "/Plain"));
  dir.write("Plain/main.py", "x = 1\n");
  // The vector still holds Cave's bytes here, so the check for emptiness below shows that a
  // refused folder also clears the output.
  EXPECT_FALSE(loadFolderAsPackage(dir.path() + "/Plain", package));
  EXPECT_TRUE(package.empty());
}

TEST(LibraryFiles, ANewProjectGetsANewIdAndItsCreationTime) {
  klu::testing::TempDir dir;
  ASSERT_TRUE(ensureFolder(dir.path() + "/Cave"));
  dir.write("Cave/settings.keltoproj", R"({"meta":{"projectID":"OLD"}})");
  dir.write("Cave/main.py", "def update():\n    pass\n");
  std::vector<uint8_t> package;
  ASSERT_TRUE(loadFolderAsPackage(dir.path() + "/Cave", package));
  std::string id = "untouched";
  // With no package to copy, the result is empty and the caller's id must stay as it was.
  EXPECT_TRUE(newProjectPackage({}, "", &id, "").empty());
  EXPECT_EQ(id, "untouched");
  const std::vector<uint8_t> copy = newProjectPackage(package, "", &id, "");
  ASSERT_FALSE(copy.empty());
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << id;
  const std::string settings = settingsOf(copy);
  EXPECT_NE(settings.find("\"projectID\":\"" + id + "\""), std::string::npos) << settings;
  EXPECT_EQ(settings.find("OLD"), std::string::npos) << settings;
  // The first ten characters are the date, so seconds that pass between the copy and this check do
  // not matter.
  EXPECT_NE(settings.find("\"createdAt\":\"" + utcTimestamp().substr(0, 10)), std::string::npos) << settings;
  EXPECT_NE(newGuidText(), newGuidText());
  EXPECT_TRUE(std::regex_match(utcTimestamp(), std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")));
}

}  // namespace
}  // namespace klshell
