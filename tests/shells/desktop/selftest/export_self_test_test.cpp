// `kelto --selftest-export` run as a person's shell runs it, with web
// runtime files of its own in KELTO_SHELL_RUNTIMES.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Starts the built program as a child with its output in a scratch folder, then judges it by exit
// code, printed lines and the files it leaves. One run has fixture runtimes and must pass every
// check, one is a bare copy of the program that must stop at the missing sample, and one draws
// pictures of the sheet. The report's wording is part of what is compared, so a reworded check in
// the program has to be changed here as well.
TEST(ExportSelfTest, PassesEveryCheckOnTheSampleGame) {
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  for (const char* file : {"kelto.js", "kelto.wasm", "index.html"}) {
    // The folder has to exist before the first file is written; asking for it again on later
    // rounds does no harm.
    ensureFolder(root + "/rt/WebFull");
    const std::string text = std::string("fixture ") + file;
    ASSERT_TRUE(writeFileSafely(root + "/rt/WebFull/" + file, text.data(), text.size(), nullptr));
  }
  test::ChildOptions options;
  options.environment = {"KELTO_SHELL_RUNTIMES=" + root + "/rt"};
  options.timeoutMs = 120000;
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--selftest-export", root + "/out"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  int checks = 0, failed = 0;
  std::istringstream lines(r.out);
  std::string last;
  // The step expression runs only after a line was read, so last still holds the final line when
  // getline fails.
  for (std::string line; std::getline(lines, line); last = line) {
    if (line.rfind("ok  ", 0) == 0) ++checks;
    // The space after FAIL keeps a summary such as "FAIL: 1 failures" out of the count.
    if (line.rfind("FAIL ", 0) == 0) ++failed;
  }
  EXPECT_EQ(failed, 0) << r.out;
  EXPECT_EQ(checks, 22) << r.out;  // the desktop player is built beside the program
  EXPECT_EQ(last, "PASS: 0 failures");
  EXPECT_TRUE(pathExists(root + "/out/Coin Climb (Web).zip"));
  EXPECT_TRUE(pathExists(root + "/out/My Game (Linux).zip"));
}

TEST(ExportSelfTest, AMissingSampleFailsAtOnce) {
  // The program's resources hold the sample; a copy of the program without them cannot find it.
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  // cp carries the execute permission over to the copy, which the next step needs to start it.
  const test::ChildResult copy = test::runChild({"/bin/cp", test::keltoProgram(), root + "/kelto"});
  ASSERT_EQ(copy.exitCode, 0);
  const test::ChildResult r = test::runChild({root + "/kelto", "--selftest-export", root + "/out"});
  EXPECT_EQ(r.exitCode, 1);
  // rfind from position 0 can match only at the start, so this asks that the failure be the very
  // first output.
  EXPECT_EQ(r.out.rfind("FAIL the sample game Platformer is beside the program: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nFAIL: 1 failures\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

TEST(ExportRenders, DrawsTheSheetInEachStateOverTheSample) {
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  test::ChildOptions options;
  options.timeoutMs = 180000;
  const test::ChildResult r =
      test::runChild({test::keltoProgram(), "--export-renders", root, "--scale", "1", "--warp"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  for (const char* scene : {"linux-building", "linux-ready", "linux-failed", "share-no-key", "share-uploading"}) {
    const std::string file = root + "/export-" + scene + "-dark.png";
    EXPECT_NE(r.out.find("ok   export-" + std::string(scene) + " dark: 1280 x 800, " + file + "\n"), std::string::npos)
        << r.out;
    EXPECT_TRUE(pathExists(file)) << file;
  }
  // The leading newline makes PASS the start of a line; summary is then the index of that newline,
  // hence the + 1 in the next search.
  const size_t summary = r.out.rfind("\nPASS (");
  ASSERT_NE(summary, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\n', summary + 1), r.out.size() - 1) << "the summary is the last line";
}

}  // namespace
}  // namespace klshell
