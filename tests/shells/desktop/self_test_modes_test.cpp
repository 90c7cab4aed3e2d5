// The program's own self-test and render modes, run as a person runs them:
// the kelto binary as a child, its report read line by line.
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

// Every line but the last is a passed check; the last is the summary.
void expectAllPassed(const test::ChildResult& run, const std::string& summary) {
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_FALSE(lines.empty()) << run.err;
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 5), "ok   ") << lines[i];
  EXPECT_EQ(lines.back(), summary) << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST(SelfTestModes, TheAppSelfTestPassesAndLeavesItsCopies) {
  klu::testing::TempDir dir;
  const std::string path = dir.path() + "/out.kelto";
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app", path}, {{}, false, 120000});
  expectAllPassed(run, "PASS: 0 failures");
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_GE(lines.size(), 30u);
  EXPECT_EQ(lines[0], "ok   the Platformer starter copied: " + path);
  EXPECT_EQ(lines[1], "ok   opened");
  for (const char* left : {"/out.kelto", "/out-pixel.kelto", "/selftest-prefs"})
    EXPECT_TRUE(pathExists(dir.path() + left)) << left;
}

TEST(SelfTestModes, TheAppSelfTestWithoutItsPathIsNoMode) {
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "FAIL --selftest-app: not a mode this kelto has, or its arguments are missing\n");
}

TEST(SelfTestModes, TheAppSelfTestReportsIntoTheLogFile) {
  klu::testing::TempDir dir;
  const std::string log = dir.path() + "/report.txt";
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-app", dir.path() + "/out", "--log", log}, {{}, false, 120000});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = linesOf(test::readText(log));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "PASS: 0 failures");
  // A path without an extension gets the suffix appended.
  EXPECT_TRUE(pathExists(dir.path() + "/out-pixel.kelto"));
}

}  // namespace
}  // namespace klshell
