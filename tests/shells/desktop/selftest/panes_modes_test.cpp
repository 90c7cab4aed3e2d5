// The panes' self-test and render mode run as a person runs them: the kelto
// binary as a child, one line a check or a scene, two pictures compared with
// their goldens.
#include <gtest/gtest.h>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;
using test::readPicture;

TEST(PanesModes, TheSelfTestPassesEveryGroupAndLeavesItsCopies) {
  klu::testing::TempDir dir;
  // The copies go into a folder of their own below the temporary one, which is removed with
  // everything in it when dir goes.
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-panes", dir.path() + "/panes"}, {{}, false, 120000});
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_FALSE(lines.empty()) << run.err;
  int checks = 0;
  for (const std::string& line : lines) {
    if (line.rfind("ok   ", 0) == 0) ++checks;
    EXPECT_NE(line.rfind("FAIL", 0), 0u) << line;
  }
  // The total comes from the lines counted above, so a new check needs no change here, but the
  // summary and the printed lines must agree.
  EXPECT_EQ(lines.back(), "PASS: 0 failures, " + std::to_string(checks) + " checks");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // A sample of checks that must have run, named in full. Renaming one in the mode breaks this
  // test even though the check still passes.
  for (const char* group : {"help: Back returns to world.spawn: reference/kelto/world/spawn",
                            "find: one undo brings helper.py back", "find: the .kelto reads back as before Replace All",
                            "guide: opened again, its progress handed back: {\"current\":1,\"done\":[0,1],\"guide\":\"panes-test\"}", "font: redone",
                            "font + settings: and the settings"}) {
    // The line breaks on both sides demand the whole line, so a longer name that merely contains
    // this one doesn't count. It also means that none of these can be the first line of the
    // output.
    EXPECT_NE(run.out.find(std::string("\nok   ") + group + "\n"), std::string::npos) << group;
  }
  for (const char* copy : {"/panes-help.kelto", "/panes-find.kelto", "/panes-guide.kelto", "/panes-font.kelto"})
    EXPECT_TRUE(pathExists(dir.path() + "/panes" + copy)) << copy;
}

TEST(PanesModes, TheRendersDrawEveryPaneSceneAndTheHelpAndFontPanesAsTheirGoldens) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--panes-renders", dir.path(), "--scale", "1"}, {{}, false, 120000});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  // Nine scenes and the closing PASS line; the loop and the fixed indexes below depend on it.
  ASSERT_EQ(lines.size(), 10u) << run.out;
  // The order is that of the printed lines, since line i is checked against name i.
  const char* names[] = {"help", "find", "guide", "all-light", "font", "settings", "readme", "readme-fr", "symbols"};
  for (int i = 0; i < 9; ++i) {
    const std::string file = dir.path() + "/panes-" + names[i] + ".png";
    // The colon after the name keeps "readme" from matching the line of "readme-fr".
    EXPECT_EQ(lines[size_t(i)].rfind(std::string("ok   ") + names[i] + ": ", 0), 0u) << lines[size_t(i)];
    EXPECT_NE(lines[size_t(i)].find(", " + file), std::string::npos) << lines[size_t(i)];
    EXPECT_TRUE(pathExists(file)) << file;
  }
  // Indexes 0, 6 and 7 are help, readme and readme-fr. Their full lines also fix which page the
  // Help pane showed, which the loop leaves open.
  EXPECT_EQ(lines[0], "ok   help: reference/kelto/world/spawn, " + dir.path() + "/panes-help.png");
  EXPECT_EQ(lines[6], "ok   readme: README.md in the Help pane, " + dir.path() + "/panes-readme.png");
  EXPECT_EQ(lines[7], "ok   readme-fr: README.fr.md in the Help pane, " + dir.path() + "/panes-readme-fr.png");
  EXPECT_EQ(lines[9].substr(0, 5), "PASS ");
  for (const char* name : {"help", "font"}) {
    SCOPED_TRACE(name);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(readPicture(dir.path() + "/panes-" + name + ".png", pixels, &width, &height));
    // The size is checked on its own first, so a wrong window size shows up as such and not just
    // as a differing golden.
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 900);
    test::expectPictureGoldenExactly(std::string("panes_") + name + ".png", pixels, width, height);
  }
}

}  // namespace
}  // namespace klshell
