// Keeping frames when memory runs out while copying. These tests replace the
// global operator new, so they run in a test program of their own: the
// other project tests keep the sanitizer's own allocator checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "tests/engine/world/world_hash.h"
#include "tests/project/project_fixture.h"
#include "tests/project/session/kept_range.h"
#include "tests/project/session/replaced_allocator/failing_allocations.h"

namespace {

using klu::game::Session;
using project_test::putText;
using project_test::keptRange;
using world_hash::hashWorld;

class KeptFrames : public ::testing::Test {
 protected:
  void TearDown() override { failing_allocations::stop(); }
};

// A World too large to copy never throws out of a step: older frames give
// their memory back and the copy is tried again, or the frame is not kept.
TEST_F(KeptFrames, RunningOutOfMemoryWhileCopyingDropsOldFramesOrKeepsNone) {
  Session s;
  putText(s, "main.py",
          "def start():\n"
          "    for i in range(5000):\n"
          "        world.spawn(x=i, y=0)\n");
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  for (int i = 0; i < 10; ++i) s.step();
  ASSERT_EQ(keptRange(s), std::make_pair(0u, 10u));
  // The copy into a fresh slot asks for blocks this large; a warmed-up
  // frame of the Engine does not.
  constexpr size_t kLarge = 64 << 10;

  failing_allocations::failFrom(kLarge, 1);
  s.step();
  failing_allocations::stop();
  EXPECT_EQ(failing_allocations::refused(), 1);
  EXPECT_EQ(keptRange(s), std::make_pair(1u, 11u));
  EXPECT_EQ(s.keptWorld(0), nullptr);
  ASSERT_NE(s.keptWorld(11), nullptr);
  EXPECT_EQ(hashWorld(*s.keptWorld(11)), hashWorld(s.engine()->world));

  failing_allocations::failFrom(kLarge, -1);
  s.step();
  failing_allocations::stop();
  EXPECT_GT(failing_allocations::refused(), 1);
  EXPECT_EQ(s.runState(), 1);
  EXPECT_FALSE(s.historyOn());
  EXPECT_EQ(s.keptBytes(), 0u);
  EXPECT_EQ(keptRange(s), std::make_pair(0u, 0u));
  EXPECT_EQ(s.keptWorld(12), nullptr);
  EXPECT_EQ(s.shownWorld(), nullptr);

  // With memory back, the history starts again at the next frame.
  s.step();
  EXPECT_EQ(keptRange(s), std::make_pair(13u, 13u));
  EXPECT_EQ(hashWorld(*s.shownWorld()), hashWorld(s.engine()->world));
}

// A screenshot whose pixels cannot be held throws nothing out of the
// delivery and leaves the request pending for another answer.
TEST_F(KeptFrames, AScreenshotThatCannotBeHeldKeepsItsRequest) {
  Session s;
  putText(s, "main.py", "def update():\n    pass\n");
  s.start(0);
  s.requestScreenshot();
  const int32_t id = s.screenshotRequest(nullptr);
  ASSERT_NE(id, 0);
  const std::vector<uint8_t> pixels(960 * 540 * 4, 200);
  failing_allocations::failFrom(1 << 20, -1);
  s.deliverScreenshot(id, pixels.data(), 960, 540, 960 * 4);
  failing_allocations::stop();
  EXPECT_GE(failing_allocations::refused(), 1);
  EXPECT_EQ(s.screenshotRequest(nullptr), id);
  EXPECT_EQ(s.screenshotSerial(), 0u);
  s.deliverScreenshot(id, pixels.data(), 960, 540, 960 * 4);
  EXPECT_EQ(s.screenshotRequest(nullptr), 0);
  EXPECT_EQ(s.screenshotSerial(), 1u);
}

}  // namespace
