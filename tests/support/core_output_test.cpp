/*
 * Checks where the core's output and its notes end up. With a sink set, each piece of output is
 * handed to it unchanged; without one, output falls back to standard output, while notes are
 * dropped. A sink stays in force from one call to the next, so each test clears the sinks it set
 * before its own locals go away.
 */
#include "support/core_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CoreOutput, ASetSinkTakesEveryPieceAndStandardOutputGetsNone) {
  std::vector<std::string> got;
  klu::setCoreOutputSink([&](std::string_view text) { got.emplace_back(text); });
  testing::internal::CaptureStdout();
  klu::writeCoreOutput("Engine::start\n");
  klu::writeCoreOutput("Python VM says: hi\n\n\n");
  const std::string printed = testing::internal::GetCapturedStdout();
  // The sink holds got by reference, so it has to be cleared before the test returns.
  klu::setCoreOutputSink(nullptr);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(got, (std::vector<std::string>{"Engine::start\n", "Python VM says: hi\n\n\n"}));
}

TEST(CoreOutput, WithoutASinkTheTextGoesToStandardOutputAsItIs) {
  klu::setCoreOutputSink(nullptr);
  testing::internal::CaptureStdout();
  klu::writeCoreOutput("Engine::start\n");
  // The length is given because a view built from the pointer alone would end at the NUL. Fourteen
  // bytes of the first text and these four make the eighteen expected below.
  klu::writeCoreOutput(std::string_view("a\0b\n", 4));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Engine::start\na\0b\n", 18));
}

// A sink may hand the output on to a sink of its own making.
TEST(CoreOutput, ASinkMayReplaceItselfWhileItRuns) {
  std::string second;
  klu::setCoreOutputSink([&](std::string_view text) {
    klu::setCoreOutputSink([&](std::string_view later) { second += later; });
    // The new sink is already in place here, so this nested call reaches it and not the running
    // one. "one" therefore gets the prefix once, and "two" goes straight to the new sink without
    // it.
    klu::writeCoreOutput(std::string("after ").append(text));
  });
  klu::writeCoreOutput("one\n");
  klu::writeCoreOutput("two\n");
  klu::setCoreOutputSink(nullptr);
  EXPECT_EQ(second, "after one\ntwo\n");
}

// The core's notes reach the log sink alone, and nothing at all without one.
TEST(CoreOutput, NotesGoToTheLogSinkAndNeverToTheTerminal) {
  klu::setCoreOutputSink(nullptr);
  klu::setCoreLogSink(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  klu::writeCoreLog("Engine::start\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::string logged, printed;
  klu::setCoreLogSink([&](std::string_view text) { logged += text; });
  klu::setCoreOutputSink([&](std::string_view text) { printed += text; });
  klu::writeCoreLog("Engine::start\n");
  klu::setCoreLogSink(nullptr);
  klu::setCoreOutputSink(nullptr);
  EXPECT_EQ(logged, "Engine::start\n");
  EXPECT_EQ(printed, "");
}

}  // namespace
