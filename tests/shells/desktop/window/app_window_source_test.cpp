// Go to Line in the project window, clicked as a person clicks it: the run
// pane's error card opens the script at the failing line in the Code
// workspace, and the console's Go to Line does the same in the Debug
// workspace; the code view's caret is on that line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_game_run.h"
#include "ui/code/code_view.h"
#include "ui/view/view.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

constexpr int kWidth = 1200, kHeight = 800;
// The division fails at frame 5, on line 5 of the script.
constexpr const char* kFailing =
    "x = 0\n"
    "\n"
    "def update():\n"
    "    if time.frame == 5:\n"
    "        x = 1 / 0\n";

struct SourceWindow : ::testing::Test {
  klu::testing::TempDir prefs, folder, library;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"g1\"}}");
    folder.write("main.py", kFailing);
    setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
    window = test::hiddenWindow(true, prefs.path(), kWidth, kHeight);
    unsetenv("KELTO_LIBRARY_DIR");
    ASSERT_TRUE(window);
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    window->system.showMessage = [](const std::string&, const std::string&, bool) {};
    window->setFocusOverride(true);
    test::frameAndPump(*window);
  }
  void TearDown() override {
    if (window) window->close();
  }
  bool pane(int viewKind, PaneSpot* out) {
    for (int i = 0; window->project()->paneAt(i, out); ++i)
      if (out->viewKind == viewKind && out->view) return true;
    return false;
  }
  // Runs the game until it stops with its error.
  bool runToTheError() {
    window->project()->runWorkspaceCommand("run.run");
    for (int i = 0; i < 400; ++i) {
      test::frameAndPump(*window);
      if (klu_game_state(window->project()->game()) == 3) return true;
    }
    return false;
  }
  // A click on the pane's element of that id, found after a frame laid the pane out.
  bool clickIn(int viewKind, const char* prefix) {
    test::frameAndPump(*window);
    PaneSpot spot;
    if (!pane(viewKind, &spot)) return false;
    klu::View& v = *klu::capi::viewOf(spot.view);
    for (uint32_t i = 0; i < v.elements.count(); ++i) {
      const klu::Element& e = v.elements[i];
      const std::string id = v.elements.text(e.idText);
      if (id.rfind(prefix, 0) != 0) continue;
      const klu::Rect r = v.elements.screenRect(e, v.scrollY);
      test::clickAt(*window, int(spot.x + (r.left + r.right) / 2), int(spot.y + (r.top + r.bottom) / 2));
      for (int k = 0; k < 3; ++k) test::frameAndPump(*window);
      return true;
    }
    return false;
  }
  // The line of the caret in the code pane, 0-based; -1 without one.
  int caretLine() {
    PaneSpot code;
    if (!pane(kViewCode, &code)) return -1;
    return static_cast<klu::code::CodeView*>(klu::capi::viewOf(code.view))->buffer.caret.line;
  }
};

TEST_F(SourceWindow, GoToLineOnTheErrorCardOpensTheScriptAtTheLine) {
  ASSERT_TRUE(runToTheError());
  ASSERT_NE(caretLine(), 4);
  ASSERT_TRUE(clickIn(klu::kViewPreview, "preview.error.goto")) << "the error card offers Go to Line";
  EXPECT_EQ(caretLine(), 4) << "the caret is on line 5";
}

TEST_F(SourceWindow, GoToLineInTheDebugWorkspacesConsoleOpensTheScriptAtTheLine) {
  ASSERT_TRUE(runToTheError());
  window->project()->runWorkspaceCommand("workspace.debug");
  test::frameAndPump(*window);
  ASSERT_TRUE(clickIn(klu::kViewConsole, "console.goto.")) << "the console's error row offers Go to Line";
  EXPECT_EQ(caretLine(), 4) << "a code pane shows the script with the caret on line 5";
}

}  // namespace
}  // namespace klshell
