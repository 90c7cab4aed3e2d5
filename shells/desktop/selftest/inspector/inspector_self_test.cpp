/*
 * Runs each scene of paused games through one set of checks and turns the failures into a summary
 * line and an exit code. The deadline is armed before any other work, so a hang during set-up ends
 * too. The text system comes next, because its measuring hook is handed to every scene.
 */
#include "shells/desktop/selftest/inspector/inspector_self_test.h"

#include "shells/desktop/selftest/inspector/mode_watchdog.h"
#include "shells/desktop/selftest/inspector/paused_game_checks.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"

namespace klshell {
namespace {

// Static, because the detached watchdog keeps a pointer to it until the process ends.
Deadline selfTestDeadline;

using Group = bool (*)(InspectorScene&, const KLUPlatform&, float, Checks*);
constexpr Group kGroups[] = {musicScene, gridmapScene, flagsScene};

}  // namespace

int runInspectorSelfTest(const std::string& folder, FILE* out) {
  armDeadline(selfTestDeadline, out, "--selftest-inspector");
  Checks c{out};
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) {
    c.check("DirectWrite", false);
    return 1;
  }
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  // Every session lives in memory: the folder is made and left empty.
  ensureFolder(absolutePath(folder));
  // Each group gets a fresh scene, so no session or clock carries over. Its result is not needed:
  // failures are counted in c.
  for (Group group : kGroups) {
    InspectorScene scene;
    group(scene, platform, 1400, &c);
  }
  std::fprintf(out, "%s: %d failure%s\n", c.failures == 0 ? "PASS" : "FAIL", c.failures, c.failures == 1 ? "" : "s");
  std::fflush(out);
  return c.exitCode();
}

int runInspectorSelfTestEntry(const ModeCall& call) { return runInspectorSelfTest(call.argv[2], call.out); }

}  // namespace klshell
