// A game that prints far more than a frame may print: the frame's print is
// cut before its text is built, and the run log keeps a bounded number of
// bytes, so 300 frames of 10 MB prints cost neither time nor memory beyond
// those bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "project/session/session.h"
#include "tests/project/project_fixture.h"
#include "tests/script/vm/run_bounds.h"

namespace {

using klu::game::Session;

constexpr int kFrames = 300;
// Processor time a frame may take, and the memory the whole run may add.
constexpr double kFrameSeconds = 0.005;
constexpr std::uint64_t kPeakBytes = std::uint64_t{64} << 20;

TEST(PrintFlood, ThreeHundredFramesOfTenMegabytePrintsKeepTheirTimeAndMemory) {
  const kelto_script::testing::RunCost cost = kelto_script::testing::run_bounded([] {
    Session s;
    project_test::putText(s, "main.py",
                          "def update():\n"
                          "    print('x' * 10485760)\n");
    s.start(0);
    s.update(0);
    int frames = 0;
    for (int i = 1; i <= kFrames && s.runState() == 1; ++i) {
      s.update(i / 30.0 + 1e-6);
      ++frames;
    }
    std::size_t kept = 0;
    for (const auto& record : s.runRecords())
      for (const auto& line : record.lines) kept += line.text.size();
    return std::to_string(frames) + " " + std::to_string(kept);
  });
  ASSERT_TRUE(cost.finished);
  int frames = 0;
  unsigned long long kept = 0;
  ASSERT_EQ(std::sscanf(cost.report.c_str(), "%d %llu", &frames, &kept), 2) << cost.report;
  std::fprintf(stderr, "%d frames: %.2f ms a frame, peak %.1f MB, run log %.1f MB\n", frames,
               cost.seconds * 1000 / frames, cost.peak_bytes / 1e6, kept / 1e6);
  EXPECT_EQ(frames, kFrames);
  // Measured: under 1 ms a frame and 26 MB (the 10 MB text the script makes
  // each frame among them); before the bound, 336 MB and climbing.
  EXPECT_LT(cost.seconds / frames, kFrameSeconds);
  EXPECT_LT(cost.peak_bytes, kPeakBytes);
  EXPECT_LE(kept, klu::game::kMaxRunBytes);
}

}  // namespace
