// What the autosave checks share: the hidden test windows, the pumps that
// let their timers run, typing into the code pane as a person does, and
// reading back what is really on disk.
#include <thread>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/selftest/autosave/autosave_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
double autosaveClock() { return steadySeconds(); }

WindowOptions testWindowOptions(const std::string& prefs, const std::string& library, bool warp) {
  WindowOptions o = hiddenSelfTestWindow(2, warp, prefs, library);
  o.home = true;
  // No message box and no dialog of the system's: a failed save is the report's to say.
  o.reportsByLines = true;
  return o;
}

ProjectSession* sessionOf(AppWindow* window) {
  return window && window->project() ? window->project()->projectSession() : nullptr;
}

void pumpWindow(AppWindow* window, int frames) {
  if (window == nullptr) return;
  for (int i = 0; i < frames && window->hasHandle(); ++i) {
    while (window->pumpEvent(0)) {
    }
    if (!window->hasHandle()) break;
    // As the program's loop turns: the views are asked whether they want a frame, then it is drawn.
    window->wantsFrame();
    window->requestFrame();
    window->renderFrame();
  }
  while (window->hasHandle() && window->pumpEvent(0)) {
  }
}

void pumpFor(AppWindow* window, double seconds) {
  const double end = autosaveClock() + seconds;
  while (window && window->hasHandle() && autosaveClock() < end) {
    while (window->pumpEvent(0)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::unique_ptr<AppWindow> openWindowOn(const AutosaveRun& run, const std::string& project) {
  WindowOptions o = testWindowOptions(run.prefs, run.library, run.warp);
  if (!project.empty()) {
    o.projectPath = project;
    o.home = false;
  }
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) return nullptr;
  // Staying is the answer to "This project couldn't be saved" unless a check says otherwise.
  window->quitPromptHook = [](bool) { return false; };
  pumpWindow(window.get(), 3);
  return window;
}

void closeTestWindow(std::unique_ptr<AppWindow>& window) {
  if (!window) return;
  // Gone as when the process ends: nothing is asked and nothing more is written.
  if (window->hasHandle()) window->close();
  window.reset();
}

bool typeIntoCode(AppWindow* window, const std::string& text) {
  ProjectSession* session = sessionOf(window);
  if (session == nullptr) return false;
  pumpWindow(window, 3);
  int chosen = 0;
  for (const PaneInfo& pane : session->panes()) {
    if (pane.viewKind != klu::kViewCodeEditor || pane.view == nullptr) continue;
    if (chosen == 0 || pane.main) chosen = pane.paneId;
  }
  if (chosen == 0 || !focusPane(*session, chosen)) return false;
  const PaneInfo* pane = session->findPane(chosen);
  if (pane == nullptr || pane->view == nullptr) return false;
  klu_view_set_selection(pane->view, 0, 0);
  klu_view_insert_text(pane->view, text.data(), unsigned(text.size()));
  window->project()->markTextChanged();
  return true;
}

std::string chromeTitle(AppWindow* window) {
  ProjectSession* session = sessionOf(window);
  if (session == nullptr) return "(no session)";
  pumpWindow(window, 1);
  FoundNode title;
  if (!findChromeElement(*session, "chrome.title", &title)) return "(no chrome.title)";
  return title.value;
}

std::string readFileInPackage(const std::string& path, const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes) || bytes.empty()) return std::string();
  KLUGame* game = klu_game_create();
  std::string text;
  if (game && klu_game_open(game, "", bytes.data(), unsigned(bytes.size())) > 0) {
    int length = 0;
    const uint8_t* file = klu_game_file(game, name.c_str(), &length);
    if (file && length > 0) text.assign(reinterpret_cast<const char*>(file), size_t(length));
  }
  if (game) klu_game_destroy(game);
  return text;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::vector<std::string> listFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : listFolder(folder))
    if (!entry.isFolder) names.push_back(entry.name);
  return names;
}

bool hasSavingFile(const std::string& folder) {
  for (const std::string& name : listFiles(folder))
    if (name.size() >= 8 && name.compare(name.size() - 7, 7, ".saving") == 0) return true;
  return false;
}

bool newUnsavedFromBlank(AppWindow* window) {
  HomeLibrary* home = window ? window->homeLibrary() : nullptr;
  if (home == nullptr) return false;
  // New Project from the starter, as the home's own event hands it on.
  HomeAction action;
  action.type = 2;
  action.value = 0;
  action.id = "StarterBlank";
  home->perform(action);
  pumpWindow(window, 3);
  ProjectSession* session = sessionOf(window);
  return session != nullptr && session->place.empty();
}

}  // namespace klshell
