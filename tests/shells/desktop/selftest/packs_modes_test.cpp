// `kelto --selftest-packs` run as a person's shell runs it, with web runtime
// files of its own in KELTO_SHELL_RUNTIMES and the desktop player built
// beside the program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "shells/platform/file_posix.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

TEST(PacksSelfTest, PassesEveryCheckFromTheLibraryToTheExportedPlayer) {
  char name[] = "/tmp/kelto-selftest-packs-XXXXXX";
  const std::string root = mkdtemp(name);
  ensureFolder(root + "/rt/WebFull");
  for (const char* file : {"kelto.js", "kelto.wasm", "index.html"}) {
    const std::string text = std::string("fixture ") + file;
    ASSERT_TRUE(writeFileSafely(root + "/rt/WebFull/" + file, text.data(), text.size(), nullptr));
  }
  test::ChildOptions options;
  options.environment = {"KELTO_SHELL_RUNTIMES=" + root + "/rt"};
  options.timeoutMs = 120000;
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--selftest-packs", root + "/out"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty()) << r.err;
  int checks = 0;
  for (const std::string& line : lines) {
    if (line.rfind("ok   ", 0) == 0) ++checks;
    EXPECT_NE(line.rfind("FAIL", 0), 0u) << line;
  }
  EXPECT_EQ(checks, 50) << r.out;  // the desktop player is built beside the program
  EXPECT_EQ(lines.back(), "PASS: 0 failures");
  EXPECT_EQ(lines.front().rfind("ok   the Blank starter opened: ", 0), 0u) << lines.front();
  for (const char* left : {"/Blank.kelto", "/Aliased.kelto", "/Simple (Web).zip", "/Simple (Linux).zip",
                           "/linux-run/capture_0001.png", "/linux-run/capture_0060.png", "/linux-run.log"})
    EXPECT_TRUE(pathExists(root + "/out" + left)) << left;
}

}  // namespace
}  // namespace klshell
