// The run of an Engine: construction, start, the end of a run with its
// stored values and network session, and a run whose scripts did not compile.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine.h"
#include "tests/engine/test_platform.h"

TEST(EngineRun, StartPrintsItsLineAndBecomesTheCurrentEngine) {
  TestPlatform platform;
  Engine engine(&platform);
  testing::internal::CaptureStdout();
  engine.start();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine::start\n");
  EXPECT_EQ(currentEngine(), &engine);
  EXPECT_GE(engine.immediateCommands.capacity(), kImmediateCommandsReserve);
  EXPECT_EQ(engine.whiteImage.width, 1);
}
