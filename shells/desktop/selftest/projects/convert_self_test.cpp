// `--selftest-convert`: a .kelto project turned into a folder project and
// back in a hidden window, as the person meets it: the title's menu, Show in
// File Manager, Convert and the chrome's note of it, the home's Show in File
// Manager and Settings' projects folder. The file manager is never started:
// the window's reveal requests are recorded and read.
#include <cstring>
#include <memory>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Takes a project from a .kelto file to a folder and back in one hidden window, looking after each
// step at the disk, the session's place, the chrome's card and the recorded reveal requests.
// runConvertSelfTest issues the commands and pumps frames before it looks, while chromeNode and
// viewNode find elements by id in the access nodes. The steps build on one another: the reveals
// gather in one list, and each check expects the exact count so far. Moving or removing one step
// therefore changes what the later ones must expect.
constexpr int kShowInFileManager = 15;

// A request as the window's hook got it: select is true for an item shown selected, false for a
// folder that is itself opened.
struct Reveal {
  std::string path;
  bool select = false;
};

// The label and value are copied into strings with null turned into "", so the checks can compare
// and join them without testing pointers.
struct FoundText {
  bool found = false;
  KLUAccessNode node{};
  std::string name, value;
};

// The session is looked up after the frame, so the nodes come from the one the window holds by
// then. Without a session or workspace the answer is simply "not found".
FoundText chromeNode(AppWindow*& window, const std::string& key) {
  FoundText out;
  pumpFrames(window, 1);
  ProjectSession* session = windowSession(window);
  if (session == nullptr || session->workspace == nullptr) return out;
  const int count = klu_chrome_access_build(session->workspace);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    // The null test comes before the comparison, since comparing a std::string with a null pointer
    // is undefined.
    if (!klu_view_access_node(session->workspace, unsigned(i), &node) || node.idText == nullptr || key != node.idText)
      continue;
    out = {true, node, node.label ? node.label : "", node.value ? node.value : ""};
    return out;
  }
  return out;
}

// The same search over one view. A null view counts as having no nodes, so a settings window that
// never opened ends as a failed check and not a crash.
FoundText viewNode(AppWindow*& window, KLUView* view, const std::string& key) {
  FoundText out;
  pumpFrames(window, 1);
  const int count = view ? klu_view_access_build(view) : 0;
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr || key != node.idText) continue;
    out = {true, node, node.label ? node.label : "", node.value ? node.value : ""};
    return out;
  }
  return out;
}

}  // namespace

// Hands the action straight to the library, so no layout of the home or click on it is needed; the
// row's path serves as its id.
void performHomeAction(HomeLibrary* library, int kind, const std::string& path, const std::string& text) {
  HomeAction action;
  action.type = kind;
  action.id = path;
  action.text = text;
  action.fromSheet = false;
  library->perform(action);
}

// Returns 0 when every check passed and 1 otherwise. A failed setup returns at once, but a failed
// check lets the run go on.
int runConvertSelfTest(const std::string& given, bool warp, FILE* out) {
  std::string folder;
  if (!guardedTestFolder(given, out, &folder)) return 1;
  const std::string library = folder + "/library", prefs = folder + "/prefs", kelto = library + "/Cave Jump.kelto";
  // Deletes the whole scratch folder, which is why the guard has to have accepted it first.
  removeTree(folder);
  removeTree(library);
  ensureFolder(prefs);
  std::vector<uint8_t> before;
  // The copy's bytes are kept from before the window opens it, to show later that Convert left the
  // file alone.
  if (!copyFileOver(resourcesFolder() + "/StarterPlatformer.kelto", kelto) || !readWholeFile(kelto, before)) {
    std::fprintf(out, "FAIL the fixture copied to %s\n", kelto.c_str());
    return 1;
  }
  // SDL reads this when its video starts, so it must be set before the window is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = hiddenSelfTestWindow(2, warp, prefs, library);
  o.projectPath = kelto;
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  if (!made->create(&error)) {
    std::fprintf(out, "FAIL the window made (hidden)\n");
    return 1;
  }
  WindowDriver d;
  d.window = made.get();
  d.out = out;
  std::vector<Reveal> reveals;
  made->revealHook = [&reveals](const std::string& path, bool select) {
    reveals.push_back({path, select});
    return true;
  };
  pumpFrames(d.window, 3);
  const auto last = [&] { return reveals.empty() ? std::string("nothing") : reveals.back().path; };
  const auto session = [&] { return windowSession(d.window); };
  // The exact count catches a missing or repeated request as well as a wrong path. It is tested
  // first, and no check passes 0, so back() is not reached on an empty list.
  const auto revealed = [&](size_t count, const std::string& path, bool select) {
    return reveals.size() == count && reveals.back().select == select && samePath(reveals.back().path, path);
  };

  const FoundText title = chromeNode(d.window, "chrome.title");
  d.check("the title is the project's menu (a button that opens it)",
          title.found && title.node.role == 4 && (title.node.flags & 0x8) != 0,
          title.found ? std::to_string(title.node.role) : "no chrome.title");
  made->runCommand("file.show-in-finder", 0, "");
  d.check("Show in File Manager selects the open .kelto", revealed(1, kelto, true), last());

  made->runCommand("file.convert", 0, "");
  pumpFrames(d.window, 3);
  std::vector<uint8_t> after;
  readWholeFile(kelto, after);
  const std::string folderProject = library + "/Cave Jump";
  d.check("Convert to Folder makes \"Cave Jump\" beside it", isFolderProject(folderProject), folderProject);
  d.check("the .kelto stays as it was", after == before);
  ProjectSession* s = session();
  d.check("the window goes on with the folder", s && samePath(s->place, folderProject) && s->isFolderProject(),
          s ? s->place : "no session");
  s = session();
  d.check("the chrome's card says so", s && s->workspace && klu_chrome_notice(s->workspace) == 4);
  const FoundText show = chromeNode(d.window, "chrome.hint.show");
  d.check("its Show in File Manager", show.found && show.name == "Show in File Manager", show.name);
  made->runCommand("file.show-in-finder", 0, "");
  d.check("Show in File Manager then selects the folder", revealed(2, folderProject, true), last());

  // The same command now goes the other way, because the open project is a folder. The first
  // .kelto still holds its name, hence the 2.
  made->runCommand("file.convert", 0, "");
  pumpFrames(d.window, 3);
  const std::string second = library + "/Cave Jump 2.kelto";
  d.check("Convert to .kelto File makes \"Cave Jump 2.kelto\" (\"Cave Jump.kelto\" was there)",
          pathExists(second) && !isDirectory(second));
  d.check("the folder stays", isFolderProject(folderProject));
  s = session();
  d.check("the window goes on with the new .kelto", s && samePath(s->place, second) && !s->isFolderProject(),
          s ? s->place : "no session");

  // The row named is the folder, while the window has "Cave Jump 2.kelto" open, so the action must
  // follow the row. Without a home nothing is sent, the count stays at 2 and the check below
  // fails.
  if (HomeLibrary* home = made->homeLibrary()) {
    performHomeAction(home, kShowInFileManager, folderProject, "");
    pumpFrames(d.window, 3);
  }
  d.check("the home's Show in File Manager selects that project", revealed(3, folderProject, true), last());

  made->openAppSettings("general");
  pumpFrames(d.window, 3);
  AppWindow* settings = made->settingsWindow();
  KLUView* view = settings ? settings->view() : nullptr;
  const FoundText kept = viewNode(d.window, view, "settings.app.general.projects-folder");
  // Joined so that the path is found whether the element carries it in its name or in its value.
  const std::string joined = kept.name + " | " + kept.value;
  d.check("Settings says where projects are kept: the folder's whole path",
          kept.found && joined.find(library) != std::string::npos, kept.found ? joined : "not shown");
  const FoundText showFolder = viewNode(d.window, view, "settings.app.general.projects-show");
  const bool acted = showFolder.found && klu_view_access_act(view, showFolder.node.id, 1) != 0;
  if (acted) pumpFrames(d.window, 3);
  d.check("its Show in File Manager opens the projects folder", acted && revealed(4, library, false), last());

  // The hook refers to reveals, which is declared after the window and would be destroyed before
  // it; releasing the window here keeps the list alive for as long as the hook.
  d.window = nullptr;
  made.reset();
  std::fprintf(out, "%s %d checks, %d failed\n", d.failed == 0 ? "PASS" : "FAIL", d.checks, d.failed);
  std::fflush(out);
  return d.failed == 0 ? 0 : 1;
}

// The caller must have made sure of argv[2], the folder; --warp may stand anywhere after it.
int runConvertSelfTestEntry(const ModeCall& call) {
  bool warp = false;
  for (int i = 3; i < call.argc; ++i)
    if (std::strcmp(call.argv[i], "--warp") == 0) warp = true;
  return runConvertSelfTest(call.argv[2], warp, call.out);
}

}  // namespace klshell
