// The project window arranged by a person's mouse through the X server:
// xdotool drags the first divider and docks a pane by its header in the
// real kelto window, and the layouts document the window keeps afterwards
// is the one the same two changes make on the layout.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/ui/c_interface/workspace/chrome_probe.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell {
namespace {

using chrome_probe::paneOfKind;

// The one layouts file the window wrote into the preferences folder; empty while there is none.
std::string writtenLayouts(const std::string& prefs) {
  std::string folder = prefs + "/layouts", found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) found = folder + "/" + name;
    }
    closedir(d);
  }
  return found.empty() ? std::string() : test::readText(found);
}

TEST(WorkspaceWindow, APersonDragsADividerAndDocksAPaneInTheRealWindow) {
  // Where things are in a window of this size, from a chrome laid out the same way.
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, test::kWindowWidth, test::kWindowHeight);
  klu_chrome_frame(model, 0);
  KLUPaneFrame files = paneOfKind(model, klu::kPaneFiles), console = paneOfKind(model, klu::kPaneConsole);
  ASSERT_GT(files.width, 0);
  ASSERT_GT(console.width, 0);
  const float line = files.x + files.width;

  test::ProjectWindow w(test::kWindowWidth, test::kWindowHeight);
  ASSERT_TRUE(test::writeProject(w.project(), "Arrange"));
  ASSERT_TRUE(w.start());
  EXPECT_FALSE(w.capture("before.png").empty());

  // The divider right of the Files pane, 100 points to the right.
  ASSERT_TRUE(w.drag({{line, 400}, {line + 50, 400}, {line + 100, 400}}));
  // The Console, picked up by its header's empty middle, along the window's left edge.
  const float hx = console.x + 120, hy = console.y - 16;
  ASSERT_TRUE(w.drag({{hx, hy}, {hx - 40, hy + 40}, {10, 400}}));
  // The same two changes made on the layout itself.
  klu::Chrome& m = *static_cast<klu::Chrome*>(klu::capi::viewOf(model));
  m.layout.root->ratio = double(line + 100 - files.x) / (test::kWindowWidth - 1);
  m.layoutChanged(true);
  ASSERT_TRUE(m.layout.move(console.id, 0, 0));
  m.layoutChanged(true);
  const std::string expected = chrome_probe::layoutsJson(model);
  // The window writes the layouts after each change: the file may hold the
  // drag's before it holds the dock's.
  std::string written;
  test::waitUntil([&] {
    written = writtenLayouts(w.prefs());
    return written == expected;
  });
  EXPECT_FALSE(w.capture("after.png").empty());
  EXPECT_EQ(written, expected);
  klu_chrome_destroy(model);
  EXPECT_EQ(w.close(), 0);
}

// Help › What's New, run in the real window, draws the panel over the
// workspace at the right, below the toolbar.
TEST(WorkspaceWindow, WhatsNewOpensItsPanelOverTheWorkspace) {
  test::ProjectWindow w(test::kWindowWidth, test::kWindowHeight);
  ASSERT_TRUE(test::writeProject(w.project(), "Arrange"));
  ASSERT_TRUE(w.start());
  const test::Picture before = w.capture("before.png");
  EXPECT_EQ(w.qa("perform help.whats-new"), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const test::Picture after = w.capture("whats-new.png");
  // The panel's card, 400 wide from 16 inside the right edge, covers what was there.
  ASSERT_EQ(before.width, test::kWindowWidth);
  ASSERT_EQ(after.width, test::kWindowWidth);
  int inside = 0, outside = 0;
  for (int y = 60; y < 300; ++y)
    for (int x = 0; x < test::kWindowWidth; ++x) {
      bool differs = before.at(x, y) != after.at(x, y);
      (x >= test::kWindowWidth - 416 && x < test::kWindowWidth - 16 ? inside : outside) += differs;
    }
  EXPECT_GT(inside, 2000);
  EXPECT_LT(outside, inside / 10);
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
