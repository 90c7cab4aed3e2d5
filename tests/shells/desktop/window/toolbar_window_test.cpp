// The toolbar of a saved folder project in a window of the default width:
// what gives way gives way in its order, and the gear stays in the bar, one
// click from Project Settings.
#include <gtest/gtest.h>

#include <string>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(ToolbarWindow, AtTheDefaultWidthTheGearStaysInTheBar) {
  struct Case {
    int width;
    bool tabs, gear;
  };
  const Case cases[] = {{1440, true, true}, {1100, false, true}, {900, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    klu::testing::TempDir prefs, root, library;
    const std::string folder = root.path() + "/Cave Runner";
    ASSERT_TRUE(ensureFolder(folder));
    root.write("Cave Runner/settings.keltoproj", "{\"meta\": {\"projectID\": \"cave\"}}");
    root.write("Cave Runner/main.py", "def update():\n    pass\n");
    std::string error;
    std::unique_ptr<AppWindow> window = test::projectWindow(prefs.path(), folder, library.path(), c.width, 800, &error);
    ASSERT_TRUE(window) << error;
    KLUAccessNode node{};
    EXPECT_EQ(test::chromeAccessNode(*window, "workspace.code", &node), c.tabs);
    EXPECT_EQ(test::chromeAccessNode(*window, "chrome.workspace", &node), !c.tabs) << "the chip stands for the tabs";
    ASSERT_EQ(test::chromeAccessNode(*window, "file.project-settings", &node), c.gear);
    if (c.gear) {
      test::clickAt(*window, int(node.x + node.width / 2), int(node.y + node.height / 2));
      test::frameAndPump(*window);
      EXPECT_NE(window->projectSheetView(), nullptr) << "one click opens Project Settings";
    }
    window->close();
  }
}

}  // namespace
}  // namespace klshell
