/*
 * Draws the application window in four workspaces without a display and writes each picture as a
 * PNG. Every round builds a fresh AppWindow on a pinned clock, switches to its workspace, draws
 * one frame, runs the project's game for 90 steps and draws again before the picture is taken. A
 * picture that fails is counted and the rounds go on, while a project that cannot be opened ends
 * the run with 1. The clock override is not tied to a window, so both ways out set it to 0.
 */
#include "shells/desktop/app_renders.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "shells/desktop/app_window.h"
#include "shells/desktop/picture_files.h"
#include "shells/desktop/resources.h"
#include "shells/desktop/scale.h"
#include "shells/desktop/self_test_driving.h"
#include "shells/desktop/shell_clock.h"
#include "shells/platform/file_posix.h"
#include "shells/platform/process_facts.h"
#include "ui/c_interface/klu_chrome.h"
#include "ui/c_interface/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Each name serves twice: "code" gives the command workspace.code and the file app-code.png.
constexpr const char* kWorkspaces[] = {"code", "pixel-art", "sound", "debug"};
constexpr int kSpritePane = 5;
constexpr float kWidth = 1440, kHeight = 900;
// The window's clock is pinned here first, so that its own time starts at 0.
constexpr double kClockBase = 1.0;
constexpr double kGameStep = 0.033334333333333334;

struct RenderArguments {
  std::string folder, project;
  float scale = 1.5f;
  bool projectGiven = false;
};

// The caller must pass at least three arguments, as argv[2] is the output folder.
RenderArguments readArguments(const ModeCall& call) {
  RenderArguments a;
  a.folder = absolutePath(call.argv[2]);
  for (int i = 3; i < call.argc; ++i) {
    const std::string arg = call.argv[i];
    const bool hasValue = i + 1 < call.argc;
    if (arg == "--scale" && hasValue) {
      const float s = parseScale(call.argv[++i]);
      if (s > 0) a.scale = s;
    } else if ((arg == "--log" || arg == "--locale") && hasValue) {
      // The value is stepped over, or it would be taken for the project path below.
      ++i;
    } else if (arg.rfind("--", 0) != 0 && !a.projectGiven) {
      a.project = absolutePath(arg);
      a.projectGiven = true;
    }
  }
  if (!a.projectGiven) a.project = resourcesFolder() + "/StarterPlatformer.kelto";
  return a;
}

// A pane's frame at that time asked for the game's picture.
bool gameShown(WindowProject& project, double time) {
  PaneSpot pane;
  for (int i = 0; project.paneAt(i, &pane); ++i) {
    const KLUFrame* frame = pane.view ? klu_view_frame(pane.view, time) : nullptr;
    if (frame && frame->showsGame) return true;
  }
  return false;
}

}  // namespace

int runAppRendersEntry(const ModeCall& call) {
  const RenderArguments args = readArguments(call);
  FILE* out = call.out;
  // The window is drawn offscreen and never reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ensureFolder(args.folder);
  int failures = 0;
  std::string renderer = "CPU";
  for (const char* name : kWorkspaces) {
    // Each picture starts from the package, with scratch preferences of its own.
    removeTree(args.folder + "/render-prefs");
    setClockOverride(kClockBase);
    WindowOptions o;
    o.scale = args.scale;
    o.theme = 2;
    o.activate = false;
    o.show = false;
    o.audio = false;
    o.width = int32_t(kWidth);
    o.height = int32_t(kHeight);
    o.projectPath = args.project;
    o.prefsFolder = args.folder + "/render-prefs";
    o.libraryFolder = args.folder + "/render-library";
    // The window lives for one round only, so it is gone before the next round deletes the
    // preferences folder it used.
    auto window = std::make_unique<AppWindow>(o);
    std::string error;
    if (!pathExists(args.project) || !window->create(&error) || window->project() == nullptr) {
      std::fputs("FAIL cannot open the project\n", out);
      setClockOverride(0);
      return 1;
    }
    // Copied, because the last window is gone when the summary line prints the name.
    renderer = window->rendererName();
    WindowProject& project = *window->project();
    project.runWorkspaceCommand(std::string("workspace.") + name);
    // The picture's path is one inside the starter project, so a project given by the caller is
    // left as it opens.
    if (std::strcmp(name, "pixel-art") == 0 && !args.projectGiven) {
      klu_chrome_open_file(project.workspace(), "pixel_platformer/characters.png", kSpritePane);
      project.pollEvents();
    }
    setClockOverride(kClockBase + 10.0);
    window->requestFrame();
    window->renderFrame();
    project.runWorkspaceCommand("run.run");
    // Counted on the window's own clock, which runs kClockBase behind the override: the frame
    // above was drawn at 11.0 - 1.0 = 10.0. The 90 steps add about 3.00009 seconds, so time ends
    // near 13.00009 and the override below is set near 14.00009.
    double time = 10.0;
    for (int i = 0; i < 90; ++i) {
      time += kGameStep;
      klu_game_update(project.game(), time);
    }
    setClockOverride(kClockBase + time);
    window->requestFrame();
    window->renderFrame();

    std::vector<uint32_t> rgba;
    int width = 0, height = 0;
    const bool drawn = window->renderOffscreen(&rgba, &width, &height);
    const std::string file = args.folder + "/app-" + name + ".png";
    const bool written = drawn && writeRgbaPng(file, rgba, width, height);
    if (!written) ++failures;
    std::fprintf(out, "%s %s: %d x %d, %u panes, game %s (frame %u, state %u), %s\n", written ? "ok  " : "FAIL", name,
                 width, height, window->paneCount(), gameShown(project, time) ? "drawn" : "not shown",
                 klu_game_frame_count(project.game()), unsigned(klu_game_state(project.game())), file.c_str());
    std::fflush(out);
  }
  setClockOverride(0);
  std::fprintf(out, "%s (%s, %s)\n", failures == 0 ? "PASS" : "FAIL", renderer.c_str(), "WARP");
  return failures == 0 ? 0 : 1;
}

}  // namespace klshell
