// The autosave mode's run and the entries of it and of its child mode.
#include "shells/desktop/selftest/autosave/autosave_self_test.h"

#include <cstdlib>
#include <cstring>

#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {
namespace {

// The search begins at from, so the positional arguments before it, such as a folder or the text
// to type, are never taken for the switch.
bool warpAsked(const ModeCall& call, int from) {
  for (int i = from; i < call.argc; ++i)
    if (std::strcmp(call.argv[i], "--warp") == 0) return true;
  return false;
}

// The windows are made and never shown: no display is needed.
void hiddenWindows() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

}  // namespace

int runAutosaveSelfTest(const std::string& folder, bool warp, FILE* out) {
  AutosaveRun run;
  run.checks.out = out;
  run.warp = warp;
  // Made absolute before the folder test and before the other paths are built from it, so all of
  // them name the same place.
  run.folder = absolutePath(folder);
  // The run empties its folder: never the person's projects.
  if (!isSafeTestFolder(run.folder)) {
    run.checks.line("FAIL %s is, holds or lies in your projects folder: not touched", run.folder.c_str());
    return 1;
  }
  // Emptied first, so files left by an earlier run can't satisfy a check. The Unsaved folder below
  // is only named, not made here.
  removeTree(run.folder);
  run.prefs = run.folder + "/prefs";
  run.library = run.folder + "/library";
  run.unsaved = run.prefs + "/Unsaved";
  ensureFolder(run.prefs);
  ensureFolder(run.library);
  // A group that returns false ends the run with 1 and without the summary line.
  if (!placedProjectChecks(run)) return 1;
  storedValueChecks(run);
  newerProjectChecks(run);
  if (!unsavedProjectChecks(run)) return 1;
  killChecks(run);
  const Checks& c = run.checks;
  std::fprintf(out, "%s %d checks, %d failed\n", c.failures == 0 ? "PASS" : "FAIL", c.count, c.failures);
  std::fflush(out);
  return c.exitCode();
}

int runAutosaveSelfTestEntry(const ModeCall& call) {
  hiddenWindows();
  return runAutosaveSelfTest(call.argv[2], warpAsked(call, 3), call.out);
}

int runAutosaveKillEntry(const ModeCall& call) {
  hiddenWindows();
  std::string prefs, library;
  // Arguments 2 and 3 are the project and the text, so switches start at 4. Taking a value moves i
  // past it; a switch that comes last without a value is passed over.
  for (int i = 4; i < call.argc; ++i) {
    if (std::strcmp(call.argv[i], "--prefs") == 0 && i + 1 < call.argc) prefs = call.argv[++i];
    else if (std::strcmp(call.argv[i], "--library") == 0 && i + 1 < call.argc) library = call.argv[++i];
  }
  return runAutosaveKill(call.argv[2], call.argv[3], prefs, library, warpAsked(call, 4), call.out);
}

}  // namespace klshell
