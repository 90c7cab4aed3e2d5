// The autosave survives the process being killed: a second copy of the
// program (the child mode) types a line and then only runs its loop; it is
// killed 1.5 s later, and the disk must hold the edit whole and nothing
// half-written.
#include <chrono>
#include <thread>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/autosave/autosave_self_test.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/logged_child.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/platform/processes/program_start.h"

namespace klshell {
namespace {

// 600 polls of up to 100 ms give a child about a minute to open its window and type. The kill
// delay must stay longer than the autosave's pause, or the edit would not be on disk yet.
constexpr int kPolls = 600;
constexpr int kPollMs = 100;
constexpr int kKillAfterMs = 1500;
constexpr int kEndWaitMs = 10000;

// Removes only the line ends at the end of the log, so that it can serve as the detail of a check.
std::string trimmedLog(const std::string& path) {
  std::string text = readFileText(path);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

// The child's side, started by runKillChild and runEndedChild. The word "unsaved" in place of a
// path opens the home and makes a new project there; anything else is opened as a project file.
int runAutosaveKill(const std::string& project, const std::string& text, const std::string& prefs,
                    const std::string& library, bool warp, FILE* out) {
  AutosaveRun run;
  run.prefs = prefs;
  run.library = library;
  run.warp = warp;
  const bool unsaved = project == "unsaved";
  std::unique_ptr<AppWindow> window = openWindowOn(run, unsaved ? std::string() : project);
  const bool made = window && (!unsaved || newUnsavedFromBlank(window.get()));
  // The added line feed makes the text a whole first line of main.py, which is what the parent
  // compares with.
  if (!made || !typeIntoCode(window.get(), text + "\n")) {
    std::fprintf(out, "FAIL the project typed into\n");
    std::fflush(out);
    return 1;
  }
  // This word in the log is the signal the parent polls for. It must be flushed at once: a killed
  // process loses what is still in its buffer.
  std::fprintf(out, "typed\n");
  std::fflush(out);
  // Only the loop from here on: the window's timer alone must write the edit.
  while (window->hasHandle()) window->pumpEvent(-1);
  window.reset();
  // Reached once the window has lost its handle. killChecks expects 0 here after SIGTERM.
  return 0;
}

// True only when the child typed and was still running at the moment of the kill. `log` is filled
// on each path, also when the child could not be started.
bool runKillChild(const std::string& killFolder, const std::string& project, const std::string& text,
                  const std::string& prefs, const std::string& library, bool warp, std::string* log) {
  const std::string logPath = killFolder + "/kill.txt";
  // killChecks runs this twice with the same log path. A "typed" left from the first run would be
  // taken for the second child's signal.
  removeFile(logPath);
  std::vector<std::string> argv = {executablePath(), "--autosave-kill", project, text, "--prefs", prefs,
                                   "--library", library};
  if (warp) argv.push_back("--warp");
  bool noLog = false;
  const int pid = startLoggedChild(argv, logPath, &noLog);
  if (pid < 0) {
    *log = noLog ? "no log" : "not started";
    return false;
  }
  bool typed = false;
  for (int poll = 0; poll < kPolls; ++poll) {
    typed = readFileText(logPath).find("typed") != std::string::npos;
    // The wait is also the pause between polls. A result of 0 or more means the child has ended,
    // so polling on would be pointless.
    if (typed || waitForProgram(pid, kPollMs) >= 0) break;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(kKillAfterMs));
  // Read before the kill, since afterwards it could not tell whether the child had ended by
  // itself.
  const bool running = childRunning(pid);
  if (running) killChild(pid);
  // The child must be gone before its log and its project are read.
  waitForProgram(pid, kEndWaitMs);
  *log = trimmedLog(logPath);
  // The word alone is not enough: the child's FAIL line contains "typed" too, but that child exits
  // and is no longer running.
  return typed && running;
}

// The child types, then its session ends at once, long before the pause is over; its exit code, -1 when it
// never typed or did not end within the wait.
int runEndedChild(const std::string& killFolder, const std::string& project, const std::string& text,
                  const std::string& prefs, const std::string& library, bool warp, std::string* log) {
  const std::string logPath = killFolder + "/end.txt";
  std::vector<std::string> argv = {executablePath(), "--autosave-kill", project, text, "--prefs", prefs,
                                   "--library", library};
  if (warp) argv.push_back("--warp");
  bool noLog = false;
  const int pid = startLoggedChild(argv, logPath, &noLog);
  if (pid < 0) {
    *log = noLog ? "no log" : "not started";
    return -1;
  }
  bool typed = false;
  for (int poll = 0; poll < kPolls && !typed; ++poll) {
    typed = readFileText(logPath).find("typed") != std::string::npos;
    if (!typed && waitForProgram(pid, kPollMs) >= 0) break;
  }
  int code = -1;
  // No delay here, unlike in runKillChild: the edit must still be pending when the child is asked
  // to end, or the autosave's timer could have written it.
  if (typed && childRunning(pid)) {
    askChildToEnd(pid);
    code = waitForProgram(pid, kEndWaitMs);
  }
  // A child that never typed or outlived the wait is killed, so that none stays behind. `code`
  // keeps its value and the check still fails.
  if (childRunning(pid)) killChild(pid);
  waitForProgram(pid, kEndWaitMs);
  *log = trimmedLog(logPath);
  return typed ? code : -1;
}

// The runs share one preferences folder and one library, so the later checks look at what all the
// earlier children left. Each placed project gets its own fresh copy of the starter.
void killChecks(AutosaveRun& run) {
  Checks& c = run.checks;
  const std::string k = run.folder + "/kill", prefs = k + "/prefs", library = k + "/library";
  ensureFolder(prefs);
  ensureFolder(library);
  const std::string placed = k + "/Placed.kelto";
  copyFileOver(resourcesFolder() + "/StarterBlank.kelto", placed);
  std::string log;
  c.check("kill: a project with a place killed 1.5 s after the edit",
          runKillChild(k, placed, "# placed, then killed", prefs, library, run.warp, &log), log);
  const std::string stored = readFileInPackage(placed, "main.py");
  c.check("kill: the edit is in its .kelto", startsWith(stored, "# placed, then killed\n"), firstLine(stored));
  c.check("kill: an unsaved project killed 1.5 s after the edit",
          runKillChild(k, "unsaved", "# unsaved, then killed", prefs, library, run.warp, &log), log);
  const std::vector<UnsavedProject> listed = listUnsavedProjects(prefs + "/Unsaved");
  // Exactly one entry is expected, so the placed project must not have left one either. The size
  // is tested first, which keeps listed[0] from being read on an empty list.
  c.check("kill: the edit is in its unsaved place",
          listed.size() == 1 && startsWith(readFileInPackage(listed[0].path, "main.py"), "# unsaved, then killed\n"),
          std::to_string(listed.size()));
  // Looks in both places where a child wrote: beside the placed project and in the unsaved store.
  c.check("kill: no half-written file left", !hasSavingFile(k) && !hasSavingFile(prefs + "/Unsaved"));
  c.check("kill: nothing counted (the folder empty)", listFiles(library).empty());

  // The desktop session's end reaches a Kelto as SIGTERM: the edit is written at once and the program ends.
  const std::string ended = k + "/Ended.kelto";
  copyFileOver(resourcesFolder() + "/StarterBlank.kelto", ended);
  const int code = runEndedChild(k, ended, "# the session ended", prefs, library, run.warp, &log);
  c.check("the session's end (SIGTERM) ends Kelto and never stands in the way", code == 0,
          std::to_string(code) + (log.empty() ? "" : ", " + log));
  const std::string written = readFileInPackage(ended, "main.py");
  c.check("the session's end writes now", startsWith(written, "# the session ended\n"), firstLine(written));
}

}  // namespace klshell
