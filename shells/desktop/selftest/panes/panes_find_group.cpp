// Find in Project with Replace All over two scripts: the edit reaches the
// project as one change the shell hears of, each script keeps its own undo
// step in the code pane, and the saved package follows both ways.
#include <memory>

#include "shells/desktop/selftest/panes/panes_driving.h"
#include "shells/desktop/selftest/panes/panes_self_test.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Two whole, upper-case HEROs for main.py (the starter's hero is lower case).
constexpr const char* kMainAddition =
    "\n\n# HERO is what the helper's boost takes.\n"
    "HERO = 1\n";
// HERO stands here twice, in the assignment and in the call; with the two added to main.py that
// makes the four matches the checks expect.
constexpr const char* kHelper =
    "HERO = 2\n"
    "\n"
    "\n"
    "def boost(x):\n"
    "    return x + 1\n"
    "\n"
    "\n"
    "boost(HERO)\n";

// Both scripts' texts at one moment, so the session, the pane and the saved package can be
// compared with the same snapshot.
struct Texts {
  std::string main, helper;
};

// Opens the saved package as a separate session, so the texts come from the file and not from the
// session under test. On failure `texts` is left as it was.
bool readBack(const std::string& path, const KLUPlatform* platform, Texts* texts) {
  std::unique_ptr<ProjectSession> back = openPanesProject(path, "back", nullptr, platform);
  if (!back) return false;
  texts->main = back->readFileText("main.py");
  texts->helper = back->readFileText("helper.py");
  return true;
}

// The pane is looked up by id on each call and not through a kept PaneInfo pointer; a pane that is
// gone gives an empty text, which then fails the comparison.
std::string paneText(ProjectSession& session, int paneId) {
  const PaneInfo* pane = session.findPane(paneId);
  return pane ? editorText(pane->view) : std::string();
}

bool canUndo(ProjectSession& session, int paneId) {
  const PaneInfo* pane = session.findPane(paneId);
  // Bit 0 of the edit state says that the view has something to undo.
  return pane && (klu_view_edit_state(pane->view) & 1) != 0;
}

void undoInPane(ProjectSession& session, int paneId) {
  const PaneInfo* pane = session.findPane(paneId);
  // Action 0 is undo. It goes straight to the view and past the session, so textChanged is set by
  // hand before the pump, whose first step flushes the editors.
  if (pane) klu_view_edit_action(pane->view, 0);
  session.textChanged = true;
  pumpPanes(session);
}

// The checks build on each other: Replace All changes both scripts, then each is undone by itself
// in the same code pane. A missing pane ends the run early, since the later steps would have
// nothing to act on.
void findChecks(Checks& c, ProjectSession& session, const std::string& copy, const KLUPlatform* platform) {
  session.setFile("main.py", session.readFileText("main.py") + kMainAddition);
  session.setFile("helper.py", std::string(kHelper));
  session.projectChangedElsewhere();
  // Taken after the HERO lines were added, so this is the state that the undo steps and the last
  // saved package must match.
  Texts before{session.readFileText("main.py"), session.readFileText("helper.py")};
  std::string error;
  // The save must leave `edited` false; otherwise the later check that Replace All marks the
  // project as edited would prove nothing.
  bool saved = session.saveAs(copy, &error);
  c.check("find: a second script, saved", saved && !session.edited, error);
  pumpPanes(session);
  const PaneInfo* code = findPaneOfKind(session, klu::kViewCodeEditor, true);
  c.check("find: main.py in the main code pane", code && editorText(code->view) == before.main);
  if (!code) return;
  // Only the id is kept, because the pane is looked up again after each pump.
  const int codeId = code->paneId;
  session.runWorkspaceCommand("edit.find-in-project");
  pumpPanes(session);
  const PaneInfo* find = findPaneOfKind(session, klu::kViewFind, false);
  c.check("find: Edit \xE2\x80\xBA Find in Project\xE2\x80\xA6 opens a Find pane, focused", find && find->focused);
  if (!find) return;
  KLUView* findView = find->view;
  const bool typed = typeIntoField(session, findView, "find.query", "HERO") &&
                     typeIntoField(session, findView, "find.replacement", "PLAYER");
  c.check("find: the query and the replacement typed into their native fields", typed);
  // Match Case matters to the count: the starter's lower-case hero would otherwise be found as
  // well.
  const bool matchCase = toggleElement(findView, "find.case");
  const bool wholeWords = toggleElement(findView, "find.word");
  pumpPanes(session);
  c.check("find: Match Case and Whole Words on", matchCase && wholeWords);
  const int count = klu_view_find_count(findView);
  c.check("find: HERO found 4 times (2 in main.py, 2 in helper.py)", count == 4, std::to_string(count));
  c.check("find: Replace All pressed", pressElement(findView, "find.replace-all"));
  pumpPanes(session);
  // Read from the session and not from the views, so these checks show that the replacement
  // reached the project's files.
  const Texts after{session.readFileText("main.py"), session.readFileText("helper.py")};
  c.check("find: the session has main.py with PLAYER",
          !containsWord(after.main, "HERO") && containsWord(after.main, "PLAYER"));
  c.check("find: and helper.py",
          !containsWord(after.helper, "HERO") && after.helper.find("boost(PLAYER)") != std::string::npos);
  c.check("find: the project is edited (the chrome's files-changed event)", session.edited);
  // Replace All must leave the same pane in place: its text is the replaced one, and its undo is
  // still there for the steps below.
  const bool codeThere = session.findPane(codeId) != nullptr;
  c.check("find: the code pane shows it", codeThere && paneText(session, codeId) == after.main);
  c.check("find: its undo kept by the shell (reconcile left the view alone)", codeThere && canUndo(session, codeId));
  saved = session.saveAs(copy, &error);
  c.check("find: saved", saved && !session.edited, error);
  // Reused for the second reading further down, where readBack overwrites both texts.
  Texts back;
  const bool read = readBack(copy, platform, &back);
  c.check("find: the .kelto has both replaced", read && back.main == after.main && back.helper == after.helper);
  if (!codeThere) return;
  c.check("find: the keyboard to the code pane", focusPaneById(session, codeId));
  undoInPane(session, codeId);
  const std::string shown = paneText(session, codeId);
  const bool paneBack = shown == before.main;
  const bool sessionBack = session.readFileText("main.py") == before.main;
  // The detail tells three failures apart: the pane is right but the session differs, the pane
  // still has PLAYER, or it shows something else.
  c.check("find: one undo brings main.py back", paneBack && sessionBack,
          paneBack ? (sessionBack ? "" : "the session's differs")
                   : (containsWord(shown, "PLAYER") ? "still PLAYER" : "other text"));
  // The file is opened by its name without the extension, and it must land in the pane that showed
  // main.py, since the checks go on with the same codeId.
  klu_chrome_open_file(session.workspace, "helper", klu::kPaneCode);
  session.pollEvents();
  pumpPanes(session);
  const bool helperShown = session.findPane(codeId) && paneText(session, codeId) == after.helper;
  c.check("find: helper.py opens in the code pane, as replaced, its undo there",
          helperShown && canUndo(session, codeId));
  if (!helperShown) return;
  // main.py was undone before, so this second undo must bring back helper.py alone; together they
  // restore both scripts.
  undoInPane(session, codeId);
  c.check("find: one undo brings helper.py back",
          paneText(session, codeId) == before.helper && session.readFileText("helper.py") == before.helper);
  saved = session.saveAs(copy, &error);
  c.check("find: saved again", saved, error);
  const bool readAgain = readBack(copy, platform, &back);
  c.check("find: the .kelto reads back as before Replace All",
          readAgain && back.main == before.main && back.helper == before.helper);
}

}  // namespace

void panesFindGroup(PanesRun& run) {
  // Works on a copy in the run's folder, because the checks save over the package they opened.
  const std::string copy = run.folder + "/panes-find.kelto";
  if (!copyFileOver(run.resources + "/StarterPlatformer.kelto", copy)) {
    run.checks.check("find: the Platformer starter copied", false);
    return;
  }
  std::unique_ptr<ProjectSession> session = openPanesProject(copy, "Platformer", nullptr, run.platform);
  run.checks.check("find: opened", session != nullptr);
  if (session) findChecks(run.checks, *session, copy, run.platform);
}

}  // namespace klshell
