// Mechanics from the library: Health and Damage added from its card with its
// module and settings entry as one undo step, a tune() slider rewriting the
// module, Bounce's demo running in its page, and Remove asking first.
#include "shells/desktop/selftest/packs/packs_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/workspace/klu_project_settings.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The request kind that a frame must carry, together with the file's name, before the test opens
// the file in the shell's place.
constexpr int kOpenProjectFile = 4;

// Needs health.py in the project, so it runs after the Redo below. Its own undo puts the module's
// text back as it was.
void sliderChecks(PacksRun& run) {
  Checks& c = run.checks;
  ProjectSession& s = *run.session;
  std::unique_ptr<ProjectSheet> sheet = makeSheet(41, s, run.platform, 4000);
  KLUView* view = sheet->handle();
  klu_view_frame(view, 1.0);
  const int slider = findElementLabel(view, "settings.tune.health.SAFE_FRAMES", nullptr);
  const std::string before = s.readFileText("health.py");
  const bool stepped = slider != 0 && klu_view_access_act(view, slider, 0x20) == 1;
  // The file is read again after a frame and a pump, the same sequence pressInSheet uses to carry
  // a view's action through to the project.
  klu_view_frame(view, 2.0);
  sheet->pump();
  const std::string after = s.readFileText("health.py");
  // Looking for the tune( call as well as a changed text makes sure that the number was rewritten
  // inside the call and the call itself was kept.
  c.check("Project Settings \xE2\x80\xBA Mechanics: a setting's slider writes its number into health.py",
          stepped && after != before && after.find("SAFE_FRAMES: tune(") != std::string::npos);
  // Action 0 is Undo and 1 is Redo. The whole file is compared with `before`, so a step that took
  // two undos would fail.
  const bool undone = klu_view_edit_action(view, 0) == 1;
  c.check("\xE2\x80\xA6" "as one step: Edit \xE2\x80\xBA Undo takes it back",
          undone && sheet->pump() && s.readFileText("health.py") == before);
}

// Returns the text of the current tab in the layout's main pane. Panes that can't be read or
// aren't main are skipped, and the result is empty when no main pane or no tab text is found.
std::string mainTabText(ProjectSession& s) {
  std::string tab;
  KLULayout* layout = klu_chrome_layout(s.workspace);
  for (int i = 0, n = klu_layout_pane_count(layout); i < n; ++i) {
    KLUPaneInfo pane{};
    if (!klu_layout_pane(layout, i, &pane) || !pane.main) continue;
    const char* text = klu_layout_tab(layout, i, pane.currentTab);
    tab = text ? text : "";
  }
  return tab;
}

}  // namespace

// Runs after packsSheetChecks, which installs the onCommand callback that fills run.commands and
// empties the list when it is done.
void packsMechanicsChecks(PacksRun& run) {
  Checks& c = run.checks;
  ProjectSession& s = *run.session;
  const bool taken = s.runWorkspaceCommand("file.mechanics");
  s.pollEvents();
  // The whole list is compared, so a command left over from earlier or one delivered twice fails
  // the check.
  c.check("\xE2\x8B\xAF \xE2\x80\xBA Mechanics\xE2\x80\xA6 reaches the shell",
          taken && run.commands == std::vector<std::string>{"file.mechanics"});
  std::unique_ptr<ProjectSheet> browser = makeSheet(44, s, run.platform);
  KLUView* view = browser->handle();
  klu_view_frame(view, 1.0);
  c.check("the mechanic browser lists Health and Damage", findElementLabel(view, "mechanics.health", nullptr) != 0);
  const bool added = pressInSheet(*browser, "mechanics.health.add");
  // The search text has a space on both sides of the colon, so it depends on how the settings are
  // laid out when they are written back. A change of JSON formatting would fail this check
  // although the entry is there.
  c.check("Add Health and Damage from its card",
          added && sessionHasFile(s, "health.py") &&
              s.readFileText("settings.keltoproj").find("\"id\" : \"health\"") != std::string::npos);
  KLUView* files = makeFilesPane(s.game, run.platform);
  std::string section;
  const bool grouped = findElementLabel(files, "files.section.mechanics", &section) != 0 &&
                       findElementLabel(files, "files.row.health.py", nullptr) != 0;
  c.check("Files lists it in its Mechanics group", grouped, section);
  if (files) klu_view_destroy(files);
  const bool undone = klu_view_edit_action(view, 0) == 1;
  // The pump comes before the file checks in the && chain, so they see the project after the undo
  // has been handled.
  c.check("Edit \xE2\x80\xBA Undo takes the Add back",
          undone && browser->pump() && !sessionHasFile(s, "health.py") &&
              s.readFileText("settings.keltoproj").find("health") == std::string::npos);
  // Leaves Health and Damage in the project again, which sliderChecks and the open and remove
  // steps below depend on.
  const bool redone = klu_view_edit_action(view, 1) == 1;
  c.check("\xE2\x80\xA6" "and Redo brings it again", redone && browser->pump() && sessionHasFile(s, "health.py"));
  sliderChecks(run);

  const bool page = pressInSheet(*browser, "mechanics.bounce");
  const KLUFrame* frame = nullptr;
  // Steps the clock from 2.1 to 2.9 so that the demo has time to advance. The last frame is the
  // one examined.
  for (int i = 1; i <= 9; ++i) frame = klu_view_frame(view, 2.0 + i * 0.1);
  const KLUGamePicture* picture = klu_view_game_picture(view);
  c.check("Bounce's page runs its demo in the frame's game request",
          page && frame && frame->showsGame && picture && picture->sceneWidth == 320 && picture->frame != 0,
          picture ? std::to_string(picture->frame) + " frames" : "no game");

  // Moves the same browser from Bounce's page to the one for health.
  klu_view_settings_mechanic_command(view, "health");
  klu_view_frame(view, 0.0);
  const bool open = pressInSheet(*browser, "mechanic.open");
  // The press leaves its request on a frame, so one more is drawn to read it. The test then acts
  // as the shell and opens the file itself.
  frame = klu_view_frame(view, 0.1);
  bool opened = false;
  if (open && frame && frame->shellRequest != 0 && frame->shellRequestKind == kOpenProjectFile &&
      frame->shellRequestText && std::string(frame->shellRequestText) == "health.py")
    opened = s.openFile("health.py");
  const std::string tab = mainTabText(s);
  c.check("its page's Open health.py opens it in the main pane, its tab health", opened && tab == "health", tab);

  klu_view_settings_mechanic_command(view, "remove:health");
  klu_view_frame(view, 3.0);
  // The file must still be there while the question shows, so a Remove that acted at once would
  // fail.
  const bool asked = findElementLabel(view, "mechanic.remove.cancel", nullptr) != 0 && sessionHasFile(s, "health.py");
  // The && order presses the confirming button after `asked` holds. Success leaves the project
  // without health.py for the groups that follow.
  c.check("Remove\xE2\x80\xA6 asks first, then Remove takes it out",
          asked && pressInSheet(*browser, "mechanic.remove.only") && !sessionHasFile(s, "health.py"));
  // pressInSheet has already pumped once and ignores the result. The second pump returning false
  // is what shows that the sheet has closed.
  c.check("Done closes it", pressInSheet(*browser, "settings.done") && !browser->pump());
}

}  // namespace klshell
