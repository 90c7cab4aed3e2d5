// The home library's save sheet over the window's project: a first Save of a
// project that was never saved opens it instead of a file dialog, the sheet
// takes the keys while it shows, and it never shows over another project.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/library/home_library.h"
#include "shells/desktop/entry/qa_channel.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/home/home_view.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

std::unique_ptr<ProjectSession> blankProject(const std::string& name) {
  std::string program = test::keltoProgram();
  std::vector<uint8_t> bytes;
  readWholeFile(program.substr(0, program.rfind('/')) + "/resources/StarterBlank.kelto", bytes);
  return ProjectSession::open(bytes, "", name, nullptr, nullptr);
}

struct SaveSheetWindow : ::testing::Test {
  klu::testing::TempDir prefs, library;
  std::unique_ptr<AppWindow> window;
  int dialogs = 0;

  void SetUp() override {
    // The window's projects folder, never the person's own.
    setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
    window = test::hiddenWindow(true, prefs.path(), 900, 600);
    unsetenv("KELTO_LIBRARY_DIR");
    ASSERT_TRUE(window && window->homeLibrary());
    window->system.pickSavePath = [this](const std::string&, const std::string&, const std::string&, std::string*) {
      ++dialogs;
      return false;
    };
  }
  void TearDown() override {
    if (window) window->close();
  }
  HomeLibrary& home() { return *window->homeLibrary(); }
  klu::home::HomeView& sheet() {
    return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(home().sheetView));
  }
  void show(const std::string& name) {
    std::unique_ptr<ProjectSession> session = blankProject(name);
    ASSERT_TRUE(session);
    home().showProject(std::move(session));
    ASSERT_STREQ(window->showing(), "app");
  }
  void key(int code) {
    KLUEvent e{};
    e.type = klu::kEventKeyDown;
    e.keyCode = code;
    window->dispatchEvent(e);
    test::frameAndPump(*window);
  }
};

TEST_F(SaveSheetWindow, TheFirstSaveOfANeverSavedProjectOpensTheSaveSheetNotADialog) {
  show("Moon");
  EXPECT_EQ(window->view(), home().homeView) << "the window shows the library's own home view";
  window->runCommand("file.save", 0, "");
  test::frameAndPump(*window);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(home().saveSheetOpen);
  EXPECT_TRUE(window->saveSheetShowing());
  EXPECT_STREQ(window->showing(), "app") << "over the project, not in place of it";
  EXPECT_EQ(sheet().saveName, "Moon");
  // Escape belongs to the sheet while it shows: it asks to close it.
  key(klu::kKeyEscape);
  EXPECT_FALSE(home().saveSheetOpen);
  EXPECT_FALSE(window->saveSheetShowing());

  // Save As still asks where.
  window->runCommand("file.save-as", 0, "");
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(home().saveSheetOpen);
}

TEST_F(SaveSheetWindow, ASheetLeftOpenNeverShowsOverTheNextProject) {
  show("Moon");
  window->runCommand("file.save", 0, "");
  ASSERT_TRUE(home().saveSheetOpen);
  window->showHome();
  EXPECT_FALSE(window->saveSheetShowing()) << "the home shows without the sheet";
  show("Sun");
  EXPECT_FALSE(home().saveSheetOpen);
  EXPECT_FALSE(window->saveSheetShowing());
  // The sheet's Save from before goes nowhere: Sun is not saved under Moon's name.
  sheet().postEvent(klu::home::kEventSave, 0, "", "Moon");
  EXPECT_EQ(home().pumpEvents(), 1);
  EXPECT_FALSE(pathExists(library.path() + "/Moon.kelto"));
  EXPECT_TRUE(window->project()->place().empty());
}

TEST_F(SaveSheetWindow, TheSheetsSaveWritesTheProjectIntoTheProjectsFolder) {
  show("Moon");
  window->runCommand("file.save", 0, "");
  ASSERT_TRUE(window->saveSheetShowing());
  sheet().postEvent(klu::home::kEventSave, 0, "", "Moon Base");
  test::frameAndPump(*window);
  EXPECT_FALSE(home().saveSheetOpen);
  EXPECT_EQ(window->project()->place(), library.path() + "/Moon Base.kelto");
  EXPECT_EQ(window->project()->name(), "Moon Base");
  EXPECT_TRUE(pathExists(library.path() + "/Moon Base.kelto"));
  // From now on Save writes to its file.
  window->runCommand("file.save", 0, "");
  EXPECT_FALSE(home().saveSheetOpen);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(SaveSheetWindow, TheQaChannelsSaveOpensTheSheetOverTheProjectEvenFromTheHome) {
  show("Moon");
  window->showHome();
  EXPECT_EQ(handleQaMessage(*window, ChannelRequest{kQaKind, "save"}), 1);
  EXPECT_STREQ(window->showing(), "app");
  EXPECT_TRUE(window->saveSheetShowing());
  EXPECT_EQ(sheet().saveName, "Moon");
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
}  // namespace klshell
