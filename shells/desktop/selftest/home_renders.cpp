/*
 * Builds a small set of projects and prefs in a scratch folder, opens a hidden main window on it
 * and saves three pictures of the home. The entry function first makes sure the folder may be
 * used, then fills it, creates the window and captures the pictures in turn. The window reads its
 * library and prefs from the paths the fixture was written to, so both sides must agree on them.
 * The window is closed before the fixture is deleted.
 */
#include "shells/desktop/selftest/home_renders.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/home/klu_home.h"
#include "ui/c_interface/home/klu_home_view.h"

namespace klshell {
namespace {

constexpr int kHomeWidth = 1280, kHomeHeight = 860;

// Both names go without the extension, which makeFixture adds when it builds the paths.
struct FixtureCopy {
  const char* from;  // in the resources folder, without ".kelto"
  bool intoLibrary;
  const char* to;
};

// The shipped sample game stands in twice; starters this build lacks are simply not copied.
constexpr FixtureCopy kCopies[] = {
    {"Platformer", true, "Cave Jump"},
    {"StarterPlatformer", true, "Dungeon Run"},
    {"StarterTopDown", true, "Garden Walk"},
    {"StarterShooter", false, "Bug Blaster"},
};

// A source that can't be read leaves no file behind, so a starter missing from the resources just
// makes the library smaller.
void copyProject(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (readWholeFile(from, bytes)) writeFileSafely(to, bytes.data(), bytes.size(), nullptr);
}

// The folders, the copies, the recents and a new project from the blank starter kept unsaved.
void makeFixture(const std::string& root, const std::string& resources) {
  const std::string library = root + "/library", elsewhere = root + "/elsewhere", prefsFolder = root + "/prefs";
  for (const std::string& f : {library, elsewhere, prefsFolder}) removeTree(f);
  for (const FixtureCopy& c : kCopies)
    copyProject(resources + "/" + c.from + ".kelto", (c.intoLibrary ? library : elsewhere) + "/" + c.to + ".kelto");
  // "Desert Run" is in none of the copies, so its entry points to a file that doesn't exist and
  // stands for the missing recent project.
  PrefsStore prefs(prefsFolder);
  addRecent(&prefs, elsewhere + "/Desert Run.kelto");
  addRecent(&prefs, library + "/Dungeon Run.kelto");
  addRecent(&prefs, elsewhere + "/Bug Blaster.kelto");
  std::vector<uint8_t> blank;
  // Without the blank starter only the unsaved project is left out; the copies and recents are
  // already in place.
  if (!readWholeFile(resources + "/StarterBlank.kelto", blank)) return;
  std::string id;
  const std::vector<uint8_t> made = newProjectPackage(blank, std::string(), &id, std::string());
  if (!made.empty()) saveUnsavedProject(prefsFolder + "/Unsaved", made, id, klu_tr("My Game"), nullptr);
}

// Flushes after each line, so the results so far are out even if a later picture ends the process.
void saved(RenderRig& rig, const std::string& name, bool made, int width, int height) {
  std::fprintf(rig.out, "%s %s: %d x %d\n", made ? "ok  " : "FAIL", name.c_str(), width, height);
  std::fflush(rig.out);
}

// The contents go first, because removeEmptyFolder can take the root only once nothing is left in
// it.
void removeFixture(const std::string& root) {
  removeTree(root);
  removeEmptyFolder(root);
}

}  // namespace

int runHomeRendersEntry(const ModeCall& call) {
  RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  // A folder of this run's own: runs side by side never share a fixture.
  const std::string root = makeScratchFolder("kelto-home-renders");
  if (root.empty()) {
    std::fputs("FAIL cannot make a folder for the fixture\n", rig.out);
    return 1;
  }
  // Has to come before makeFixture, which deletes whole trees under the root. At this point the
  // root is still empty, so removing the empty folder is enough.
  if (!isSafeTestFolder(root + "/library")) {
    std::fputs("FAIL the fixture would be Documents/Kelto\n", rig.out);
    removeEmptyFolder(root);
    return 1;
  }
  makeFixture(root, resourcesFolder());
  // The pictures show the home itself: no news of a release over it.
  klu_home_check_whats_new(0);
  ensureFolder(rig.folder);
  // Set before the window is created, so that its start doesn't depend on the real time; the
  // pictures then follow at 2, 3 and 4 seconds.
  setClockOverride(1.0);
  WindowOptions o = rig.hiddenWindow(kHomeWidth, kHomeHeight, false);
  o.prefsFolder = root + "/prefs";
  o.libraryFolder = root + "/library";
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error) || !window->view()) {
    window.reset();
    removeFixture(root);
    return rig.noDevice();
  }
  // Taken while the window exists, since it is gone by the time the rig finishes.
  rig.renderer = window->rendererName();
  // The setup picture must stay last: nothing closes the New Project sheet again, so it would show
  // in a picture taken after it.
  struct Picture {
    const char* file;
    int theme;
    bool setup;
    double seconds;
  } pictures[] = {
      {"home-light.png", 1, false, 2.0}, {"home-dark.png", 2, false, 3.0}, {"home-setup.png", 2, true, 4.0}};
  for (const Picture& p : pictures) {
    window->setThemeOverride(p.theme);
    if (p.setup) klu_home_new_project(window->view());
    rig.frameAt(*window, p.seconds);
    int width = 0, height = 0;
    const bool made = rig.capture(*window, p.seconds, rig.folder + "/" + p.file, &width, &height);
    saved(rig, p.file, made, width, height);
  }
  // The window goes before the folders its prefs and library live in.
  window.reset();
  removeFixture(root);
  return rig.finish();
}

}  // namespace klshell
