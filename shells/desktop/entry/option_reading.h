// The window options read from the environment first and the command line
// after it (so the option wins), and the few values of an interactive run
// kept beside them.
#pragma once

#include <string>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/perf/perf_options.h"
#include "shells/desktop/window/window_options.h"

namespace klshell {

// The values of an interactive run kept outside the options.
struct RunValues {
  int quitAfter = 0;  // milliseconds, 0 never
  std::string captureDir;
  std::string tag = "shell";
  std::string logPath;
  bool newInstance = false;
  bool selfTest = false;
  PerfOptions perf;
};

// Reads the options in their order: defaults, the environment, then
// argv[1..argc-1]. `tempFolder` ends with '/' and places a performance run's files.
WindowOptions readWindowOptions(int argc, char** argv, bool languageGiven, const EnvLookup& env, RunValues* run,
                                const std::string& tempFolder);
// The line that refuses a window option given without the value --help says
// it takes (none follows it, or another option does); empty when every one has its value.
std::string missingOptionValue(int argc, char** argv);

}  // namespace klshell
