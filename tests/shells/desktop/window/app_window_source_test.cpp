// The debugger in the project window, clicked as a person clicks it: the run
// pane's error card opens the script at the failing line in the Code
// workspace, and the console's Go to Line does the same in the Debug
// workspace (the code view's caret is on that line); the Timeline's header in
// the workspace shows the shown frame among the kept ones, and its Back to
// Live, enabled at a past frame, brings the game back to its live frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <memory>
#include <string>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/code/code_view.h"
#include "ui/view/view.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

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
    std::string error;
    window = test::projectWindow(prefs.path(), folder.path(), library.path(), test::kHiddenWindowWidth, test::kHiddenWindowHeight, &error);
    ASSERT_TRUE(window) << error;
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

TEST_F(SourceWindow, TheTimelinesHeaderShowsTheFrameAndBackToLiveReturnsToIt) {
  const std::string moving = "def update():\n    pass\n";
  klu_game_set_file(window->project()->game(), "main.py", reinterpret_cast<const uint8_t*>(moving.data()),
                    int(moving.size()));
  window->project()->runWorkspaceCommand("workspace.debug");
  window->project()->runWorkspaceCommand("run.run");
  KLUGame* game = window->project()->game();
  for (int i = 0; i < 200 && klu_game_shown_frame(game) < 30; ++i) test::frameAndPump(*window);
  window->project()->runWorkspaceCommand("run.pause");
  test::frameAndPump(*window);
  klu::Chrome& c = *static_cast<klu::Chrome*>(klu::capi::viewOf(window->project()->workspace()));
  auto element = [&](const std::string& suffix) -> const klu::Element* {
    for (uint32_t i = 0; i < c.elements.count(); ++i) {
      const std::string id = c.elements.text(c.elements[i].idText);
      if (id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
        return &c.elements[i];
    }
    return nullptr;
  };
  auto click = [&](const klu::Element* e) {
    test::clickAt(*window, int((e->rect.left + e->rect.right) / 2), int((e->rect.top + e->rect.bottom) / 2));
    test::frameAndPump(*window);
    test::frameAndPump(*window);
  };
  const klu::Element* previous = element(".time.previous");
  ASSERT_NE(previous, nullptr) << "the Timeline's header offers Previous Frame";
  const unsigned live = klu_game_shown_frame(game);
  for (int i = 0; i < 3; ++i) click(element(".time.previous"));
  ASSERT_EQ(klu_game_shown_frame(game), live - 3);
  const klu::Element* chip = element(".chip");
  ASSERT_NE(chip, nullptr) << "the header shows the Timeline's status";
  unsigned oldest = 0, newest = 0;
  klu_game_kept_range(game, &oldest, &newest);
  EXPECT_EQ(std::string(c.elements.text(chip->label)),
            std::to_string(live - 3) + " of " + std::to_string(oldest) + " \xE2\x80\x93 " + std::to_string(newest));
  const klu::Element* back = element(".time.live");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->flags & klu::kElementDisabled, 0u) << "Back to Live is offered at a past frame";
  click(back);
  EXPECT_EQ(klu_game_shown_frame(game), live) << "the game shows its live frame again";
  EXPECT_NE(element(".time.live")->flags & klu::kElementDisabled, 0u);
}

// The editor's own check waits half a second after the last edit; no input
// comes meanwhile, yet the window wakes for it, as its main loop waits only
// as long as msUntilWake says: the mark comes, and goes once the line is mended.
TEST_F(SourceWindow, TheEditorsErrorMarkComesAndGoesWithoutAnyOtherInput) {
  PaneSpot code;
  ASSERT_TRUE(pane(kViewCode, &code));
  auto& view = *static_cast<klu::code::CodeView*>(klu::capi::viewOf(code.view));
  const std::string fine = "x = 1\n";
  klu_view_code_set_text(code.view, fine.data(), unsigned(fine.size()));
  test::frameAndPump(*window);
  // The script's pane has the keyboard; its keys are stamped with the time the views are drawn at.
  auto key = [&](int keyCode, int character) {
    KLUEvent e{};
    e.keyCode = keyCode;
    e.character = character;
    e.time = window->viewTime();
    e.type = klu::kEventKeyDown;
    window->dispatchEvent(e);
    e.type = klu::kEventKeyUp;
    window->dispatchEvent(e);
  };
  // As the main loop does: draw what is wanted, then wait as long as the window says.
  auto waitLikeTheLoop = [&](const std::function<bool()>& done) {
    for (int step = 0; step < 20 && !done(); ++step) {
      if (window->wantsFrame()) window->renderFrame();
      const int wait = window->msUntilWake();
      if (wait < 0 || wait > 600) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(wait + 1));
    }
    return done();
  };
  key(klu::kKeyEnd, 0);
  window->onText(" +");
  window->renderFrame();
  ASSERT_EQ(view.buffer.lines.text(), "x = 1 +\n");
  ASSERT_TRUE(view.problems.empty()) << "checked half a second after the last edit, not at once";
  EXPECT_TRUE(waitLikeTheLoop([&] { return !view.problems.empty(); })) << "the mark came without other input";
  key(klu::kKeyBackspace, 0);
  key(klu::kKeyBackspace, 0);
  window->renderFrame();
  EXPECT_TRUE(waitLikeTheLoop([&] { return view.problems.empty(); })) << "the mended line lost its mark";
}

}  // namespace
}  // namespace klshell
