/*
 * Draws a hidden application window at a pinned clock and writes the pictures as PNG files.
 * openWindow pins the clock, makes the window, opens the project and settles it; capture then
 * moves the clock, draws a frame, reads it back and counts a failure, which finish turns into the
 * exit code. The clock override is shared by the whole process: noProject, noDevice and finish set
 * it back to 0, so a run has to end through one of them.
 */
#include "shells/desktop/selftest/render_rig.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/window_project.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The window's own clock starts from here, so that its time is the pinned time less this.
constexpr double kClockBase = 1.0;

// Events are drained after each frame, so that whatever the first pass posted is taken up before
// the second is drawn. The clock is set beforehand and both passes see the same time.
void settle(AppWindow& window, double seconds) {
  setClockOverride(kClockBase + seconds);
  for (int pass = 0; pass < 2; ++pass) {
    window.requestFrame();
    window.renderFrame();
    while (window.pumpEvent(0)) {
    }
  }
}

}  // namespace

RenderRig RenderRig::fromArguments(const ModeCall& call, float defaultScale) {
  RenderRig rig;
  rig.out = call.out;
  rig.scale = defaultScale;
  rig.folder = absolutePath(call.argv[2]);
  for (int i = 3; i < call.argc; ++i) {
    if (std::strcmp(call.argv[i], "--warp") == 0) rig.warp = true;
    if (std::strcmp(call.argv[i], "--scale") == 0 && i + 1 < call.argc) {
      // Stepping i here keeps the number from being read as an option. A value that isn't above 0
      // leaves the default, and so does --scale as the last argument.
      const float s = parseScale(call.argv[++i]);
      if (s > 0) rig.scale = s;
    }
  }
  return rig;
}

WindowOptions RenderRig::hiddenWindow(int widthPoints, int heightPoints, bool dark) const {
  // Drawn offscreen: no picture of the rig ever reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.warp = warp;
  o.scale = scale;
  o.theme = dark ? 2 : 1;
  o.activate = false;
  o.show = false;
  o.audio = false;
  o.width = widthPoints;
  o.height = heightPoints;
  o.reportsByLines = true;
  return o;
}

RenderRig::Opened RenderRig::openWindow(const std::string& projectPath, int widthPoints, int heightPoints, bool dark,
                                        double seconds, std::unique_ptr<AppWindow>* window) {
  ensureFolder(folder);
  // Each picture starts from the package, with scratch preferences of its own.
  removeTree(folder + "/render-prefs");
  // Must come before the window is made, as its own time counts from this moment: with seconds at
  // 2.0 the shell's clock is later set to 3.0, and the window sees 2.0.
  pinClocks();
  WindowOptions o = hiddenWindow(widthPoints, heightPoints, dark);
  o.prefsFolder = folder + "/render-prefs";
  o.libraryFolder = folder + "/render-library";
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  // Without the resources beside the program a first start has no project to open.
  if (!made->create(&error)) return made->projectRefused() ? Opened::noProject : Opened::noWindow;
  renderer = made->rendererName();
  if (!made->openProject(projectPath, &error) || made->project() == nullptr) return Opened::noProject;
  // Reached just on success. The earlier returns leave the caller's pointer untouched, and the
  // half-opened window is destroyed with made.
  settle(*made, seconds);
  *window = std::move(made);
  return Opened::ok;
}

void RenderRig::pinClocks() { setClockOverride(kClockBase); }

void RenderRig::frameAt(AppWindow& window, double seconds) {
  setClockOverride(kClockBase + seconds);
  window.requestFrame();
  window.renderFrame();
}

bool RenderRig::capture(AppWindow& window, double seconds, const std::string& file, int* width, int* height) {
  frameAt(window, seconds);
  std::vector<uint32_t> rgba;
  *width = *height = 0;
  // Nothing is written when the read-back fails. The size was zeroed first, so a failed picture
  // doesn't carry the size of the one before.
  const bool ok = window.renderOffscreen(&rgba, width, height) && writeRgbaPng(file, rgba, *width, *height);
  if (!ok) ++failures;
  return ok;
}

void RenderRig::pictureLine(bool ok, const std::string& scene, bool dark, int width, int height,
                            const std::string& file) {
  std::fprintf(out, "%s %s %s: %d x %d, %s\n", ok ? "ok  " : "FAIL", scene.c_str(), dark ? "dark" : "light", width,
               height, file.c_str());
  std::fflush(out);
}

int RenderRig::noProject() {
  setClockOverride(0);
  std::fputs("FAIL cannot open the project\n", out);
  return 1;
}

int RenderRig::noDevice() {
  setClockOverride(0);
  std::fputs("FAIL no Direct3D 11 device\n", out);
  return 2;
}

int RenderRig::finish() {
  setClockOverride(0);
  // The CPU renderer is the one renderer, the counterpart of the WARP device.
  std::fprintf(out, "%s (%s, %s)\n", failures == 0 ? "PASS" : "FAIL", renderer.c_str(), "WARP");
  return failures == 0 ? 0 : 1;
}

// Walks the panes until paneAt finds no more; a pane without a view, or a view without a frame, is
// passed over.
bool gameShown(WindowProject& project, double time) {
  PaneSpot pane;
  for (int i = 0; project.paneAt(i, &pane); ++i) {
    const KLUFrame* frame = pane.view ? klu_view_frame(pane.view, time) : nullptr;
    if (frame && frame->showsGame) return true;
  }
  return false;
}

}  // namespace klshell
