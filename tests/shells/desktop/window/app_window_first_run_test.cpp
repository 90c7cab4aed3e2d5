// The first run's marks in the window: asking for the home leaves the first
// run due, and the first-run hint once closed is not shown again. Starting a
// first run's own project needs the shipped starters; the person test runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shells/desktop/library/home_library.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::unique_ptr<AppWindow> startWindow(const std::string& prefs, const std::string& library, bool home) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.mainWindow = true;
  o.scale = 1;
  o.width = 900;
  o.height = 600;
  o.show = false;
  o.prefsFolder = prefs;
  o.libraryFolder = library;
  o.home = home;
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) return nullptr;
  return window;
}

TEST(AppWindowFirstRun, GotItOnTheFirstRunHintIsRememberedInThePreferences) {
  klu::testing::TempDir prefs, library, folder;
  folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"h1\"}}");
  folder.write("main.py", "def update():\n    pass\n");
  auto window = startWindow(prefs.path(), library.path(), true);
  ASSERT_TRUE(window);
  std::string error;
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  klu_chrome_show_hint(window->project()->workspace(), 1);
  test::frameAndPump(*window);
  ProjectSession* session = window->project()->projectSession();
  ASSERT_NE(session, nullptr);
  FoundNode gotIt;
  ASSERT_TRUE(findChromeElement(*session, "chrome.hint.got-it", &gotIt));
  EXPECT_FALSE(window->homeLibrary()->hintSeen());
  PointerRecord p;
  p.id = 1;
  p.kind = kRecordMouse;
  p.x = int(gotIt.node.x + gotIt.node.width / 2);
  p.y = int(gotIt.node.y + gotIt.node.height / 2);
  p.inContact = true;
  window->onPointer(PointerMessage::down, p);
  p.inContact = false;
  window->onPointer(PointerMessage::up, p);
  test::frameAndPump(*window);
  EXPECT_FALSE(findChromeElement(*session, "chrome.hint.got-it", &gotIt));
  EXPECT_TRUE(window->homeLibrary()->hintSeen());
  window->close();
}

// A project whose settings file can't be read opens on the default
// settings, and the window says so; saving leaves that file as it is.
TEST(AppWindowFirstRun, SettingsThatCannotBeReadAreToldAndKeptAsTheyAre) {
  klu::testing::TempDir prefs, library, folder;
  const std::string unreadable = "{\"meta\": {\"projectID\": \"h2\"},";
  folder.write("settings.keltoproj", unreadable);
  folder.write("main.py", "def update():\n    pass\n");
  auto window = startWindow(prefs.path(), library.path(), true);
  ASSERT_TRUE(window);
  std::string error;
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  test::frameAndPump(*window);
  ProjectSession* session = window->project()->projectSession();
  ASSERT_NE(session, nullptr);
  FoundNode card;
  ASSERT_TRUE(findChromeElement(*session, "chrome.hint", &card));
  EXPECT_EQ(card.label, "Settings couldn\u2019t be read");
  EXPECT_NE((card.label + card.value).find("settings.keltoproj could not be read"), std::string::npos) << card.value;
  window->project()->runWorkspaceCommand("file.save");
  test::frameAndPump(*window);
  EXPECT_EQ(test::readText(folder.path() + "/settings.keltoproj"), unreadable);
  window->close();
}

TEST(AppWindowFirstRun, AskingForTheHomeLeavesTheFirstRunDue) {
  klu::testing::TempDir prefs, library;
  auto window = startWindow(prefs.path(), library.path(), true);
  ASSERT_TRUE(window);
  EXPECT_STREQ(window->showing(), "home");
  EXPECT_TRUE(window->homeLibrary()->isFirstRun());
  window->close();
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// A start with a path that is no project fails with the project's own words,
// which the entry then shows the person instead of a window failure.
TEST(AppWindowFirstRun, AProjectPathThatDoesNotOpenIsThePersonsReasonNotTheWindows) {
  klu::testing::TempDir prefs, library, folder;
  folder.write("main.py", "def update():\n    pass\n");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.mainWindow = true;
  o.scale = 1;
  o.show = false;
  o.prefsFolder = prefs.path();
  o.libraryFolder = library.path();
  o.projectPath = folder.path();
  AppWindow window(o);
  std::string error;
  ASSERT_FALSE(window.create(&error));
  EXPECT_TRUE(window.projectRefused());
  EXPECT_EQ(error, "\u201c" + folder.path() + "\u201d could not be opened as a Kelto project.");
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// The desktop names the window after the open project, and "Kelto" over the home.
TEST(AppWindowFirstRun, TheWindowIsTitledAfterTheOpenProject) {
  klu::testing::TempDir prefs, library, folder;
  const std::string project = folder.path() + "/Bug.Blaster";
  ASSERT_EQ(::mkdir(project.c_str(), 0700), 0);
  folder.write("Bug.Blaster/settings.keltoproj", "{\"meta\": {\"projectID\": \"t1\"}}");
  folder.write("Bug.Blaster/main.py", "def update():\n    pass\n");
  auto window = startWindow(prefs.path(), library.path(), true);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->shownTitle(), "Kelto");
  std::string error;
  ASSERT_TRUE(window->openProject(project, &error)) << error;
  EXPECT_EQ(window->shownTitle(), "Bug.Blaster \u2014 Kelto");
  window->showHome();
  EXPECT_EQ(window->shownTitle(), "Kelto");
  window->showProject();
  EXPECT_EQ(window->shownTitle(), "Bug.Blaster \u2014 Kelto");
  window->closeProject();
  EXPECT_EQ(window->shownTitle(), "Kelto");
  window->close();
}

}  // namespace
}  // namespace klshell
