// The render modes' one way of drawing chosen states of the app: a hidden
// application window over the project, drawn offscreen by the window's own
// painter at a pinned time, each picture written as PNG into the mode's
// folder with one line, and a summary naming the renderer.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/window/window_options.h"

namespace klshell {

class AppWindow;
class WindowProject;

struct RenderRig {
  FILE* out = nullptr;
  std::string folder;  // absolute, made with its parents
  float scale = 1.5f;
  bool warp = false;
  int failures = 0;
  std::string renderer;

  // The folder is argv[2]; "--scale S" (a positive number, else the default) and "--warp" are read after it.
  static RenderRig fromArguments(const ModeCall& call, float defaultScale);
  // The options of a hidden window of that size in points, drawn offscreen, in the rig's scale and look.
  WindowOptions hiddenWindow(int widthPoints, int heightPoints, bool dark) const;
  // Whether the window could be made at all; when not, the mode prints noDevice() and ends with 2.
  enum class Opened { ok, noWindow, noProject };
  // A hidden window of that size in points over the project file, in the look, settled twice at `seconds`.
  Opened openWindow(const std::string& projectPath, int widthPoints, int heightPoints, bool dark, double seconds,
                    std::unique_ptr<AppWindow>* window);
  // One window frame at that pinned time.
  void frameAt(AppWindow& window, double seconds);
  // The window's frames drawn at the pinned time and read back into `file`; a failure is counted.
  bool capture(AppWindow& window, double seconds, const std::string& file, int* width, int* height);
  // "ok  "/"FAIL", the scene, "light"/"dark", the size and the path.
  void pictureLine(bool ok, const std::string& scene, bool dark, int width, int height, const std::string& file);
  // Pins the shell's clock and the calendar before a scene is made: its game's run starts at the pinned time.
  void pinClocks();
  // "FAIL cannot open the project", exit 1: the window found no project to open.
  int noProject();
  int noDevice();
  // The summary with the renderer; 0 without a failed picture, else 1.
  int finish();
};

// A pane's frame at that time shows the game's picture.
bool gameShown(WindowProject& project, double time);

}  // namespace klshell
