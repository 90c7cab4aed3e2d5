// The autosave of a project with a place: nothing written on opening, an
// edit written a pause after it (by a tick or by the window's own timer),
// Ctrl+S at once, another window in front at once, a write that fails kept
// pending and tried again only after the retry interval, and closing.
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/selftest/autosave/autosave_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

// A detail stays on its check's line.
std::string oneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return text;
}

bool dirty(AppWindow* window) {
  ProjectSession* s = sessionOf(window);
  return s != nullptr && s->autosave.dirty();
}

int saveAction(AppWindow* window) {
  ProjectSession* s = sessionOf(window);
  return s ? int(s->saveState()) : -1;
}

void tick(AppWindow* window, double at) {
  if (ProjectSession* s = sessionOf(window)) s->autosaveTick(at);
}

void send(AppWindow* window, WindowEventKind kind) {
  WindowEvent e;
  e.kind = kind;
  window->handleEvent(e);
}

// Whether the stored main.py begins with the line, and its first line as the detail.
void storedBegins(AutosaveRun& run, const char* name, const std::string& path, const std::string& line,
                  bool alsoClean, AppWindow* window) {
  const std::string stored = readFileInPackage(path, "main.py");
  const bool clean = !alsoClean || !dirty(window);
  run.checks.check(name, startsWith(stored, line) && clean, firstLine(stored));
}

}  // namespace

bool placedProjectChecks(AutosaveRun& run) {
  Checks& c = run.checks;
  const std::string placed = run.folder + "/Placed.kelto";
  if (!copyFileOver(resourcesFolder() + "/StarterBlank.kelto", placed)) {
    c.line("FAIL the Blank starter copied to %s", placed.c_str());
    return false;
  }
  const std::string starting = readFileInPackage(placed, "main.py");
  std::unique_ptr<AppWindow> w1 = openWindowOn(run, placed);
  if (!w1 || sessionOf(w1.get()) == nullptr) {
    c.line("FAIL the window made (hidden) on %s", placed.c_str());
    return false;
  }
  AppWindow* w = w1.get();
  bool asked = false;
  w->quitPromptHook = [&asked](bool) {
    asked = true;
    return false;
  };

  c.check("Ctrl+S with nothing pending writes nothing", saveAction(w) == 0);
  const std::string title = chromeTitle(w);
  c.check("the title says nothing for a project with a place", title.empty(), title);
  c.check("typed into main.py", typeIntoCode(w, "# one\n"));
  const double t1 = autosaveClock();
  tick(w, t1);
  c.check("an edit is pending", dirty(w));
  const std::string during = readFileInPackage(placed, "main.py");
  c.check("not written during the pause", !starting.empty() && during == starting, firstLine(during));
  c.check("Ctrl+S on it would write now", saveAction(w) == 2);
  const std::string pendingTitle = chromeTitle(w), caption = w->shownTitle();
  c.check("\"Edited\" is gone: the title says nothing, the window's too",
          pendingTitle.empty() && caption == "Placed \xE2\x80\x94 Kelto", pendingTitle + " / " + caption);
  tick(w, t1 + 0.5 + 0.05);
  storedBegins(run, "written in place a pause later", placed, "# one\n", false, w);
  const std::string settings = readFileInPackage(placed, "settings.keltoproj");
  JsonValue parsed;
  const bool json = parseJson(settings.data(), settings.size(), parsed);
  c.check("the autosave stamps it with this Kelto (\"kelto\": needs, wrote)",
          json && jsonString(parsed, "kelto.wrote", "") == "26.7" && jsonString(parsed, "kelto.needs", "") == "26.7",
          oneLine(settings.substr(0, 120)));
  c.check("nothing pending", !dirty(w));
  c.check("no <file>.saving left beside it", !hasSavingFile(run.folder));

  typeIntoCode(w, "# timer\n");
  pumpFor(w, 0.2);
  const std::string before = readFileInPackage(placed, "main.py");
  pumpFor(w, 1.3);
  const std::string after = readFileInPackage(placed, "main.py");
  c.check("the window's timer: not before the pause, written after it",
          !startsWith(before, "# timer") && startsWith(after, "# timer\n") && !dirty(w), firstLine(after));

  typeIntoCode(w, "# ctrl-s\n");
  w->runCommand("file.save", 0, "");
  storedBegins(run, "Ctrl+S writes now", placed, "# ctrl-s\n", true, w);

  // Another program comes to the front: the window loses the keyboard.
  typeIntoCode(w, "# away\n");
  send(w, WindowEventKind::focusLost);
  storedBegins(run, "another app in front (the focus lost) writes now", placed, "# away\n", false, w);

  // A folder in the way of the safe replacement makes every write fail, whoever runs the test.
  const std::string blocker = placed + ".saving";
  makeNewFolder(blocker);
  typeIntoCode(w, "# never\n");
  const double t2 = autosaveClock();
  tick(w, t2);
  tick(w, t2 + 0.5 + 0.05);
  c.check("a failed write keeps the edit pending", dirty(w));
  const std::string kept = readFileInPackage(placed, "main.py");
  c.check("and the file whole", startsWith(kept, "# away\n") && !hasSavingFile(run.folder), firstLine(kept));
  send(w, WindowEventKind::closeRequested);
  c.check("closing then asks (and staying keeps the window)", asked && w->hasHandle());
  removeEmptyFolder(blocker);
  tick(w, t2 + 0.5 + 0.1);
  c.check("not tried again before KLU_AUTOSAVE_RETRY", dirty(w));
  tick(w, t2 + 0.5 + 5 + 1);
  storedBegins(run, "written when it can be again", placed, "# never\n", true, w);

  typeIntoCode(w, "# two\n");
  asked = false;
  send(w, WindowEventKind::closeRequested);
  pumpWindow(w, 1);
  const std::string closed = readFileInPackage(placed, "main.py");
  c.check("closing writes at once and asks nothing", !asked && !w->hasHandle() && startsWith(closed, "# two\n"),
          firstLine(closed));
  closeTestWindow(w1);
  return true;
}

}  // namespace klshell
