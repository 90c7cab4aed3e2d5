// The options every application window is made from, read from the
// environment first and the command line after it (so the option wins), and
// the few values of an interactive run kept beside them.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/entry/look.h"

namespace klshell {

// The position that lets the desktop place the window.
inline constexpr int32_t kDefaultPosition = INT32_MIN;

struct WindowOptions {
  bool warp = false;
  float scale = 0;    // 0 follows the display's DPI
  int32_t theme = 0;  // 0 follows the system, 1 light, 2 dark
  bool touch = false;
  bool mica = true;
  LookOverrides look;
  bool activate = true;
  bool show = true;
  int32_t width = 1100;  // points
  int32_t height = 860;
  int32_t x = kDefaultPosition;  // pixels
  int32_t y = kDefaultPosition;
  bool mainWindow = true;
  std::string projectPath;
  bool audio = true;
  std::string libraryFolder;
  std::string prefsFolder;
  bool home = false;
  bool panes = false;
  bool languageGiven = false;
  bool qaChannel = false;
  int32_t viewKind = 0;
  bool notifyOnDestroy = false;
  void* parent = nullptr;
  bool liveMcp = false;
  bool accounts = false;
  std::string accountApiBase;
  // The account feature: -1 left to the core (on), 0 off (7-day share links offered instead), 1 on.
  int32_t accountFeature = -1;
  bool whatsNew = false;
  bool updates = false;  // the updater's start-up step runs (an ordinary interactive start)
  // The window serves a mode that reports by lines: it shows no message box
  // and no dialog of the system's; the mode says what failed in its report.
  bool reportsByLines = false;
};

// What the performance profiler is handed.
struct PerfOptions {
  std::string scenario;
  std::string project;  // the project the run times, as given; empty for the Platformer starter
  std::string csvPath;
  std::string secondPath;
  int32_t warmupFrames = 120;
  int32_t measuredFrames = 600;
};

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
