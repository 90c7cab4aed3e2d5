// `--inspector-renders OUT`: the self-test's three scenes, each set up by its
// own group without checks, then handed to a hidden window and drawn by the
// window's painter into a picture.
#include <memory>
#include <string>

#include "shells/desktop/selftest/inspector/mode_watchdog.h"
#include "shells/desktop/selftest/inspector/paused_game_checks.h"
#include "shells/desktop/selftest/inspector/inspector_self_test.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

Deadline rendersDeadline;

// One render: the name goes into the picture's file name and the report line, and the set-up has
// the signature the three groups share.
struct Scene {
  const char* name;
  bool (*setUp)(InspectorScene&, const KLUPlatform&, float, Checks*);
};
constexpr Scene kScenes[] = {{"music", musicScene}, {"gridmap", gridmapScene}, {"flags", flagsScene}};
constexpr int kWidth = 1600, kHeight = 1100;

}  // namespace

// Gives each scene a window of its own. A window that cannot be created ends the whole run, while
// a scene that does not open counts as one failure and the next is tried.
int runInspectorRendersEntry(const ModeCall& call) {
  armDeadline(rendersDeadline, call.out, "--inspector-renders");
  RenderRig rig = RenderRig::fromArguments(call, 1.0f);
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) return rig.noDevice();
  // The text system is declared outside the loop, so it outlives the scenes that measure through
  // this hook.
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  ensureFolder(rig.folder);
  for (const Scene& s : kScenes) {
    // Cleared on each turn, so preferences left by one window cannot alter the next picture.
    removeTree(rig.folder + "/render-prefs");
    rig.pinClocks();
    WindowOptions options = rig.hiddenWindow(kWidth, kHeight, true);
    options.prefsFolder = rig.folder + "/render-prefs";
    options.libraryFolder = rig.folder + "/render-library";
    auto window = std::make_unique<AppWindow>(options);
    std::string error;
    if (!window->create(&error)) return window->projectRefused() ? rig.noProject() : rig.noDevice();
    rig.renderer = window->rendererName();
    InspectorScene scene;
    // The null record asks for set-up only. The session is tested as well because it is moved into
    // the window below.
    if (!s.setUp(scene, platform, float(kHeight), nullptr) || !scene.session) {
      std::fprintf(rig.out, "FAIL %s: the scene did not open\n", s.name);
      std::fflush(rig.out);
      ++rig.failures;
      continue;
    }
    // No unsaved store: nothing of the scene is ever written.
    window->adoptProject(std::make_unique<SessionProject>(std::move(scene.session), std::string(), KeepingHooks{}));
    // The scene's session pointer is empty after the move, so the game is reached through the
    // window's project from here on.
    WindowProject& project = *window->project();
    // Later than the scene's clock, which only moves forward: from 10.0 at the start, the picture
    // is taken at 10.05 or after.
    const double time = scene.clock + 0.05;
    const std::string file = rig.folder + "/inspector-" + s.name + ".png";
    int width = 0, height = 0;
    const bool written = rig.capture(*window, time, file, &width, &height);
    std::fprintf(rig.out, "%s %s: %d x %d, %u panes, game %s (frame %u), %s\n", written ? "ok  " : "FAIL", s.name,
                 width, height, window->paneCount(), gameShown(project, time) ? "drawn" : "not shown",
                 klu_game_frame_count(project.game()), file.c_str());
    std::fflush(rig.out);
  }
  return rig.finish();
}

}  // namespace klshell
