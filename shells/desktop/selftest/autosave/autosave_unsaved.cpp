// A project without a place: made by New Project, kept by the autosave in
// the preferences' Unsaved folder under its id, listed by the home, brought
// back by Open, named into the projects folder by the save sheet, found
// again by the next launch and discarded.
#include "shells/desktop/base/paths.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/selftest/autosave/autosave_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

// Performs an action on a home row as a click would, then pumps 3 frames so its effect shows. The
// checks use kind 1 for Open and 11 for Discard. Without a window or a home it does nothing.
void homeAction(AppWindow* window, int kind, const std::string& rowId) {
  HomeLibrary* home = window ? window->homeLibrary() : nullptr;
  if (home == nullptr) return;
  HomeAction action;
  action.type = kind;
  action.id = rowId;
  home->perform(action);
  pumpWindow(window, 3);
}

// Counts every row with the id, so a project listed twice is noticed, and returns the first or
// null. The pointer leads into the home's own rows and holds only until they change. The window
// must exist and have a home.
const LibraryRow* rowOf(AppWindow* window, const std::string& id, int* count) {
  const LibraryRow* found = nullptr;
  *count = 0;
  for (const LibraryRow& row : window->homeLibrary()->rows) {
    if (row.id != id) continue;
    ++*count;
    if (found == nullptr) found = &row;
  }
  return found;
}

// Hands the autosave a time 0.55 s ahead of its clock instead of waiting, so an edit stamped just
// now already looks that old.
void tickSoon(ProjectSession* s) {
  if (s) s->autosaveTick(autosaveClock() + 0.5 + 0.05);
}

}  // namespace

// Returns false only when a window or the first unsaved project can't be made, as the rest has
// nothing to work on then. A failed check is counted and the run goes on. The steps build on each
// other: the first project is kept, reopened and named, the second is left for a new window to
// find and discard.
bool unsavedProjectChecks(AutosaveRun& run) {
  Checks& c = run.checks;
  const std::string& u = run.unsaved;
  std::unique_ptr<AppWindow> w4 = openWindowOn(run, "");
  c.check("a new window on the home", w4 && w4->homeShowing());
  if (!w4 || !newUnsavedFromBlank(w4.get())) {
    c.line("FAIL an unsaved project from the Blank starter");
    return false;
  }
  AppWindow* w = w4.get();
  ProjectSession* s4 = sessionOf(w);
  // Taken through the translation, so the title is compared in the language the window shows.
  const std::string notSaved = klu_tr("Not saved");

  const std::string settings = s4->readFileText("settings.keltoproj");
  bool origin = false;
  for (const std::string& name : s4->fileNames()) origin = origin || startsWith(name, ".origin/");
  c.check("New Project: where it started written (meta.origin, .origin/)",
          settings.find("\"origin\"") != std::string::npos && settings.find("StarterBlank") != std::string::npos &&
              settings.find("starter") != std::string::npos && origin,
          settings.substr(0, 200));
  bool asked = false;
  // The hook notes that a question came up and answers false. It refers to the local variable, so
  // the window has to be closed before this function ends; the flag is checked after that, so
  // closing counts as well.
  w->quitPromptHook = [&asked](bool) {
    asked = true;
    return false;
  };
  c.check("Ctrl+S on an unsaved project names it", s4->saveState() == SaveState::noPlace);
  std::string title = chromeTitle(w);
  c.check("its title says Not saved", title == notSaved, title);
  // Asked before anything is typed: a project without edits may close with no question and without
  // leaving a file behind.
  const bool untouched = w->project()->mayClose(false);
  std::vector<UnsavedProject> kept = listUnsavedProjects(u);
  c.check("untouched, it is written nowhere", untouched && kept.empty() && !asked);

  typeIntoCode(w, "# kept unsaved\n");
  tickSoon(s4);
  kept = listUnsavedProjects(u);
  // The size is tested first, so kept[0] is read only when there is an entry.
  c.check("written into its unsaved place",
          kept.size() == 1 && startsWith(readFileInPackage(kept[0].path, "main.py"), "# kept unsaved\n") &&
              kept[0].id == s4->projectId,
          std::to_string(kept.size()));
  c.check("the place is the prefs' Unsaved folder, named by the project's id",
          kept.size() == 1 && samePath(kept[0].path, u + "/" + unsavedFileStem(s4->projectId) + ".kelto"));
  // Neither the projects folder has a file, nor does the Unsaved folder hold a .saving file left
  // over from the write.
  c.check("nothing went into the folder", listFiles(run.library).empty() && !hasSavingFile(u));
  title = chromeTitle(w);
  c.check("still unsaved, still Not saved", s4->place.empty() && s4->saveState() == SaveState::noPlace && title == notSaved,
          title);

  const std::string rowId = "unsaved:" + s4->projectId;
  w->runCommand("app.home", 0, "");
  pumpWindow(w, 3);
  int count = 0;
  // Only the count matters here; the row itself is looked at below as the first of the list.
  rowOf(w, rowId, &count);
  const std::vector<LibraryRow>& rows = w->homeLibrary()->rows;
  // The project must be the very first row and carry the flag 8, which the checks take as Not
  // saved.
  c.check("the home lists it once, Not saved, counted nowhere",
          count == 1 && !rows.empty() && rows[0].id == rowId && (rows[0].flags & 8) != 0);
  homeAction(w, 1, rowId);
  // Compares the session pointers: it is the same live session, not a copy loaded from disk, so s4
  // stays usable after the visit to the home.
  c.check("Open brings the same project back", !w->homeShowing() && sessionOf(w) == s4);
  w->runCommand("file.save", 0, "");
  pumpWindow(w, 3);
  c.check("Ctrl+S opens the SAVE view", w->homeLibrary()->saveSheetOpen);
  std::string error;
  // The name is given straight to the home instead of being typed into the sheet; on success the
  // session's place becomes Named.kelto.
  const bool named = w->homeLibrary()->saveIntoLibrary("Named", &error, false);
  const std::string namedPath = run.library + "/Named.kelto";
  c.check("named into the folder",
          named && samePath(s4->place, namedPath) && startsWith(readFileInPackage(namedPath, "main.py"), "# kept unsaved\n"),
          error);
  // The plain file listing is checked as well, so a leftover that the project list doesn't report
  // is still noticed.
  c.check("its unsaved place gone", listUnsavedProjects(u).empty() && listFiles(u).empty());
  title = chromeTitle(w);
  c.check("Ctrl+S then writes in place", s4->saveState() == SaveState::saved && title.empty(), title);

  const bool another = newUnsavedFromBlank(w);
  ProjectSession* s5 = sessionOf(w);
  // Copied now, because the id is needed after this window and its session are gone.
  const std::string id5 = s5 ? s5->projectId : std::string();
  c.check("another unsaved project", another);
  typeIntoCode(w, "# left unsaved\n");
  tickSoon(s5);
  UnsavedProject found;
  c.check("kept in its unsaved place", findUnsavedProject(u, id5, &found));
  closeTestWindow(w4);
  c.check("nothing asked by any of it", !asked);

  // A new window on the same preferences stands for the next launch: it can know the project only
  // from what was kept on disk.
  std::unique_ptr<AppWindow> w6 = openWindowOn(run, "");
  if (!w6) {
    c.line("FAIL a third window");
    return false;
  }
  const LibraryRow* row = rowOf(w6.get(), "unsaved:" + id5, &count);
  // The row must exist and carry both flags, 8 and 0x20.
  c.check("the next launch's home lists it as Not saved", row && (row->flags & 8) != 0 && (row->flags & 0x20) != 0);
  homeAction(w6.get(), 1, "unsaved:" + id5);
  ProjectSession* s6 = sessionOf(w6.get());
  c.check("Open: the same project, unsaved still, its edit in it",
          s6 && !w6->homeShowing() && s6->place.empty() && s6->projectId == id5 &&
              startsWith(s6->readFileText("main.py"), "# left unsaved\n"));
  if (s6 != nullptr) {
    typeIntoCode(w6.get(), "# again\n");
    tickSoon(s6);
    const std::vector<UnsavedProject> listed = listUnsavedProjects(u);
    // Typing goes in at the start, so the new line stands before the earlier one. One listed entry
    // with the old id shows that the edit replaced the kept file and didn't add a second.
    c.check("written into the same unsaved place",
            listed.size() == 1 && listed[0].id == id5 &&
                startsWith(readFileInPackage(listed[0].path, "main.py"), "# again\n# left unsaved\n"));
    // Discard is performed on the home, so the window goes back there first. The window must then
    // have no session, so s6 is not used from here on.
    w6->runCommand("app.home", 0, "");
    pumpWindow(w6.get(), 3);
    homeAction(w6.get(), 11, "unsaved:" + id5);
    c.check("Discard: the project and its place gone",
            sessionOf(w6.get()) == nullptr && listUnsavedProjects(u).empty() && listFiles(u).empty());
  }
  closeTestWindow(w6);
  return true;
}

}  // namespace klshell
