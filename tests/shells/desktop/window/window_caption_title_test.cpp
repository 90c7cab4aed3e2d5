// The caption bar a window draws itself names the window.
#include <gtest/gtest.h>

#include "shells/desktop/window/app_window.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Creates a hidden window for each case and checks that captionTitle() follows from mainWindow and
// viewKind, a child of kind 0 being the Kit Board.
TEST(WindowCaption, NamesTheHomeTheChildWindowsAndTheKitBoard) {
  // SDL reads the driver when its video starts, so this comes before create().
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  klu::testing::TempDir prefs;
  struct Case {
    bool mainWindow;
    int viewKind;
    const char* title;
  };
  // The space after \x94 ends the hex escape of the UTF-8 dash.
  for (const Case& c : {Case{true, 0, "Kelto"}, Case{false, kViewHelp, "Help"}, Case{false, kViewSettings, "Settings"},
                        Case{false, 0, "Kelto \xE2\x80\x94 Kit Board"}}) {
    SCOPED_TRACE(c.title);
    WindowOptions o;
    o.mainWindow = c.mainWindow;
    o.viewKind = c.viewKind;
    o.scale = 1;
    o.width = 500;
    o.height = 400;
    o.show = false;
    o.home = true;
    o.prefsFolder = prefs.path();
    AppWindow window(o);
    std::string error;
    ASSERT_TRUE(window.create(&error)) << error;
    EXPECT_EQ(window.captionTitle(), c.title);
    window.close();
  }
}

}  // namespace
}  // namespace klshell
