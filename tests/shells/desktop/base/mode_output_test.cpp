// The core's own lines stay off standard output, which a mode keeps for its
// protocol or report.
#include "shells/desktop/base/mode_output.h"

#include <gtest/gtest.h>

#include <string>

#include "support/core_output.h"

namespace klshell {
namespace {

TEST(ModeOutput, TheCoresLinesGoToTheErrorStream) {
  keepCoreOutputOffStandardOutput();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  klu::writeCoreOutput("Engine::start\n");
  klu::writeCoreOutput("Python VM says: hi\n\n\n");
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string printed = testing::internal::GetCapturedStdout();
  klu::setCoreOutputSink(nullptr);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(errors, "Engine::start\nPython VM says: hi\n\n\n");
}

}  // namespace
}  // namespace klshell
