// Helper programs as children: input in, output back, exit codes, and the
// deadline that kills one that hangs.
#include "shells/platform/processes/program_run.h"

#include <gtest/gtest.h>

#include <chrono>

namespace klshell {
namespace {

// Runs ordinary system programs through runProgram and checks what comes back in its result:
// output, exit code, and whether it started or ran out of time.
TEST(HelperPrograms, InputGoesInAndOutputComesBack) {
  // More than a pipe usually holds, so cat blocks on its output unless that is read while the
  // input is still being written.
  std::string big(300000, 'x');
  ProgramOptions o;
  o.input = big;
  const ProgramRun run = runProgram({"cat"}, o);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, big);
}

TEST(HelperPrograms, ExitCodesAndMissingProgramsAreReported) {
  EXPECT_EQ(runProgram({"sh", "-c", "exit 3"}, {}).exitCode, 3);
  // The shell kills itself, and a death by signal is reported as 128 plus the signal: 137 here.
  EXPECT_EQ(runProgram({"sh", "-c", "kill -9 $$"}, {}).exitCode, 128 + 9);
  const ProgramRun missing = runProgram({"kelto-no-such-helper"}, {});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_FALSE(runProgram({}, {}).started);
}

TEST(HelperPrograms, AHelperPastItsDeadlineIsKilled) {
  ProgramOptions o;
  o.timeoutMs = 200;
  int calls = 0;
  o.whileWaiting = [](void* c) { ++*static_cast<int*>(c); };
  o.context = &calls;
  const auto t0 = std::chrono::steady_clock::now();
  const ProgramRun run = runProgram({"sleep", "30"}, o);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitCode, 128 + 9);
  EXPECT_GT(calls, 3) << "the caller is called while it waits";
}

TEST(HelperPrograms, AHelperThatStopsReadingDoesNotStopUs) {
  // true exits without reading, so the write meets a closed pipe, which must not end the caller or
  // spoil the exit code.
  std::string big(1 << 20, 'y');
  ProgramOptions o;
  o.input = big;
  const ProgramRun run = runProgram({"true"}, o);
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace klshell
