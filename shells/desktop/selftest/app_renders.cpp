/*
 * Renders four workspaces of one project to PNG files, opening a new window on the project for
 * each so that nothing carries over between pictures. Each round switches workspace, draws a
 * frame, starts the game, steps it by a hand-driven clock and captures at the clock's last value.
 * A missing window or project ends the run at once, while a failed capture only marks its own line
 * FAIL and the loop goes on.
 */
#include "shells/desktop/selftest/app_renders.h"

#include <cstring>
#include <memory>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/base/resources.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell {
namespace {

constexpr const char* kWorkspaces[] = {"code", "pixel-art", "sound", "debug"};
constexpr float kAppWidth = 1440, kAppHeight = 900;
// Slightly more than a thirtieth of a second: 90 steps add up to 3.00009 seconds, so the clock
// goes from 10.0 to about 13.0.
constexpr double kGameStep = 0.033334333333333334;

}  // namespace

int runAppRendersEntry(const ModeCall& call) {
  RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  std::string project = resourcesFolder() + "/StarterPlatformer.kelto";
  bool projectGiven = false;
  for (int i = 3; i < call.argc; ++i) {
    const std::string arg = call.argv[i];
    // The value is skipped along with its option, or "--scale 2" would leave "2" to be taken as
    // the project path.
    if ((arg == "--scale" || arg == "--log" || arg == "--locale") && i + 1 < call.argc) {
      ++i;
    } else if (arg.rfind("--", 0) != 0 && !projectGiven) {
      project = absolutePath(arg);
      projectGiven = true;
    }
  }
  FILE* out = call.out;
  for (const char* name : kWorkspaces) {
    std::unique_ptr<AppWindow> window;
    const RenderRig::Opened opened = rig.openWindow(project, int(kAppWidth), int(kAppHeight), true, 0, &window);
    if (opened == RenderRig::Opened::noWindow) return rig.noDevice();
    if (opened == RenderRig::Opened::noProject) {
      std::fputs("FAIL cannot open the project\n", out);
      return 1;
    }
    WindowProject& p = *window->project();
    p.runWorkspaceCommand(std::string("workspace.") + name);
    // This picture is a path inside the starter project, so a project named on the command line is
    // left as it opens.
    if (std::strcmp(name, "pixel-art") == 0 && !projectGiven) {
      klu_chrome_open_file(p.workspace(), "pixel_platformer/characters.png", klu::kPaneSprite);
      p.pollEvents();
    }
    rig.frameAt(*window, 10.0);
    p.runWorkspaceCommand("run.run");
    double time = 10.0;
    for (int i = 0; i < 90; ++i) {
      time += kGameStep;
      klu_game_update(p.game(), time);
    }
    const std::string file = rig.folder + "/app-" + name + ".png";
    int width = 0, height = 0;
    const bool written = rig.capture(*window, time, file, &width, &height);
    std::fprintf(out, "%s %s: %d x %d, %u panes, game %s (frame %u, state %u), %s\n", written ? "ok  " : "FAIL", name,
                 width, height, window->paneCount(), gameShown(p, time) ? "drawn" : "not shown",
                 klu_game_frame_count(p.game()), unsigned(klu_game_state(p.game())), file.c_str());
    std::fflush(out);
  }
  return rig.finish();
}

}  // namespace klshell
