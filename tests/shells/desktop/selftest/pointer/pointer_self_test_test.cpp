// `kelto --selftest-pointer` run as a person runs it: fingers, a pen and the
// mouse handed to a hidden window through its own input entry, the code view
// panned by two fingers and the touch keyboard asked for and put away, the density
// following the posture and the last press, the code view scrolled by
// two-finger pans, flings, a catching finger and the wheel.
#include <gtest/gtest.h>

#include <sstream>

#include "shells/platform/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PointerSelfTest, TheDensityFollowsThePostureAndTheLastPressAndTheCodeScrollsUnderFingers) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-pointer", dir.path(), "--warp"});
  std::vector<std::string> checks;
  for (const std::string& line : linesOf(run.out))
    if (line.rfind("info ", 0) != 0) checks.push_back(line);
  ASSERT_EQ(checks.size(), 64u) << run.out << run.err;
  for (size_t i = 0; i + 1 < checks.size(); ++i) EXPECT_EQ(checks[i].substr(0, 5), "ok   ") << checks[i];
  EXPECT_EQ(checks[0], "ok   the window is never shown");
  EXPECT_EQ(checks[1], "ok   the Code workspace has a code pane");
  EXPECT_EQ(checks[2], "ok   touch: the second finger cancels the first's press: 1");
  EXPECT_EQ(checks[9], "ok   keyboard: a finger's tap into the code view asks for it (InputPane.TryShow): 1");
  EXPECT_EQ(checks[10], "ok   keyboard: docked, it takes 300 points from the window's bottom: 300.000");
  EXPECT_EQ(checks[15], "ok   keyboard: a finger's tap where nothing takes text puts it away (TryHide): 1 (focus on no text)");
  EXPECT_EQ(checks[23], "ok   density: at touch density the toolbar is taller: 76.000 -> 96.000");
  EXPECT_EQ(checks[24].rfind("ok   density: a run shaped at desktop density is shaped again at touch's", 0), 0u);
  EXPECT_EQ(checks[45], "ok   scroll: the pan's phases are BEGAN, CHANGED..., then one ENDED as the first finger lifts: "
                        "BCCCCCCCCCCCE");
  EXPECT_EQ(checks[51], "ok   scroll: then rests exactly at the edge: 0.000");
  EXPECT_EQ(checks[61], "ok   scroll: a notch during a glide stops it and moves by the notch alone: 36.000 (a notch: 36), "
                        "then 0.000");
  EXPECT_EQ(checks.back(), "PASS 63 checks, 0 failed");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(linesOf(run.out)[1].rfind("info system: ", 0), 0u);
  const std::string closing = linesOf(run.out)[linesOf(run.out).size() - 2];
  EXPECT_NE(closing.find("density changes, keyboard asked 4 / put away 1"), std::string::npos) << closing;
  for (const char* picture : {"/pointer-keyboard-docked.png", "/pointer-touch-code.png", "/pointer-desktop-code.png", "/pointer-scroll-band.png", "/pointer.kelto"})
    EXPECT_GT(fileSize(dir.path() + picture), 1000) << picture;
}

TEST(PointerSelfTest, WithoutTheSnippetItStopsAtItsCopy) {
  klu::testing::TempDir dir;
  std::vector<uint8_t> program;
  const std::string alone = dir.path() + "/kelto";
  ASSERT_TRUE(readWholeFile(test::keltoProgram(), program));
  ASSERT_TRUE(writeFileSafely(alone, program.data(), program.size(), nullptr, 0755));
  const test::ChildResult run = test::runChild({alone, "--selftest-pointer", dir.path() + "/scratch"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "FAIL the snippet gridbody_move copied to " + dir.path() + "/scratch/pointer.kelto\n");
}

}  // namespace
}  // namespace klshell
