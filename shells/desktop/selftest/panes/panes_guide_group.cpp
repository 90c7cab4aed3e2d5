// The Guide pane and where its progress lives: on this computer, in the
// preferences store under the project's id, never inside the saved package,
// and handed back when the project opens again.
#include <memory>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/selftest/panes/panes_driving.h"
#include "shells/desktop/selftest/panes/panes_self_test.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Must stay equal to the link inside the guide text below, since the opened address is compared
// with it.
constexpr const char* kSite = "https://kelto.app";
// The two steps finish in different ways: the first has an empty "done" and is completed with
// Next, the second by running the game.
constexpr const char* kGuide =
    "{\n"
    "  \"title\": \"Panes Test\",\n"
    "  \"steps\": [\n"
    "    {\"title\": \"Read this\", \"text\": \"Everything else is on the [Kelto site](https://kelto.app).\", "
    "\"done\": \"\"},\n"
    "    {\"title\": \"Run your game\", \"text\": \"Press **Run**.\", \"done\": \"run\"}\n"
    "  ]\n"
    "}\n";

// Compares the title node's accessible name, so a Guide pane showing another guide doesn't pass.
bool guideTitled(KLUView* view) {
  std::string name;
  return findNode(view, "guide.title", &name) != 0 && name == "Panes Test";
}

// True once the Guide pane was shown, even if later checks failed; the caller then opens the
// project again.
bool guideChecks(Checks& c, ProjectSession& session, PrefsStore& prefs, const std::string& copy, PanesRun& run) {
  const std::string projectId = session.projectId;
  session.setFile("guide.json", std::string(kGuide));
  std::string error;
  c.check("guide: a guide.json saved into the project", session.saveAs(copy, &error), error);
  pumpPanes(session);
  c.check("guide: a Guide pane from the chrome's picker (Split Right With\xE2\x80\xA6 \xE2\x86\x92 Guide)",
          session.showGuidePane());
  pumpPanes(session);
  pumpPanes(session);
  const PaneInfo* guide = findPaneOfKind(session, klu::kViewGuide, false);
  c.check("guide: it shows the project's guide", guide && guideTitled(guide->view));
  if (!guide) return false;
  const int guideId = guide->paneId;
  KLUView* view = guide->view;
  // run.links gathers the links that were opened, so exactly one more must be there after the
  // press.
  const size_t linksBefore = run.links->size();
  const unsigned link = findNodeWithPrefix(view, "help.link.", nullptr);
  const bool pressed = link != 0 && klu_view_access_act(view, int(link), 1) == 1;
  const bool opened = openFrameLink(nextViewFrame(view));
  const bool grew = run.links->size() == linksBefore + 1;
  // `grew` is tested before back() is called, so the list can't be empty there.
  c.check("guide: its web link goes to the browser (a link request the shell opens)",
          pressed && opened && grew && run.links->back() == kSite, grew ? run.links->back() : "nothing opened");
  c.check("guide: Next completes the reading step", pressElement(view, "guide.next"));
  pumpPanes(session);
  session.runWorkspaceCommand("run.run");
  // Ten updates, a third of a second of game time in all, let the run step be noticed.
  for (int update = 0; update < 10; ++update) {
    panesClock += 1.0 / 30.0;
    klu_game_update(session.game, panesClock);
  }
  pumpPanes(session);
  guide = session.findPane(guideId);
  const std::string progress = guide ? guideProgress(guide->view) : std::string();
  // The steps count from 0, so [0,1] means that both are done.
  c.check("guide: Run completes the run step", guide && progress.find("\"done\":[0,1]") != std::string::npos,
          progress);
  pumpPanes(session);
  // The stored text must equal the pane's own record exactly, under a key made from the project's
  // id.
  const std::string stored = prefs.read("guide." + projectId);
  c.check("guide: the progress kept on this computer (guides/<project id>.json)", !stored.empty() && stored == progress,
          stored);
  session.runWorkspaceCommand("run.stop");
  c.check("guide: saved", session.saveAs(copy, &error), error);
  // Opened without a preferences store, so progress found here could only have come from the
  // package.
  std::unique_ptr<ProjectSession> back = openPanesProject(copy, "back", nullptr, run.platform);
  bool clean = back != nullptr;
  if (back) {
    for (const std::string& name : back->fileNames()) {
      // Only files at the top level are searched. The guide's own "done" entries don't match, as
      // they hold strings and have a space after the colon.
      if (name.find('/') == std::string::npos && back->readFileText(name).find("\"done\":[0") != std::string::npos)
        clean = false;
    }
  }
  c.check("guide: and never inside the .kelto", clean);
  return true;
}

// A new session on the same package and the same store must show both steps done and stand at step
// 1, the last one.
void openedAgainCheck(Checks& c, PrefsStore& prefs, const std::string& copy, const KLUPlatform* platform) {
  std::unique_ptr<ProjectSession> again = openPanesProject(copy, "Platformer", &prefs, platform);
  if (!again) {
    c.check("guide: opened again", false);
    return;
  }
  pumpPanes(*again);
  again->showGuidePane();
  for (int i = 0; i < 3; ++i) pumpPanes(*again);
  const PaneInfo* guide = findPaneOfKind(*again, klu::kViewGuide, false);
  const std::string progress = guide ? guideProgress(guide->view) : std::string();
  c.check("guide: opened again, its progress handed back",
          progress.find("\"done\":[0,1]") != std::string::npos &&
              progress.find("\"current\":1") != std::string::npos,
          progress);
}

}  // namespace

void panesGuideGroup(PanesRun& run) {
  const std::string prefsFolder = run.folder + "/panes-prefs";
  // Cleared first, so progress left by an earlier run can't make the checks pass.
  emptyFolder(prefsFolder);
  PrefsStore prefs(prefsFolder);
  const std::string copy = run.folder + "/panes-guide.kelto";
  if (!copyFileOver(run.resources + "/StarterPlatformer.kelto", copy)) {
    run.checks.check("guide: the Platformer starter copied", false);
    return;
  }
  bool guideShown = false;
  {
    // This session ends with the block, before the project is opened again, so the second one has
    // to get its progress from the store, which outlives both.
    std::unique_ptr<ProjectSession> session = openPanesProject(copy, "Platformer", &prefs, run.platform);
    run.checks.check("guide: opened", session != nullptr);
    if (!session) return;
    guideShown = guideChecks(run.checks, *session, prefs, copy, run);
  }
  if (guideShown) openedAgainCheck(run.checks, prefs, copy, run.platform);
}

}  // namespace klshell
