// The shell's questions for files: each asks with its fixed type, name,
// folder and title, and what comes back is the path it hands on.
#include "shells/desktop/window/file_dialogs.h"

#include <gtest/gtest.h>

namespace klshell {
namespace {

// Answers the last question with `answer` (or cancels when it is empty).
struct Asked {
  // Both fields are static and outlive a test, so `answer` has to be set before each question and
  // `last` holds only the latest request. They are static because `show` is passed as a plain
  // function and has no object to keep state in.
  static inline FileDialogRequest last;
  static inline std::vector<std::string> answer;
  static bool show(const FileDialogRequest& r, std::vector<std::string>& paths) {
    // Recorded before the cancel check, so a cancelled question can still be inspected; `paths` is
    // left untouched in that case.
    last = r;
    if (answer.empty()) return false;
    paths = answer;
    return true;
  }
};

TEST(FileQuestions, EachKindAsksWithItsOwnTypeAndTitle) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and reach the fake dialog
    // through `Asked::show`.
    bool (*ask)(std::string&);
    FileDialogKind kind;
    const char* title;
    const char* filter;
    std::vector<std::string> patterns;
    const char* fileName;
    // Whether a start folder is expected at all; its path is not compared.
    bool folder;
  };
  using K = FileDialogKind;
  // In the sound row one text serves as both title and filter name, and "*.wav;*.ogg" must arrive
  // split at the semicolon into two patterns.
  const Case cases[] = {
      {"project", [](std::string& p) { return pickProjectFile(p, Asked::show); }, K::open, "Open a Kelto project",
       "Kelto project (*.kelto)", {"*.kelto"}, "", false},
      {"project copy", [](std::string& p) { return pickProjectSavePath("Game", p, Asked::show); }, K::save, "",
       "Kelto project (*.kelto)", {"*.kelto"}, "Game", false},
      {"zip", [](std::string& p) { return pickExportZipPath("Game-web", p, Asked::show); }, K::save, "Export",
       "ZIP archive (*.zip)", {"*.zip"}, "Game-web", false},
      {"screenshot", [](std::string& p) { return pickScreenshotPath("shot", p, Asked::show); }, K::save,
       "Save Screenshot", "PNG image (*.png)", {"*.png"}, "shot", true},
      {"json", [](std::string& p) { return pickJsonSavePath("data", p, Asked::show); }, K::save, "", "JSON (*.json)",
       {"*.json"}, "data", true},
      {"gif", [](std::string& p) { return pickSpriteExportPath("hero", true, p, Asked::show); }, K::save,
       "Export Sprite", "GIF image (*.gif)", {"*.gif"}, "hero", false},
      {"png", [](std::string& p) { return pickSpriteExportPath("hero", false, p, Asked::show); }, K::save,
       "Export Sprite", "PNG image (*.png)", {"*.png"}, "hero", false},
      {"sound", [](std::string& p) { return pickOpenFile("Sound (*.wav; *.ogg)", "*.wav;*.ogg", p, Asked::show); },
       K::open, "Sound (*.wav; *.ogg)", "Sound (*.wav; *.ogg)", {"*.wav", "*.ogg"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty answer cancels, so one call checks both the request that was made and that the
    // output survives.
    Asked::answer = {};
    std::string path = "unchanged";
    EXPECT_FALSE(c.ask(path));
    EXPECT_EQ(path, "unchanged") << "cancelling leaves the output alone";
    const FileDialogRequest& r = Asked::last;
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.filterName, c.filter);
    EXPECT_EQ(r.patterns, c.patterns);
    EXPECT_EQ(r.fileName, c.fileName);
    EXPECT_EQ(!r.startFolder.empty(), c.folder);
  }
}

TEST(FileQuestions, ASavedNameWithoutExtensionGetsTheDefaultOne) {
  struct Case {
    const char* chosen;
    const char* kept;
  };
  // Only a dot inside the last path component, with text on both sides, counts as an extension:
  // the one in "v1.2" belongs to a folder, and the one starting ".hidden" is part of the name. A
  // trailing dot is absorbed, so "Game." does not become "Game..kelto", and a different extension
  // such as ".zip" is kept.
  const Case cases[] = {
      {"/p/Game", "/p/Game.kelto"},   {"/p/Game.kelto", "/p/Game.kelto"}, {"/p/v1.2/Game", "/p/v1.2/Game.kelto"},
      {"/p/Game.", "/p/Game.kelto"},  {"/p/.hidden", "/p/.hidden.kelto"}, {"/p/Game.zip", "/p/Game.zip"},
  };
  for (const Case& c : cases) {
    Asked::answer = {c.chosen};
    std::string path;
    EXPECT_TRUE(pickProjectSavePath("Game", path, Asked::show));
    EXPECT_EQ(path, c.kept) << c.chosen;
  }
  Asked::answer = {"/p/Game"};
  std::string path;
  EXPECT_TRUE(pickProjectFile(path, Asked::show));
  EXPECT_EQ(path, "/p/Game") << "an opened file is taken as it is named";
}

TEST(FileQuestions, TheWindowsGenericQuestionsFindTheirFixedTypes) {
  Asked::answer = {"/p/shot"};
  std::string path;
  // Only the pattern is passed in, yet the filter name and start folder asserted below come out
  // filled.
  EXPECT_TRUE(askSavePath("Save Screenshot", "shot", "*.png", path, Asked::show));
  EXPECT_EQ(path, "/p/shot.png");
  EXPECT_EQ(Asked::last.filterName, "PNG image (*.png)");
  EXPECT_FALSE(Asked::last.startFolder.empty()) << "screenshots start in the pictures folder";
  Asked::answer = {"/p/level"};
  // With several patterns the first one supplies the default extension, so "level" becomes
  // "level.tilemap".
  EXPECT_TRUE(askSavePath("Save Level", "level", "*.tilemap;*.txt", path, Asked::show));
  EXPECT_EQ(path, "/p/level.tilemap");
  EXPECT_EQ(Asked::last.patterns, std::vector<std::string>({"*.tilemap", "*.txt"}));
  EXPECT_EQ(Asked::last.title, "Save Level");
  Asked::answer = {"/p/a.ttf"};
  EXPECT_TRUE(askOpenFile("Import Font", "Font (*.ttf; *.otf)", "*.ttf;*.otf", path, Asked::show));
  EXPECT_EQ(Asked::last.title, "Import Font");
  EXPECT_EQ(Asked::last.filterName, "Font (*.ttf; *.otf)");
  EXPECT_EQ(path, "/p/a.ttf");
}

TEST(FileQuestions, ImportTakesEveryChosenFileInOrder) {
  Asked::answer = {"/a/1.png", "/b/2.wav", "/c/3.ogg"};
  // The old entry shows that the chosen files replace the list instead of being appended to it.
  std::vector<std::string> paths = {"old"};
  EXPECT_TRUE(pickOpenFiles("Import Images or Sounds…", "*.png;*.wav;*.ogg", paths, Asked::show));
  EXPECT_EQ(paths, Asked::answer);
  EXPECT_EQ(Asked::last.kind, FileDialogKind::openMany);
  // One empty path is not a cancel: `show` returns true, and the question itself must drop the
  // entry and report false. Unlike the cancel below, this clears the caller's list.
  Asked::answer = {""};
  EXPECT_FALSE(pickOpenFiles("Import", "*.png", paths, Asked::show));
  EXPECT_TRUE(paths.empty()) << "nothing with a path: the list comes back empty";
  Asked::answer = {};
  paths = {"old"};
  EXPECT_FALSE(pickOpenFiles("Import", "*.png", paths, Asked::show));
  EXPECT_EQ(paths, std::vector<std::string>({"old"}));
}

}  // namespace
}  // namespace klshell
