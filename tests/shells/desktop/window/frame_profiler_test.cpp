// The perf run's records, CSV and summary.
#include "shells/desktop/window/frame_profiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// A file that cannot be opened gives an empty string, so a missing report shows up as a failed
// find in the test.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FrameProfiler, SixHundredFramesGiveTheirCsvAndPercentiles) {
  FrameProfiler p;
  p.recordFrame({}, 0.5);  // before recording: only the present time is kept
  p.setRecording(true);
  for (int i = 0; i < 600; ++i) {
    FrameRecord r;
    r.sync = (i + 1) / 1000.0;  // 1 .. 600 ms
    r.instances = static_cast<uint32_t>(i);
    r.conversions = 1;
    // Input time is added ahead of its frame. Record 5 must still hold 0.002 and not the running
    // sum of 0.012, so recordFrame has to start the sum anew.
    p.addInput(0.002);
    p.recordFrame(r, 0.5 + (i + 1) * 0.016);
  }
  ASSERT_EQ(p.records().size(), 600u);
  // The first interval runs from the present time kept before recording: 0.516 - 0.5 s is 16 ms.
  // p2p is held in milliseconds, while input and sync are in seconds.
  EXPECT_NEAR(p.records()[0].p2p, 16, 1e-9);
  EXPECT_NEAR(p.records()[5].input, 0.002, 1e-12);
  klu::testing::TempDir dir;
  ASSERT_TRUE(p.writeCsv(dir.path() + "/perf.csv"));
  std::string csv = readAll(dir.path() + "/perf.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 601);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "frame,input_ms,sync_ms,core_ms,shell_ms,pixels_ms,retained_ms,volatile_ms,game_ms,present_ms,after_ms,"
            "modules_ms,cpu_ms,gpu_ms,p2p_ms,instances,conversions");
  EXPECT_NE(csv.find("\n0,2.0000,1.0000,"), std::string::npos);
  EXPECT_NE(csv.find(",-1.0000,16.0000,0,1\n"), std::string::npos) << "gpu -1 as stored";
  std::string path = dir.path() + "/report.txt";
  FILE* out = std::fopen(path.c_str(), "w");
  p.report(out, {"kit", "CPU renderer", true, 30, 1280, 720, 1.5f, 60, "/home/ana/Games/Comet"});
  std::fclose(out);
  std::string text = readAll(path);
  EXPECT_NE(text.find("perf kit on CPU renderer (WARP): 600 frames after 30 warm-up\n"
                      "  project /home/ana/Games/Comet\n"),
            std::string::npos)
      << text;
  // With sync times of 1 to 600 ms, rank 300 is the median and rank 570 (0.95 x 600) the 95th
  // percentile. Neither is averaged with its neighbour, which would give a median of 300.5.
  EXPECT_NE(text.find("  sync      median  300.000  p95  570.000  worst  600.000 ms\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    pixels    median"), std::string::npos) << "indented columns";
  // The records hold a gpu time of -1, which the CSV keeps but the summary must show as 0, not as
  // a negative time.
  EXPECT_NE(text.find("  gpu       median    0.000  p95    0.000  worst    0.000 ms\n"), std::string::npos);
  EXPECT_NE(text.find("  window 1280x720 pixels at scale 1.50, display 60.00 Hz\n"), std::string::npos);
  // Conversions are summed (600 x 1), while instances give their largest value, 599 from the last
  // frame.
  EXPECT_NE(text.find("retained layers converted: 600 over the run; instances per frame up to 599\n"),
            std::string::npos);
}

TEST(FrameProfiler, OneRecordIsItsOwnMedianAndLeavesP2pOut) {
  ColumnSummary one = summarise({4.5});
  EXPECT_EQ(one.median, 4.5);
  EXPECT_EQ(one.p95, 4.5);
  EXPECT_EQ(one.worst, 4.5);
  ColumnSummary none = summarise({});
  EXPECT_EQ(none.worst, 0);
  FrameProfiler p;
  p.setRecording(true);
  // No present time came before this frame, so there is no interval to measure and the p2p row
  // reads 0.
  p.recordFrame({}, 1.0);
  klu::testing::TempDir dir;
  std::string path = dir.path() + "/r.txt";
  FILE* out = std::fopen(path.c_str(), "w");
  p.report(out, {});
  std::fclose(out);
  EXPECT_NE(readAll(path).find("  p2p       median    0.000  p95    0.000  worst    0.000 ms\n"), std::string::npos);
  EXPECT_FALSE(p.writeCsv("/nonexistent-folder/x.csv"));
}

}  // namespace
}  // namespace klshell

#include "shells/desktop/base/shell_clock.h"

namespace klshell {
namespace {

TEST(ShellClock, APinnedTimeHoldsUntilReleased) {
  setClockOverride(12.5);
  EXPECT_EQ(nowSeconds(), 12.5);
  EXPECT_EQ(nowSeconds(), 12.5);
  // Zero releases the pin, so zero itself cannot be pinned. Without this call 12.5 would stay in
  // force for later tests in the same process.
  setClockOverride(0);
  double a = nowSeconds();
  EXPECT_NE(a, 12.5);
  EXPECT_GE(nowSeconds(), a);
}

}  // namespace
}  // namespace klshell
