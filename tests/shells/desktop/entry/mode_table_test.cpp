// The command-line modes run as a child process: each mode's usage line or
// refusal, its exit code and the stream its report goes to.
#include <gtest/gtest.h>


#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::runChild;

struct ModeCase {
  std::vector<std::string> args;
  int code;
  const char* out;  // exactly what standard output receives
  const char* err;  // what standard error receives, when not null
};

TEST(ModeTable, EachModeAnswersWithItsLineAndExitCode) {
  const char* audit =
      "usage: kelto --audit-walk DIR|--out DIR [CELL] [--scale S] [--check] [--hardware]\n"
      "  CELL: [--platform windows|mac|ipad|web] [--width W] [--height H] [--touch|--no-touch] [--light|--dark]\n";
  const ModeCase cases[] = {
      {{"--selftest-app"}, 2, "FAIL --selftest-app: not a mode this kelto has, or its arguments are missing\n", ""},
      {{"--selftest-nothing", "dir"}, 2,
       "FAIL --selftest-nothing: not a mode this kelto has, or its arguments are missing\n", ""},
      {{"--export", "dir"}, 2, "FAIL --export: not a mode this kelto has, or its arguments are missing\n", ""},
      {{"--export", "dir", "out", "--windows"}, 1, "FAIL cannot read dir\n", ""},
      {{"--parity-text"}, 2, "FAIL --parity-text: not a mode this kelto has, or its arguments are missing\n", ""},
      {{"--selftest-updates", "a"}, 2,
       "FAIL --selftest-updates: not a mode this kelto has, or its arguments are missing\n", ""},
      {{"--show-update-offer", "a", "b", "c"}, 1, "show-update-offer: cannot read the appcast, or the key is not one\n",
       ""},
      // The child mode says in one line when it has no project to type into.
      {{"--autosave-kill", "a", "b"}, 1, "FAIL the project typed into\n", nullptr},
      {{"--x-renders"}, 2, "FAIL --x-renders: not a mode this kelto has, or its arguments are missing\n", ""},
      // The MCP modes keep standard output for their protocol: the bridge ends with its input, and a
      // path that is no project is answered with one JSON-RPC error.
      {{"--mcp"}, 0, "", ""},
      {{"--mcp", "--project", "p"}, 1,
       "{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32000,\"message\":\"not a Kelto project: p\"}}\n", ""},
      {{"--capture"}, 2,
       "usage: kelto --capture SCENE.json DIR|--out DIR [--frames] [--check] [CELL] [--scale S] [--hardware]\n", ""},
      {{"--capture", "scene.json", "dir"}, 1,
       "FAIL capture is a development build's: this build has no repository to read scenes' files from\n", ""},
      {{"--capture", "scene.json"}, 2, audit, ""},
      {{"--audit-walk"}, 2, audit, ""},
      {{"--audit-walk", "--scale", "0"}, 2, "--scale is a factor (1.5) or a percentage (150, 150%)\n", ""},
      {{"--audit-walk", "dir", "--platform", "linux"}, 2, "--platform is mac, windows, ipad or web\n", ""},
      {{"--audit-walk", "--out", "dir", "--scale", "150%"}, 1,
       "FAIL capture is a development build's: this build has no repository to read scenes' files from\n", ""},
      {{"--perf", "bogus"}, 2, "FAIL unknown --perf scenario 'bogus' (code, sprite, game)\n", ""},
  };
  for (const ModeCase& c : cases) {
    std::vector<std::string> argv = {test::keltoProgram()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    test::ChildOptions options;
    options.environment = {"SDL_VIDEODRIVER=offscreen"};
    options.input = "";  // a mode that reads standard input finds it ended
    test::ChildResult r = runChild(argv, options);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_EQ(r.out, c.out);
    if (c.err != nullptr) {
      EXPECT_EQ(r.err, c.err);
    }
  }
}

TEST(ModeTable, ReportGoesToTheLogFileWhenOneIsNamed) {
  klu::testing::TempDir dir;
  std::string folder = dir.path();
  std::string log = folder + "/report.txt";
  const std::string missing = folder + "/nothing";
  test::ChildResult r = runChild({test::keltoProgram(), "--export", missing, folder + "/out", "--windows", "--log", log});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::readText(log), "FAIL cannot read " + missing + "\n");
  // A log that cannot be opened falls back to standard output.
  r = runChild({test::keltoProgram(), "--export", missing, folder + "/out", "--windows", "--log",
                folder + "/missing/report.txt"});
  EXPECT_EQ(r.out, "FAIL cannot read " + missing + "\n");
  // The interactive run's report stream is the log too.
  r = runChild({test::keltoProgram(), "--perf", "bogus", "--log", log});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(test::readText(log), "FAIL unknown --perf scenario 'bogus' (code, sprite, game)\n");
}

TEST(ModeTable, ReportGoesToTheNullDeviceWithoutStandardOutput) {
  klu::testing::TempDir dir;
  test::ChildOptions closed;
  closed.closeStdout = true;
  test::ChildResult r =
      runChild({test::keltoProgram(), "--export", dir.path() + "/nothing", dir.path() + "/out", "--windows"}, closed);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "");
  r = runChild({test::keltoProgram(), "--capture", "scene.json", "dir"}, closed);
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
}  // namespace klshell
