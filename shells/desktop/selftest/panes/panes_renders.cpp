/*
 * Draws a fixed list of scenes, each in a window of its own, and saves one PNG a scene with a line
 * of report. The entry loads the help once, makes the font project, then for each scene opens a
 * window through the rig and hands its session to the preparing step, which brings up the panes
 * and answers with an outcome. The capture follows, and a scene is ok when both the outcome and
 * the written file are good. All scenes share panesClock, which is set back to 10 before each one
 * so that no picture depends on the scene before it.
 */
#include "shells/desktop/selftest/panes/panes_renders.h"

#include <cstring>
#include <memory>
#include <string>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/panes/panes_driving.h"
#include "shells/desktop/selftest/panes/panes_self_test.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/workspace/klu_help_view.h"
#include "ui/c_interface/game/klu_readme.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

constexpr int kWidth = 1440, kHeight = 900;

enum class Project { starter, font, sample };

struct Scene {
  const char* name;
  Project project;
  bool dark;
};

// A name does two jobs: it picks the branch in prepare and it becomes part of the file name, as in
// "panes-find.png". A name that matches no branch runs the steps of "symbols", so a new scene
// needs its own branch.
const Scene kScenes[] = {
    {"help", Project::starter, true},    {"find", Project::starter, true},     {"guide", Project::starter, true},
    {"all-light", Project::starter, false}, {"font", Project::font, true},   {"settings", Project::font, true},
    {"readme", Project::sample, true},   {"readme-fr", Project::sample, true}, {"symbols", Project::sample, true},
};

// Starts as a failure, so an outcome nobody filled in can't count as a pass.
struct Outcome {
  bool pass = false;
  std::string detail;
};

// Finds the pane by its kind; no such pane, or a null page, gives an empty string.
std::string pageOf(ProjectSession& s, int kind) {
  const PaneInfo* pane = findPaneOfKind(s, kind, false);
  const char* page = pane ? klu_view_help_page(pane->view) : nullptr;
  return page ? page : "";
}

Outcome readMe(ProjectSession& s, bool french) {
  // Copied into a string because the language is changed below and the text behind the pointer may
  // not outlive that.
  const std::string remembered = klu_language();
  if (french) klu_set_language("fr");
  const bool taken = s.runWorkspaceCommand("help.read-me");
  pumpPanes(s);
  const bool shown = findPaneOfKind(s, klu::kViewHelp, false) != nullptr;
  // Read before the game is asked for its file, so the result rests on what the command itself
  // opened.
  const std::string page = pageOf(s, klu::kViewHelp);
  char path[64] = {0};
  klu_game_readme(s.game, path, sizeof path);
  pumpPanes(s);
  pumpPanes(s);
  // The language is set with no session or window named, so it must be put back here or the scenes
  // after this one would open in French.
  klu_set_language(remembered.c_str());
  return {taken && shown && page == "readme:", std::string(path) + " in the Help pane"};
}

// Brings one scene to the state to be drawn. The detail goes into the report line whether the
// scene passes or not. Panes are looked up again after a pump or a command instead of being kept
// across it.
Outcome prepare(const Scene& scene, AppWindow& window, ProjectSession& s) {
  const std::string name = scene.name;
  if (name == "help") {
    s.runWorkspaceCommand("help.reference");
    pumpPanes(s);
    const PaneInfo* help = findPaneOfKind(s, klu::kViewHelp, false);
    if (!help) return {false, "no Help pane"};
    klu_view_help_open(help->view, "reference/kelto/world/spawn");
    return {true, pageOf(s, klu::kViewHelp)};
  }
  if (name == "find") {
    s.runWorkspaceCommand("edit.find-in-project");
    pumpPanes(s);
    const PaneInfo* find = findPaneOfKind(s, klu::kViewFind, false);
    // The starter's hero is written in lower case.
    if (find) klu_view_find_set(find->view, "hero", "player", 3);
    pumpPanes(s);
    // The results are counted on a pane found after the pump, which gives the search its turn
    // first.
    find = findPaneOfKind(s, klu::kViewFind, false);
    if (!find) return {false, "no Find pane"};
    return {true, std::to_string(klu_view_find_count(find->view)) + " results for hero"};
  }
  if (name == "guide") {
    const bool shown = s.showGuidePane();
    pumpPanes(s);
    pumpPanes(s);
    s.runWorkspaceCommand("run.run");
    // Runs the game for 90 steps of kGameStep. The shared clock moves along with it, so the
    // capture, which draws at panesClock, continues from the game's last update instead of jumping
    // back to 10.
    for (int i = 0; i < 90; ++i) {
      panesClock += kGameStep;
      klu_game_update(s.game, panesClock);
    }
    const PaneInfo* guide = findPaneOfKind(s, klu::kViewGuide, false);
    return {shown, guide ? guideProgress(guide->view) : "no Guide pane"};
  }
  if (name == "all-light") {
    s.openHelpGuideAndFind();
    pumpPanes(s);
    const PaneInfo* help = findPaneOfKind(s, klu::kViewHelp, false);
    if (help) klu_view_help_open(help->view, "docs/getting-started");
    // The page may be opened on the Help pane alone, but the scene passes only with all three
    // panes there.
    const bool all = help && findPaneOfKind(s, klu::kViewFind, false) && findPaneOfKind(s, klu::kViewGuide, false);
    return {all, "Help, Guide and Find"};
  }
  if (name == "font") {
    klu_chrome_open_file(s.workspace, "screenshot.font.json", klu::kPaneFont);
    s.pollEvents();
    pumpPanes(s);
    const PaneInfo* font = findPaneOfKind(s, klu::kViewFontEditor, false);
    if (!font) return {false, "no Font pane"};
    std::vector<uint8_t> fixture;
    readWholeFile(fixtureFontPath(), fixture);
    std::string detail = "screenshot.font.json, ";
    // The font file is optional. On a machine without one the read leaves nothing to give, the
    // detail is shorter, and the scene still passes on the Font pane alone.
    if (!fixture.empty() && s.giveFile(font->view, "DejaVuSans.ttf", fixture)) detail += "made from DejaVuSans.ttf, ";
    font = findPaneOfKind(s, klu::kViewFontEditor, false);
    // 77 is the character code of M, the letter the detail names. The pane is found again first
    // because giving it a file may have replaced it.
    if (font) pressElement(font->view, "font.glyph.77");
    return {true, detail + "M picked"};
  }
  if (name == "settings") {
    // The sheet belongs to the window, not to the session, which is why prepare takes both.
    window.openProjectSheet(41, "");
    return {window.projectSheetView() != nullptr, "the sheet over the Code workspace"};
  }
  if (name == "readme" || name == "readme-fr") return readMe(s, name == "readme-fr");
  // symbols
  const PaneInfo* code = findPaneOfKind(s, klu::kViewCodeEditor, true);
  const int codeId = code ? code->paneId : 0;
  const bool focused = code && focusPaneById(s, codeId);
  const bool handled = pressKey(s, klu::kKeyCharacter, 'O', klu::kModPrimary | klu::kModShift);
  // The shortcut may have rearranged the panes, so the editor is found again by id before "pad"
  // goes in.
  code = s.findPane(codeId);
  if (code) klu_view_insert_text(code->view, "pad", 3);
  return {focused && handled, "Ctrl+Shift+O, then \"pad\" typed"};
}

}  // namespace

int runPanesRendersEntry(const ModeCall& call) {
  RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  FILE* out = call.out;
  const std::string resources = resourcesFolder();
  // The help has to be in place before the first window opens, since the Help scenes show its
  // pages.
  loadHelpOnce();
  loadHelpDocs(helpFolder(), klu_language());
  ensureFolder(rig.folder);
  const std::string fontProject = rig.folder + "/panes-screenshot.kelto";
  // Made once and used by both scenes of the font project, "font" and "settings". If it can't be
  // made, those scenes are given an empty path.
  const bool fontMade = writeFontProject(resources, fontProject);
  for (const Scene& scene : kScenes) {
    const std::string project = scene.project == Project::starter ? resources + "/StarterPlatformer.kelto"
                                : scene.project == Project::font  ? (fontMade ? fontProject : std::string())
                                                                  : resources + "/Platformer.kelto";
    // Declared inside the loop so that each window is destroyed before the next scene opens its
    // own.
    std::unique_ptr<AppWindow> window;
    const RenderRig::Opened opened = rig.openWindow(project, kWidth, kHeight, scene.dark, 10.0, &window);
    if (opened == RenderRig::Opened::noWindow) return rig.noDevice();
    ProjectSession* session = window && window->project() ? window->project()->projectSession() : nullptr;
    // A project that doesn't open ends the whole run, as a missing window does; the scenes left
    // are not drawn.
    if (opened == RenderRig::Opened::noProject || session == nullptr) return rig.noProject();
    // The same 10.0 the window was opened at; the two must agree or the first pump would see time
    // jump.
    panesClock = 10.0;
    pumpPanes(*session);
    const Outcome outcome = prepare(scene, *window, *session);
    // Gives the panes frames to settle after the last thing prepare did, which in some branches
    // has had no pump of its own.
    pumpPanes(*session);
    pumpPanes(*session);
    const std::string file = rig.folder + "/panes-" + scene.name + ".png";
    int width = 0, height = 0;
    const bool written = rig.capture(*window, panesClock, file, &width, &height);
    const bool ok = written && outcome.pass;
    // A picture written for a scene whose pane is missing still fails the run.
    if (written && !outcome.pass) ++rig.failures;
    std::fprintf(out, "%s %s: %s, %s\n", ok ? "ok  " : "FAIL", scene.name, outcome.detail.c_str(), file.c_str());
    // Flushed a scene at a time, so the lines so far survive if a later scene stops the program.
    std::fflush(out);
  }
  return rig.finish();
}

}  // namespace klshell
