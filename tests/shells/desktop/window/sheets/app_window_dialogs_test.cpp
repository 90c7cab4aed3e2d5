// The system's message boxes as a person meets them in the project window:
// the window goes on drawing, and the game on running, while a box waits for
// its answer; a file that is no project is told in whole sentences.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

TEST(AppWindowDialogs, TheWindowKeepsDrawingAndTheGameRunningWhileAMessageWaits) {
  klu::testing::TempDir prefs, folder, library;
  folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"d1\"}}");
  folder.write("main.py", "x = 0\n\ndef update():\n    global x\n    x += 1\n");
  const std::string notes = folder.write("notes.txt", "just some words");
  setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path(), 1000, 700);
  unsetenv("KELTO_LIBRARY_DIR");
  ASSERT_TRUE(window);
  std::string error;
  ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
  // The box the person reads for a while.
  std::string told;
  window->system.showMessage = [&](const std::string&, const std::string& text, bool) {
    told = text;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  window->project()->runWorkspaceCommand("run.run");
  KLUGame* game = window->project()->game();
  for (int i = 0; i < 100 && klu_game_shown_frame(game) < 5; ++i) test::frameAndPump(*window);
  ASSERT_EQ(klu_game_state(game), 1);
  const uint64_t before = window->framesDrawn();
  const unsigned shown = klu_game_shown_frame(game);
  // Opening a file that is no project: the window says why, in a box.
  EXPECT_FALSE(window->openProject(notes, &error));
  EXPECT_EQ(told, "\u201c" + notes +
                      "\u201d could not be opened as a Kelto project. This file isn't a Kelto package: it isn't a ZIP "
                      "archive.");
  EXPECT_GE(window->framesDrawn(), before + 5) << "the window drew while the box was up";
  EXPECT_GT(klu_game_shown_frame(game), shown) << "the game ran on";
  window->close();
}

}  // namespace
}  // namespace klshell
