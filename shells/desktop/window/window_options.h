// The options every application window is made from (the program's entry
// reads them from the environment first and the command line after it).
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "shells/desktop/base/look.h"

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

}  // namespace klshell
