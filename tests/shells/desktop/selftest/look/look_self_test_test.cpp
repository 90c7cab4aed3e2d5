// `kelto --selftest-look` run as a person runs it, with a display of its own:
// a shown window follows the display's DPI, answers the desktop's hit test on
// its title bar, and goes into high contrast and out again.
#include <gtest/gtest.h>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;

// Starts an X server for the test, runs the look self-test in a window on it and compares the
// seven lines it prints; a second run has no display and must give up before any check. The steps
// build on one another within the child: the window goes from 144 DPI to 96 and back, then into
// high contrast and out. Pictures are only checked for being there with some content, while scale
// and colours are judged from the report.
TEST(LookSelfTest, AShownWindowFollowsTheDisplaysDpiAndHighContrast) {
  test::XServer x;
  // Without a running server the child would fail for a reason that has nothing to do with looks,
  // so the test stops here.
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-look", dir.path(), "--warp"},
                                               {{x.displayVariable(), "SDL_VIDEODRIVER=x11"}, false, 60000});
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 7u) << run.out << run.err;
  // 144 / 96 = 1.5, so 1100 x 860 points become 1650 x 1290 pixels. The size in points has to stay
  // the same at both DPIs.
  EXPECT_EQ(lines[0], "ok   dpi 144: the scale, the atlas and the frame follow: scale 1.50, atlas 1.50, frame 1650 x "
                      "1290, client 1650 x 1290 (1100 x 860 pt)");
  EXPECT_EQ(lines[1], "ok   dpi 96: the scale, the atlas and the frame follow: scale 1.00, atlas 1.00, frame 1100 x "
                      "860, client 1100 x 860 (1100 x 860 pt)");
  // Back at 144 DPI the line must repeat exactly; a rounding error kept from the way down would
  // show here.
  EXPECT_EQ(lines[2], lines[0]);
  EXPECT_EQ(lines[3].rfind("ok   title bar: the window's own buttons at the right, the bar the caption (no snap "
                           "layouts on Linux): ",
                           0),
            0u)
      << lines[3];
  EXPECT_EQ(lines[4], "ok   high contrast on: the chrome redraws in the roles: 000000FF");
  EXPECT_EQ(lines[5], "ok   high contrast off: the kit's colours again: F3F5ECFF");
  EXPECT_EQ(lines[6], "PASS: 0 failures");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* picture : {"/look-window-144dpi.png", "/look-window-96dpi.png", "/look-window-night-sky.png"})
    EXPECT_GT(fileSize(dir.path() + picture), 1000) << picture;
  EXPECT_TRUE(isDirectory(dir.path() + "/prefs"));
}

TEST(LookSelfTest, WithoutADisplayTheWindowCannotBeMade) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-look", dir.path()},
                                               {{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}, false, 30000});
  // 2 stands for a window that could not be made, apart from the 1 of failed checks, and no
  // summary follows.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.out, "FAIL the window could not be made\n");
}

}  // namespace
}  // namespace klshell
