// What a running game stored stays off the disk until the window closes,
// which writes it into the project; and a project a newer Kelto made says so
// once, and is left byte for byte as it was when nothing was edited.
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/autosave/autosave_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// start() stores best = 42 as soon as the game runs; the checks look for both words in
// storage.json.
constexpr const char kStoringScript[] = "def start():\n    storage.save(\"best\", 42)\n\ndef update():\n    pass\n";

// Asks for version 99.1, which is what brings up the notice when the project is opened.
constexpr const char kNewerSettings[] =
    "{\n  \"meta\" : {\n    \"projectID\" : \"NEWER-1\"\n  },\n  \"kelto\" : {\n    \"needs\" : \"99.1\",\n"
    "    \"wrote\" : \"99.1\"\n  }\n}";

// Gives 0 both for no notice and for no session or workspace, so a check that expects 0 has to
// make sure of the session separately.
int noticeOf(AppWindow* window) {
  ProjectSession* s = sessionOf(window);
  return s && s->workspace ? klu_chrome_notice(s->workspace) : 0;
}

// Invokes every chrome node of that key; whether the last invocation was taken.
bool invokeChromeNodes(ProjectSession& session, const std::string& key) {
  // The ids are gathered before any node is invoked, so an action that changes the chrome can't
  // shift the indexes this loop reads by.
  const int count = klu_chrome_access_build(session.workspace);
  std::vector<uint32_t> ids;
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(session.workspace, unsigned(i), &node) && node.idText && key == node.idText)
      ids.push_back(node.id);
  }
  bool acted = false;
  for (uint32_t id : ids) acted = klu_view_access_act(session.workspace, int(id), 1) != 0;
  session.pollEvents();
  return acted;
}

}  // namespace

// Runs a storing game in a copy of the Blank starter and reads storage.json from the package
// twice: after the game has run, when it must be missing or empty, and after a close request, when
// it must hold the value.
void storedValueChecks(AutosaveRun& run) {
  Checks& c = run.checks;
  const std::string stored = run.folder + "/Stored.kelto";
  copyFileOver(resourcesFolder() + "/StarterBlank.kelto", stored);
  std::unique_ptr<AppWindow> w2 = openWindowOn(run, stored);
  ProjectSession* s = sessionOf(w2.get());
  if (s == nullptr) {
    c.check("closing writes what the game stored (storage.json)", false, readFileInPackage(stored, "storage.json"));
    closeTestWindow(w2);
    return;
  }
  s->setFile("main.py", kStoringScript);
  w2->project()->mayClose(false);
  s->runWorkspaceCommand("run.run");
  const double t = autosaveClock();
  // The game is handed its times instead of waiting for them: six frames about 33.3 ms apart, the
  // last at t + 0.2 s.
  for (int k = 1; k <= 6; ++k) {
    const double at = t + k * 0.033334333333333334;
    klu_game_update(s->game, at);
  }
  // Without this the next check would also pass for a game that never ran, as its storage.json
  // would be empty too.
  const bool ran = klu_game_frame_count(s->game) > 0;
  c.check("the game ran and stored, not yet written", ran && readFileInPackage(stored, "storage.json").empty());
  // The close goes in as a window event, because closeTestWindow asks the window nothing and so
  // would not take the path under test.
  WindowEvent close;
  close.kind = WindowEventKind::closeRequested;
  w2->handleEvent(close);
  pumpWindow(w2.get(), 1);
  // Read while the window object still exists, so the write is owed to the close request and not
  // to the window's destruction.
  const std::string storage = readFileInPackage(stored, "storage.json");
  c.check("closing writes what the game stored (storage.json)",
          storage.size() >= 4 && storage.find("best") != std::string::npos && storage.find("42") != std::string::npos,
          storage);
  closeTestWindow(w2);
}

void newerProjectChecks(AutosaveRun& run) {
  Checks& c = run.checks;
  const std::string newer = run.folder + "/Newer.kelto";
  std::vector<uint8_t> blank, written;
  readWholeFile(resourcesFolder() + "/StarterBlank.kelto", blank);
  KLUGame* game = klu_game_create();
  if (game && !blank.empty() && klu_game_open(game, "", blank.data(), unsigned(blank.size())) > 0) {
    // The settings are swapped inside a game without a window, and its archive becomes the project
    // file. The size leaves out the string's terminating zero.
    klu_game_set_file(game, "settings.keltoproj", reinterpret_cast<const uint8_t*>(kNewerSettings),
                      int(sizeof kNewerSettings - 1));
    int length = 0;
    // Written out before the game is destroyed, so nothing here needs the bytes to outlive it.
    const uint8_t* bytes = klu_game_archive(game, &length);
    if (bytes && length > 0) writeFileSafely(newer, bytes, size_t(length), nullptr);
  }
  if (game) klu_game_destroy(game);
  // The reference for the untouched check, read back from disk. If the project could not be built
  // it is empty, and the check asks for a non-empty one so that two empty buffers don't count as
  // equal.
  readWholeFile(newer, written);

  std::unique_ptr<AppWindow> w3 = openWindowOn(run, newer);
  c.check("a project a newer Kelto needs: \"Made with a newer Kelto\" on opening", noticeOf(w3.get()) == 2);
  ProjectSession* s = sessionOf(w3.get());
  bool gone = false;
  if (s != nullptr && s->workspace != nullptr) {
    const bool acted = invokeChromeNodes(*s, "chrome.hint.got-it");
    pumpWindow(w3.get(), 3);
    // Both are needed: the button took the invocation, and the notice is gone 3 frames later.
    gone = acted && noticeOf(w3.get()) == 0;
  }
  c.check("Got It takes it away", gone);
  // Closed before the file is read again, so whatever closing writes is part of the comparison.
  closeTestWindow(w3);
  std::vector<uint8_t> after;
  readWholeFile(newer, after);
  c.check("opened and closed untouched, the file is as it was (its stamp too)", !written.empty() && after == written);
  // The file was just compared as unchanged, so that the notice was dismissed has to be remembered
  // outside the package. The second window uses the same preferences folder.
  w3 = openWindowOn(run, newer);
  c.check("opened again: not said again", w3 && sessionOf(w3.get()) && noticeOf(w3.get()) == 0);
  closeTestWindow(w3);
}

}  // namespace klshell
