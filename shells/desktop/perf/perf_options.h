// What a performance run is asked for: the scenario, the project it times,
// where its CSV goes and how many frames warm up and are measured.
#pragma once

#include <cstdint>
#include <string>

namespace klshell {

// What the performance profiler is handed.
struct PerfOptions {
  std::string scenario;
  std::string project;  // the project the run times, as given; empty for the Platformer starter
  std::string csvPath;
  std::string secondPath;
  int32_t warmupFrames = 120;
  int32_t measuredFrames = 600;
};

}  // namespace klshell
