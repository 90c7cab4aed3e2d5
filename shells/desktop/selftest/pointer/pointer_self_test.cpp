/*
 * Runs the pointer self-test: it copies a snippet project into the test folder, opens it in a
 * hidden window, pins the clock and hands one PointerRig to the check sections in turn. The rig
 * owns the window and carries the clock, the counters and the failure tally between sections. The
 * density section works on the code pane that the keyboard section filled in, so their order is
 * fixed. A section that returns false ends the run with 1.
 */
#include "shells/desktop/selftest/pointer/pointer_self_test.h"

#include <cstring>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {

int runPointerSelfTest(const std::string& folderArgument, bool warp, FILE* out) {
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  const std::string project = folder + "/pointer.kelto";
  if (!copyFileOver(resourcesFolder() + "/Snippets/gridbody_move.kelto", project)) {
    std::fprintf(out, "FAIL the snippet gridbody_move copied to %s\n", project.c_str());
    return 1;
  }
  ensureFolder(folder + "/prefs");
  ensureFolder(folder + "/library");
  // Never shown: the window lives offscreen.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL reads the driver name when its video part starts, so the variable has to be set before
  // create.
  WindowOptions o = hiddenSelfTestWindow(2, warp, folder + "/prefs", folder + "/library");
  o.projectPath = project;
  PointerRig rig;
  rig.out = out;
  rig.folder = folder;
  rig.window = std::make_unique<AppWindow>(o);
  std::string error;
  // create may already have opened o.projectPath; openProject is the second try, made only when no
  // project is there yet.
  if (!rig.window->create(&error) || (!rig.window->project() && !rig.window->openProject(project, &error))) {
    std::fputs("FAIL the window made (hidden)\n", out);
    return 1;
  }
  // From here the clock is pinned, so each later return first calls setClockOverride(0).
  rig.clock = nowSeconds();
  setClockOverride(rig.clock);
  AppWindow& w = *rig.window;
  rig.check("the window is never shown", !w.shownOnScreen());
  // From here no system keyboard is ever asked for: the rig counts the requests.
  w.touchKeyboard()->watcher = std::make_unique<CountingKeyboardPane>(&rig.keyboardAsked, &rig.keyboardPutAway);
  rig.info(std::string("system: no tablet posture on Linux, a touch screen shows itself by its first touch; the window "
                       "opened at ") +
           (w.touchMode() ? "touch" : "desktop") + " density");
  rig.info("the touch keyboard: Linux desktops have no system screen keyboard to ask, so the self-test counts the "
           "window's show and hide requests");
  PaneSpot code;
  if (!codeKeyboardChecks(rig, &code)) {
    rig.window.reset();
    setClockOverride(0);
    return 1;
  }
  densityChecks(rig, code);
  if (!spriteChecks(rig) || !scrollChecks(rig)) {
    rig.window.reset();
    setClockOverride(0);
    return 1;
  }
  w.setTabletState(false, false);
  rig.advance(3);
  // w refers into rig.window, so its counters are read before the reset below; the rig's own
  // tallies outlive it.
  rig.info(std::to_string(w.pointerFrames) + " pointer frames decoded, " + std::to_string(w.pairsBegun) + " pairs, " +
           std::to_string(w.touchModeChanges) + " density changes, keyboard asked " +
           std::to_string(rig.keyboardAsked) + " / put away " + std::to_string(rig.keyboardPutAway));
  w.close();
  while (w.pumpEvent(0)) {
  }
  rig.window.reset();
  setClockOverride(0);
  std::fprintf(out, "%s %d checks, %d failed\n", rig.failures == 0 ? "PASS" : "FAIL", rig.checks, rig.failures);
  std::fflush(out);
  return rig.failures == 0 ? 0 : 1;
}

// Expects the folder in argv[2]; options are looked for from index 3 on, and words other than
// --warp are passed over.
int runPointerSelfTestEntry(const ModeCall& call) {
  bool warp = false;
  for (int i = 3; i < call.argc; ++i) warp = warp || std::strcmp(call.argv[i], "--warp") == 0;
  return runPointerSelfTest(call.argv[2], warp, call.out);
}

}  // namespace klshell
