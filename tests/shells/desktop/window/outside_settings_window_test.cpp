// Another program rewrites a project file while the project is open:
// whoever in Kelto writes the project next (the settings sheet, its packs
// and mechanics pages, a change of the art style, the credits' thanks, an AI
// app, the autosave), the other program's change is kept, and Kelto's change
// and the one after it are made too: what the other program wrote is never
// lost, and a second change is never refused for the first one's keeping.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/sheets/project_sheet_window.h"
#include "ui/c_interface/workspace/klu_mcp.h"

namespace klshell {
namespace {

using test::ProjectSheetWindow;

struct OutsideSettings : ProjectSheetWindow {
  std::string onDisk(const std::string& name) {
    std::vector<uint8_t> bytes;
    return readWholeFile(folder.path() + "/" + name, bytes) ? std::string(bytes.begin(), bytes.end()) : "";
  }
  // Every settings file of the folder, one after the other.
  std::string settingsOnDisk() {
    std::string all;
    for (const FolderEntry& entry : listFolder(folder.path()))
      if (entry.name.ends_with(".keltoproj")) all += entry.name + ": " + onDisk(entry.name) + "\n";
    return all;
  }
  // An AI app's call over the window's project.
  void callTool(const std::string& name, const std::string& arguments) {
    KLUMcp* mcp = klu_mcp_create(window->project()->game(), "claude-code");
    const std::string message =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + name + R"(","arguments":)" +
        arguments + "}}";
    int length = 0;
    const char* answer = klu_mcp_handle(mcp, message.data(), int(message.size()), &length);
    EXPECT_NE(answer, nullptr);
    if (answer) {
      EXPECT_EQ(std::string(answer, size_t(length)).find("\"isError\":true"), std::string::npos) << answer;
    }
    klu_mcp_destroy(mcp);
    test::frameAndPump(*window);
  }
  // Another program adds a member of its own to the file as it is on disk.
  void changeOutside(const std::string& name) {
    std::string text = onDisk(name);
    const size_t brace = text.find('{');
    if (brace == std::string::npos)
      text = R"({"creator": "Outside"})";
    else
      text.insert(brace + 1, R"("creator": "Outside", )");
    folder.write(name, text);
  }
  // The folder holds the starter's project in that art style, open in the window.
  void openFolderFrom(const char* starter, const char* style) {
    startFrom(starter, style);
    KLUGame* game = window->project()->game();
    for (int i = 0, n = klu_game_file_count(game); i < n; ++i) {
      const std::string path = klu_game_file_path(game, unsigned(i));
      if (path.find('/') != std::string::npos) continue;
      folder.write(path, projectFile(path.c_str()));
    }
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    test::frameAndPump(*window);
  }
  void changeArtStyle(const char* style) {
    ASSERT_TRUE(clickSheet("settings.art.change"));
    ASSERT_TRUE(clickSheet(style));
    ASSERT_TRUE(clickSheet("settings.art.apply"));
  }
  void autosave() {
    auto* session = dynamic_cast<SessionProject*>(window->project());
    ASSERT_NE(session, nullptr);
    session->session().autosaveNow(1e9);
    test::frameAndPump(*window);
  }
};

struct Writer {
  const char* name;
  std::function<void(OutsideSettings&)> open;          // before the other program writes
  std::function<void(OutsideSettings&, int)> change;  // Kelto's first and second change
  const char* file;                                     // what the other program changes
  const char* second;                                   // what Kelto's second change writes
  bool toFile;                                          // whether Kelto writes that file too
};

const Writer& writer(size_t index) {
  static const Writer writers[] = {
      {"the settings sheet", [](OutsideSettings& t) { t.window->runCommand("file.project-settings", 0, ""); },
       [](OutsideSettings& t, int n) {
         ASSERT_TRUE(t.clickSheet("settings.title"));
         t.type(n == 1 ? "First" : "Second");
       },
       "settings.keltoproj", "\"Second\"", true},
      {"the packs page", [](OutsideSettings& t) { t.window->runCommand("file.asset-packs", 0, ""); },
       [](OutsideSettings& t, int n) {
         ASSERT_TRUE(t.clickSheet(n == 1 ? "packs.pixel_platformer.toggle" : "packs.crypt_tiles.toggle"));
       },
       "settings.keltoproj", "\"crypt_tiles\"", true},
      {"the mechanics page", [](OutsideSettings&) {},
       [](OutsideSettings& t, int n) {
         t.window->runCommand("file.mechanics", 0, n == 1 ? "platformer" : "score");
         ASSERT_TRUE(t.clickSheet("mechanic.add"));
       },
       "settings.keltoproj", "\"score\"", true},
      {"a change of the art style",
       [](OutsideSettings& t) {
         t.openFolderFrom("StarterPlatformer", "flat");
         t.window->runCommand("file.project-settings", 0, "");
       },
       [](OutsideSettings& t, int n) {
         const std::string hero = t.onDisk("hero.png");
         t.changeArtStyle(n == 1 ? "settings.art.style.pixel" : "settings.art.style.1bit");
         EXPECT_NE(t.sheet().noteText.find("pictures made again"), std::string::npos) << t.sheet().noteText;
         t.autosave();
         EXPECT_TRUE(t.onDisk("hero.png") != hero) << "the picture is made again by change " << n;
       },
       "settings.keltoproj", "\"1bit\"", true},
      {"the credits' thanks",
       [](OutsideSettings& t) {
         t.window->runCommand("file.project-settings", 0, "credits");
         ASSERT_TRUE(t.clickSheet("settings.credits.thanks"));
         t.type("Zero");
         t.autosave();
       },
       [](OutsideSettings& t, int n) {
         ASSERT_TRUE(t.clickSheet("settings.credits.thanks"));
         t.type(n == 1 ? "First" : "Second");
       },
       ".credits.json", "\"Second\"", true},
      {"an AI app", [](OutsideSettings&) {},
       [](OutsideSettings& t, int n) {
         t.callTool("set_project_setting", n == 1 ? R"({"key":"title","value":"First"})"
                                                  : R"({"key":"title","value":"Second"})");
       },
       "settings.keltoproj", "\"Second\"", true},
      {"the autosave of a script", [](OutsideSettings&) {},
       [](OutsideSettings& t, int n) {
         const std::string text = n == 1 ? "x = 1\n" : "x = 2\n";
         klu_game_set_file(t.window->project()->game(), "main.py", reinterpret_cast<const uint8_t*>(text.data()),
                           int(text.size()));
       },
       "settings.keltoproj", "x = 2", false},
  };
  return writers[index];
}

constexpr size_t kWriters = 7;

struct EveryWriter : OutsideSettings, ::testing::WithParamInterface<size_t> {};

TEST_P(EveryWriter, KeepsTheOtherProgramsChange) {
  const Writer& w = writer(GetParam());
  {
    SCOPED_TRACE(w.name);
    w.open(*this);
    test::frameAndPump(*window);
    changeOutside(w.file);
    for (int n = 1; n <= 2; ++n) {
      w.change(*this, n);
      test::frameAndPump(*window);
      autosave();
    }
    const std::string settings = settingsOnDisk();
    EXPECT_NE(onDisk(w.file).find("\"Outside\""), std::string::npos) << settings << onDisk(w.file);
    if (w.toFile) {
      EXPECT_NE(onDisk(w.file).find(w.second), std::string::npos) << settings << onDisk(w.file);
    }
    EXPECT_NE((settings + onDisk("main.py") + onDisk(w.file)).find(w.second), std::string::npos) << settings;
    // Whatever Kelto kept is a file the project shows when the folder opens again.
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    for (const FolderEntry& entry : listFolder(folder.path()))
      if (!entry.isFolder) {
        EXPECT_FALSE(projectFile(entry.name.c_str()).empty()) << entry.name;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter, ::testing::Range(size_t(0), kWriters));

}  // namespace
}  // namespace klshell
