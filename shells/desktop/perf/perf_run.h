// The perf mode's run: the real window on a prepared project, driven with
// synthetic typing, strokes or the running game for a fixed number of frames,
// each frame timed by the frame profiler; at the end the CSV and the report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shells/desktop/perf/perf_options.h"
#include "shells/desktop/window/frame_profiler.h"

namespace klshell {

class AppWindow;

class PerfRun {
 public:
  PerfRun(AppWindow& window, const PerfOptions& options, FILE* out);
  ~PerfRun();
  PerfRun(const PerfRun&) = delete;
  PerfRun& operator=(const PerfRun&) = delete;

  // One frame; false when the run is over and its report written.
  bool step();

 private:
  void setUp();
  void locateSpriteCanvas();
  void act(uint32_t frame);
  void report();
  void strokeSave();
  void pointer(int type, float x, float y, int clicks);

  AppWindow& window_;
  std::string scenario_;
  std::string project_;
  std::string csvPath_;
  uint32_t warmup_ = 0, frames_ = 0;
  FILE* out_ = nullptr;
  FrameProfiler profiler_;
  float canvasX_ = 0, canvasY_ = 0, canvasWidth_ = 0, canvasHeight_ = 0;
  bool pointerDown_ = false;
  std::string typed_ = "total = total + value * k  # typed";
  uint32_t steps_ = 0;
  bool setUpDone_ = false;
};

}  // namespace klshell
