// The Settings window: one window showing the app settings sheet, opened at
// the section last looked at, told the shell's facts, closed by the sheet,
// and a setting changed in it stored by the main window and in force at once.
#include <gtest/gtest.h>

#include <string>

#include "project/app_settings/app_settings.h"
#include "shells/desktop/account/account_shell.h"
#include "shells/desktop/updates/update_client.h"
#include "shells/desktop/updates/update_transport.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_app.h"
#include "ui/home/whats_new_panel.h"
#include "ui/settings/settings_sheet.h"

namespace klshell {
namespace {

struct SettingsWindowTest : ::testing::Test {
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    klu::settings::resetAll();
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    if (window) window->close();
    klu::settings::resetAll();
  }
  klu::SettingsSheet* sheet() {
    AppWindow* child = window->settingsWindow();
    return child && child->view() ? dynamic_cast<klu::SettingsSheet*>(klu::capi::viewOf(child->view())) : nullptr;
  }
  // A click at a point of the sheet, below the window's own caption, then the main window's pass.
  void click(float x, float y) {
    AppWindow* child = window->settingsWindow();
    const float caption = 620 - sheet()->height;
    PointerRecord p;
    p.x = int(x);
    p.y = int(y + caption);
    p.inContact = 1;
    child->onPointer(PointerMessage::down, p);
    p.inContact = 0;
    child->onPointer(PointerMessage::up, p);
    test::frameAndPump(*window);
  }
  const klu::Element* element(const std::string& id) {
    for (const klu::Element& e : sheet()->elements)
      if (sheet()->elements.text(e.idText) == id) return &e;
    return nullptr;
  }
};

TEST_F(SettingsWindowTest, OpensAtGeneralWithTheShellsFactsAndRemembersTheSection) {
  window->openAppSettings("");
  ASSERT_NE(sheet(), nullptr);
  EXPECT_STREQ(klu_view_app_settings_section(window->settingsWindow()->view()), "general");
  EXPECT_EQ(sheet()->version, "26.7 (2001)");
  EXPECT_EQ(sheet()->aiStatus, "off") << "the hidden test window's host does not listen";
  EXPECT_EQ(sheet()->updatesAuto, -1) << "no updater: no Updates row";
  test::frameAndPump(*window);
  const klu::Element* editor = element("settings.app.section.editor");
  ASSERT_NE(editor, nullptr);
  click((editor->rect.left + editor->rect.right) / 2, (editor->rect.top + editor->rect.bottom) / 2);
  EXPECT_STREQ(klu_view_app_settings_section(window->settingsWindow()->view()), "editor");
  PrefsStore store(prefs.path());
  EXPECT_EQ(store.read("settings.section"), "editor");
  // Closed and opened again, it shows the remembered section.
  window->settingsWindow()->close();
  test::frameAndPump(*window);
  EXPECT_EQ(window->settingsWindow(), nullptr);
  window->openAppSettings("");
  ASSERT_NE(sheet(), nullptr);
  EXPECT_STREQ(klu_view_app_settings_section(window->settingsWindow()->view()), "editor");
  // A named section wins over the remembered one, in the window that is open.
  window->openAppSettings("sound");
  EXPECT_STREQ(klu_view_app_settings_section(window->settingsWindow()->view()), "sound");
}

// What `kelto --version` prints is the version every other place names, with
// one build number beside it.
TEST_F(SettingsWindowTest, AboutTheUpdateNoteTheUpdaterAndTheAccountNameTheVersionThatVersionPrints) {
  const test::ChildResult printed = test::runChild({test::keltoProgram(), "--version"}, {{"DISPLAY"}});
  ASSERT_EQ(printed.out.rfind("kelto ", 0), 0u) << printed.out;
  const std::string version = printed.out.substr(6, printed.out.size() - 7);
  window->openAppSettings("");
  ASSERT_NE(sheet(), nullptr);
  const updates::Config updater = updates::defaultConfig();
  const std::string build = std::to_string(updater.build);
  struct Case {
    const char* place;
    std::string said, expected;
  } cases[] = {
      {"About in Settings", sheet()->version, version + " (" + build + ")"},
      {"the note after an update", klu::home::updatedToText(), "Updated to Kelto " + version},
      {"the update check", updater.version, version},
      {"the updater's requests", updates::userAgent(), "Kelto/" + version + " (Linux)"},
      {"the account service", accountClientValue(), "linux/" + version + " (" + build + ")"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.said, c.expected) << c.place;
}

TEST_F(SettingsWindowTest, TheProjectsFolderRowAndItsButtonNameTheLibrarysFolder) {
  // No --library: the library is in the person's own folder, and the sheet says which.
  ASSERT_NE(window->homeLibrary(), nullptr);
  const std::string folder = window->homeLibrary()->libraryFolder;
  ASSERT_FALSE(folder.empty());
  window->openAppSettings("general");
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->projectsFolder, folder);
  std::vector<std::pair<std::string, bool>> revealed;
  window->revealHook = [&](const std::string& path, bool select) {
    revealed.emplace_back(path, select);
    return true;
  };
  const uint32_t beeps = window->beeps;
  // The row's button, as the sheet hands it to the main window.
  sheet()->postEvent(klu::kSheetEventCommand, "app.show-projects-folder");
  test::frameAndPump(*window);
  EXPECT_EQ(revealed, (std::vector<std::pair<std::string, bool>>{{folder, false}}));
  EXPECT_EQ(window->beeps, beeps);
}

TEST_F(SettingsWindowTest, EscapeInTheSheetClosesTheWindowAlone) {
  window->openAppSettings("general");
  ASSERT_NE(sheet(), nullptr);
  test::frameAndPump(*window);
  window->settingsWindow()->onKey(true, 0x1B, 0, 0, 0, false);
  test::frameAndPump(*window);
  EXPECT_TRUE(window->settingsWindow() == nullptr || !window->settingsWindow()->hasHandle());
  EXPECT_TRUE(window->hasHandle());
}

TEST_F(SettingsWindowTest, ASettingChangedInTheWindowIsStoredAndInForce) {
  window->openAppSettings("editor");
  ASSERT_NE(sheet(), nullptr);
  test::frameAndPump(*window);
  const klu::Element* plus = element("settings.app.editor.font-size.plus");
  ASSERT_NE(plus, nullptr);
  click((plus->rect.left + plus->rect.right) / 2, (plus->rect.top + plus->rect.bottom) / 2);
  EXPECT_EQ(klu::settings::codeFontSize(false), 14);
  // The main window's preference pass (on its timer, or now) writes the settings file.
  window->applyPreferences();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(prefs.path() + "/settings.json", bytes));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("\"kelto.codeFontSize\""), std::string::npos) << text;
  EXPECT_NE(text.find("14"), std::string::npos) << text;
}

TEST_F(SettingsWindowTest, AHelpSearchFromTheSheetOpensTheHelpWindow) {
  window->openAppSettings("general");
  ASSERT_NE(sheet(), nullptr);
  sheet()->onTextInput("zebra", 0);
  test::frameAndPump(*window);
  EXPECT_NE(window->helpWindow(), nullptr);
}

}  // namespace
}  // namespace klshell
