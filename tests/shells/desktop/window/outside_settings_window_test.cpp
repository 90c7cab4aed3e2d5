// Another program rewrites settings.keltoproj while the project is open:
// whoever in Kelto writes the project next (the settings sheet, its packs
// and mechanics pages, an AI app, the autosave), the other program's file is
// kept and Kelto's change goes beside it, and the change after that is made
// on top of the kept file: what the other program wrote is never lost.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shells/desktop/window/window_session.h"
#include "shells/platform/file_posix.h"
#include "tests/shells/desktop/window/sheets/project_sheet_window.h"
#include "ui/c_interface/workspace/klu_mcp.h"

namespace klshell {
namespace {

using test::ProjectSheetWindow;

constexpr const char* kOutside = R"({"meta": {"projectID": "s1"}, "creator": "Outside"})";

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
    if (answer) EXPECT_EQ(std::string(answer, size_t(length)).find("\"isError\":true"), std::string::npos) << answer;
    klu_mcp_destroy(mcp);
    test::frameAndPump(*window);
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
  const char* second;                                   // what the second change writes
  bool toSettings;                                      // whether it writes settings.keltoproj
};

const Writer& writer(size_t index) {
  static const Writer writers[] = {
      {"the settings sheet", [](OutsideSettings& t) { t.window->runCommand("file.project-settings", 0, ""); },
       [](OutsideSettings& t, int n) {
         ASSERT_TRUE(t.clickSheet("settings.title"));
         t.type(n == 1 ? "First" : "Second");
       },
       "\"Second\"", true},
      {"the packs page", [](OutsideSettings& t) { t.window->runCommand("file.asset-packs", 0, ""); },
       [](OutsideSettings& t, int n) {
         ASSERT_TRUE(t.clickSheet(n == 1 ? "packs.pixel_platformer.toggle" : "packs.crypt_tiles.toggle"));
       },
       "\"crypt_tiles\"", true},
      {"the mechanics page", [](OutsideSettings&) {},
       [](OutsideSettings& t, int n) {
         t.window->runCommand("file.mechanics", 0, n == 1 ? "platformer" : "score");
         ASSERT_TRUE(t.clickSheet("mechanic.add"));
       },
       "\"score\"", true},
      {"an AI app", [](OutsideSettings&) {},
       [](OutsideSettings& t, int n) {
         t.callTool("set_project_setting", n == 1 ? R"({"key":"title","value":"First"})"
                                                  : R"({"key":"title","value":"Second"})");
       },
       "\"Second\"", true},
      {"the autosave of a script", [](OutsideSettings&) {},
       [](OutsideSettings& t, int n) {
         const std::string text = n == 1 ? "x = 1\n" : "x = 2\n";
         klu_game_set_file(t.window->project()->game(), "main.py", reinterpret_cast<const uint8_t*>(text.data()),
                           int(text.size()));
       },
       "x = 2", false},
  };
  return writers[index];
}

struct EveryWriter : OutsideSettings, ::testing::WithParamInterface<size_t> {};

TEST_P(EveryWriter, KeepsTheOtherProgramsSettings) {
  const Writer& w = writer(GetParam());
  {
    SCOPED_TRACE(w.name);
    w.open(*this);
    test::frameAndPump(*window);
    folder.write("settings.keltoproj", kOutside);
    for (int n = 1; n <= 2; ++n) {
      w.change(*this, n);
      test::frameAndPump(*window);
      autosave();
    }
    const std::string settings = settingsOnDisk();
    EXPECT_NE(onDisk("settings.keltoproj").find("\"Outside\""), std::string::npos) << settings;
    if (w.toSettings) EXPECT_NE(onDisk("settings.keltoproj").find(w.second), std::string::npos) << settings;
    EXPECT_NE((settings + onDisk("main.py")).find(w.second), std::string::npos) << settings;
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter, ::testing::Range(size_t(0), size_t(5)));

}  // namespace
}  // namespace klshell
