// `kelto --selftest-pointer` run as a person runs it: fingers, a pen and the
// mouse handed to a hidden window through its own input entry, the code view
// panned by two fingers and the touch keyboard asked for and put away, the
// density following the posture and the last press, fingers and a pen on the
// sprite canvas, the code view scrolled by two-finger pans, flings, a catching
// finger and the wheel.
#include <gtest/gtest.h>

#include <algorithm>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;

// The whole line has to match, so a measured value printed at the end of a check is pinned to its
// last decimal.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The child's report is read in two ways: the check lines by their order and number, and the "info
// " lines by looking them up in the full output. A check added to the mode or taken from it moves
// the size, the fixed indexes and the closing PASS count together.
TEST(PointerSelfTest, TheDensityFollowsThePostureAndTheLastPressAndTheCodeScrollsUnderFingers) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-pointer", dir.path(), "--warp"});
  std::vector<std::string> checks;
  // Lines that start with "info " carry details and no verdict. Dropping them keeps the indexes
  // below independent of how many are printed.
  for (const std::string& line : linesOf(run.out))
    if (line.rfind("info ", 0) != 0) checks.push_back(line);
  // 96 checks and the summary make 97 lines. This has to stop the test, since the fixed indexes
  // below need a report that long.
  ASSERT_EQ(checks.size(), 97u) << run.out << run.err;
  // The bound leaves out the last line, the summary, which starts with PASS and would fail the
  // prefix test.
  for (size_t i = 0; i + 1 < checks.size(); ++i) EXPECT_EQ(checks[i].substr(0, 5), "ok   ") << checks[i];
  EXPECT_EQ(checks[0], "ok   the window is never shown");
  EXPECT_EQ(checks[1], "ok   the Code workspace has a code pane");
  EXPECT_EQ(checks[23], "ok   density: at touch density the toolbar is taller: 76.000 -> 96.000");
  // A match at position 0 makes this a prefix test, so what the line prints after these words is
  // left open.
  EXPECT_EQ(checks[24].rfind("ok   density: a run shaped at desktop density is shaped again at touch's", 0), 0u);
  // These lines may stand anywhere in the report. The pen's pressure is the one worked out in its
  // line: 700 / 1024 is 0.68359, printed as 0.684.
  for (const char* line :
       {"ok   touch: the second finger cancels the first's press: 1",
        "ok   keyboard: a finger's tap into the code view asks for it (InputPane.TryShow): 1",
        "ok   keyboard: docked, it takes 300 points from the window's bottom: 300.000",
        "ok   keyboard: a finger's tap where nothing takes text puts it away (TryHide): 1 (focus on no text)",
        "ok   hero.png opens in a Sprite pane",
        "ok   touch: a second finger cancels it (POINTER_CANCEL, the image as before the stroke): 2",
        "ok   touch: the cancelled stroke is off the canvas (the picture as before it)",
        "ok   touch: a third finger is ignored: 0",
        "ok   touch: the first finger up ends the pan (one SCROLL ENDED), the pair over once both lift: 1",
        "ok   pen: the press is the PENCIL's, with its pressure (700 / 1024): source 2, pressure 0.684",
        "ok   pen: a palm landing while it draws is ignored (no cancel, nothing sent): 0",
        "ok   pen: a drag carries the pressure as it changes: 0.879",
        "ok   pen: the barrel press's drag and release reach nothing: 0",
        "ok   touch after the pen: the finger pans the canvas (the picture moved)",
        "ok   scroll: the pan's phases are BEGAN, CHANGED..., then one ENDED as the first finger lifts: BCCCCCCCCCCCE",
        "ok   scroll: then rests exactly at the edge: 0.000",
        "ok   scroll: a notch during a glide stops it and moves by the notch alone: 36.000 (a notch: 36), then 0.000"})
    EXPECT_TRUE(hasLine(checks, line)) << line;
  // This line was filtered out of `checks`, so it is looked up in the whole output.
  EXPECT_TRUE(hasLine(linesOf(run.out), "info the sprite's menus asked for by the barrel press: 1 (each answered \"none\" "
                                        "at once, never on screen)"));
  EXPECT_EQ(checks.back(), "PASS 96 checks, 0 failed");
  EXPECT_EQ(run.exitCode, 0);
  // The index counts the info lines too: this is the second line printed, not the second check.
  EXPECT_EQ(linesOf(run.out)[1].rfind("info system: ", 0), 0u);
  // The line just before the summary in the unfiltered output holds the run's totals.
  const std::string closing = linesOf(run.out)[linesOf(run.out).size() - 2];
  EXPECT_NE(closing.find("density changes, keyboard asked 5 / put away 2"), std::string::npos) << closing;
  // Only the size is tested, so a missing or nearly empty file is caught but a wrong picture is
  // not.
  for (const char* picture : {"/pointer-keyboard-docked.png", "/pointer-touch-code.png", "/pointer-desktop-code.png",
                              "/pointer-stroke-before.png",
                              "/pointer-stroke-drawing.png", "/pointer-pinch-before.png", "/pointer-pinch-after.png",
                              "/pointer-pen-then-finger-before.png", "/pointer-pen-then-finger-after.png",
                              "/pointer-touch-pixel-art.png", "/pointer-scroll-band.png", "/pointer.kelto"})
    EXPECT_GT(fileSize(dir.path() + picture), 1000) << picture;
}

// The program is copied into a fresh folder, so nothing that normally lies beside it can be found
// from there.
TEST(PointerSelfTest, WithoutTheSnippetItStopsAtItsCopy) {
  klu::testing::TempDir dir;
  std::vector<uint8_t> program;
  const std::string alone = dir.path() + "/kelto";
  ASSERT_TRUE(readWholeFile(test::keltoProgram(), program));
  // The mode 0755 makes the copy executable; without it the child could not be started.
  ASSERT_TRUE(writeFileSafely(alone, program.data(), program.size(), nullptr, 0755));
  const test::ChildResult run = test::runChild({alone, "--selftest-pointer", dir.path() + "/scratch"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // The output is compared as a whole, which also shows that the mode stops at this check: no
  // later check and no summary is printed.
  EXPECT_EQ(run.out, "FAIL the snippet gridbody_move copied to " + dir.path() + "/scratch/pointer.kelto\n");
}

}  // namespace
}  // namespace klshell
