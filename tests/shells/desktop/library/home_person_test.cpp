// A person's first minutes with the home, through the X server with
// xdotool: Kelto starts on the home, a click on a starter opens the New
// Project sheet, Create makes the project and the workspace shows it; after
// quitting and starting again the project is under Continue. Its first
// Save names it in the save sheet over the workspace and writes it into the
// projects folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <memory>
#include <vector>
#include <thread>

#include "shells/desktop/library/home_library.h"
#include "shells/desktop/library/library_catalogues.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "support/zip/zip_reader.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/entry/qa_channel.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/services/local_socket.h"
#include "shells/text/text_system.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "project/art/art_styles.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace {

// Tall enough for the whole New Project sheet with its two rows of starters.
constexpr int kWidth = 1100, kHeight = 1060, kCaption = 32;

std::string resourcesBesideProgram() {
  std::string program = test::keltoProgram();
  return program.substr(0, program.rfind('/')) + "/resources";
}

// The home as the program lays it out for this library, at the window's size.
struct LaidOutHome {
  TextSystem text;
  KLUPlatform platform{};
  KLUView* view = nullptr;
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<HomeLibrary> library;

  LaidOutHome(const std::string& prefsFolder, const std::string& libraryFolder, int width = kWidth,
              int height = kHeight) {
    if (text.init(makeSystemFontLookup())) {
      klu::TextMeasure hook = text.measureHook();
      platform = {hook.user, hook.measure};
    }
    prefs = std::make_unique<PrefsStore>(prefsFolder);
    library = std::make_unique<HomeLibrary>(libraryFolder, prefs.get(), platform, resourcesBesideProgram(),
                                            prefsFolder + "/Unsaved");
    view = library->homeView;
    klu_view_resize(view, width, height - kCaption);
    library->loadCatalogues();
    library->refresh();
    home().frame(0);
  }
  ~LaidOutHome() { library.reset(); }
  klu::home::HomeView& home() { return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(view)); }
  // The element's centre in window points; false when the home has no such element.
  bool centre(const std::string& id, int* x, int* y) {
    int index = home().elements.indexOf(klu::elementId(id.c_str()));
    if (index < 0) return false;
    const klu::Element& e = home().elements[uint32_t(index)];
    klu::Rect r = home().elements.screenRect(e, e.scrolls ? home().scrollY : 0);
    *x = int((r.left + r.right) / 2);
    *y = int((r.top + r.bottom) / 2) + kCaption;
    return true;
  }
};

std::string keltoWindowId(const test::XServer& x) {
  test::ChildResult found = test::runChild(
      {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelto$"}, {{x.displayVariable()}});
  return found.exitCode == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
}

bool click(const test::XServer& x, const std::string& window, int px, int py) {
  return test::runChild({"/usr/bin/xdotool", "mousemove", "--window", window, std::to_string(px), std::to_string(py),
                         "click", "1"},
                        {{x.displayVariable()}})
             .exitCode == 0;
}

int64_t qa(const std::string& socket, const std::string& command) {
  int64_t reply = 0;
  if (!sendChannelRequest(socket, kQaMark, kQaKind, command, 5000, &reply)) return -1;
  return reply;
}

// The program started as a person starts it, with its QA channel; ended however the test ends.
struct RunningKelto {
  test::Child window;
  std::string socket;
  RunningKelto(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& runtime)
      : window(test::startChild(argv, env)) {
    if (window.pid > 0) socket = test::waitForQaSocket(runtime, window.pid);
  }
  ~RunningKelto() {
    if (window.pid > 0) window.kill(SIGTERM);
  }
  // Quits as the desktop asks a program to; its exit code.
  int quit() {
    window.kill(SIGTERM);
    int code = window.wait(20000);
    window.pid = -1;
    return code;
  }
};

// True once the condition holds, polled for up to ten seconds.
template <typename F>
bool eventually(F&& condition) {
  // Up to 30 s: a sanitized window on two busy cores takes its time.
  for (int i = 0; i < 600; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A person's own folders in a scratch root, and the program as they start it there.
struct PersonsSetup {
  test::XServer x;
  klu::testing::TempDir root;
  std::string prefs = root.path() + "/prefs", library = root.path() + "/library";
  std::vector<std::string> env, argv;
  PersonsSetup() {
    chmod(root.path().c_str(), 0700);
    env = {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + root.path(), "DBUS_SESSION_BUS_ADDRESS",
           "KELTO_SHELL_PREFS=" + prefs, "KELTO_LIBRARY_DIR=" + library, "LANG=C.UTF-8"};
    // --home: the person meets the home, not the first run's own project.
    argv = {test::keltoProgram(), "--qa-channel", "--home", "--scale", "1", "--size",
            std::to_string(kWidth) + "," + std::to_string(kHeight), "--at", "0,0"};
  }
};

// A line typed at the caret of the project's script, then the autosave's
// pause: the project, now touched, is kept in the unsaved store. True once it is.
bool typeALineAndWaitUntilKept(const PersonsSetup& p, const std::string& window) {
  if (test::runChild({"/usr/bin/xdotool", "type", "--window", window, "# mine\n"}, {{p.x.displayVariable()}}).exitCode != 0)
    return false;
  return eventually([&] { return listUnsavedProjects(p.prefs + "/Unsaved").size() == 1; });
}

// A click on a starter's card, then on the New Project sheet's Create; the
// sheet is captured as `sheetPicture` when one is named. True once the workspace shows.
void createFromStarter(const PersonsSetup& p, const std::string& socket, const std::string& id,
                       const std::string& sheetPicture, bool* shown,
                       const std::string& starter = "StarterPlatformer") {
  LaidOutHome home(p.prefs, p.library);
  int sx = 0, sy = 0;
  ASSERT_TRUE(home.centre("home.starter." + starter, &sx, &sy));
  ASSERT_TRUE(click(p.x, id, sx, sy));
  // The same card pressed in the laid-out home opens the sheet whose Create the person presses next.
  const int card = home.home().elements.indexOf(klu::elementId(("home.starter." + starter).c_str()));
  ASSERT_GE(card, 0);
  const klu::Element pressed = home.home().elements[uint32_t(card)];
  home.home().onAction(pressed, 0);
  home.home().frame(0);
  int cx = 0, cy = 0;
  ASSERT_TRUE(home.centre("home.sheet.create", &cx, &cy));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (!sheetPicture.empty()) {
    ASSERT_EQ(qa(socket, "capture " + sheetPicture), 1);
  }
  ASSERT_TRUE(click(p.x, id, cx, cy));
  *shown = eventually([&] { return qa(socket, "workspace 0") == 1; });
}

TEST(HomePerson, MakesAProjectFromAStarterAndFindsItUnderContinueNextTime) {
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  const test::XServer& x = p.x;
  const klu::testing::TempDir& root = p.root;
  const std::string &prefs = p.prefs, &library = p.library;
  const std::vector<std::string>&env = p.env, &argv = p.argv;
  {
    RunningKelto kelto(argv, env, root.path());
    const std::string& socket = kelto.socket;
    ASSERT_FALSE(socket.empty());
    ASSERT_EQ(qa(socket, "capture " + root.path() + "/home.png"), 1);
    EXPECT_EQ(qa(socket, "workspace 0"), 0) << "the program starts on the home, with no project";
    const std::string id = keltoWindowId(x);
    ASSERT_FALSE(id.empty());
    bool shown = false;
    createFromStarter(p, socket, id, root.path() + "/sheet.png", &shown);
    EXPECT_TRUE(shown) << "the new project opens in the workspace";
    ASSERT_EQ(qa(socket, "capture " + root.path() + "/project.png"), 1);
    EXPECT_TRUE(listUnsavedProjects(prefs + "/Unsaved").empty()) << "untouched, it is written nowhere";
    EXPECT_TRUE(typeALineAndWaitUntilKept(p, id));
    EXPECT_EQ(kelto.quit(), 0);
  }
  const std::vector<UnsavedProject> kept = listUnsavedProjects(prefs + "/Unsaved");
  ASSERT_EQ(kept.size(), 1u) << "quitting keeps the new, never saved project";
  // Pixel, shown as chosen on the default palette, is the look the project was made in.
  constexpr const char* kReader = R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
settings = json.loads(z.read('settings.keltoproj'))
art = settings['art']
print(settings['title'], '|', art['style'], art['palette'], ' '.join(sorted(art['files'])))
print(' '.join(sorted(n for n in z.namelist() if n.endswith('.png'))))
)";
  klu::testing::TempDir dir;
  const auto read = klu::testing::runPython(dir, kReader, {kept[0].path});
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read,
            "My Game | pixel kelto16 checkpoint.png coin.png flag.png ground.png hero.png scenery.png slime.png "
            "spike.png\ncheckpoint.png coin.png flag.png ground.png hero.png scenery.png slime.png spike.png\n");
  {
    RunningKelto kelto(argv, env, root.path());
    const std::string& socket = kelto.socket;
    ASSERT_FALSE(socket.empty());
    ASSERT_EQ(qa(socket, "capture " + root.path() + "/again.png"), 1);
    LaidOutHome home(prefs, library);
    int px = 0, py = 0;
    ASSERT_TRUE(home.centre("home.continue.unsaved:" + kept[0].id, &px, &py)) << "the project is under Continue";
    EXPECT_TRUE(home.centre("home.band.0", &px, &py));
    // Opening it again from Continue shows it in the workspace.
    const std::string id = keltoWindowId(x);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(home.centre("home.continue.unsaved:" + kept[0].id, &px, &py));
    ASSERT_TRUE(click(x, id, px, py));
    EXPECT_TRUE(eventually([&] { return qa(socket, "workspace 0") == 1; }));
    EXPECT_EQ(kelto.quit(), 0);
  }
  if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) {
    for (const char* name : {"home.png", "sheet.png", "project.png", "again.png"})
      std::system(("cp " + root.path() + "/" + name + " " + keep + "/").c_str());
  }
}

// The keyboard alone: Ctrl+N opens the sheet with its name focused, and
// Return makes the project from the starter the sheet chose (the blank one,
// in the sheet's own style).
TEST(HomePerson, CtrlNAndReturnMakeTheProject) {
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  RunningKelto kelto(p.argv, p.env, p.root.path());
  ASSERT_FALSE(kelto.socket.empty());
  ASSERT_EQ(qa(kelto.socket, "capture " + p.root.path() + "/home.png"), 1);
  const std::string id = keltoWindowId(p.x);
  ASSERT_FALSE(id.empty());
  auto keys = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/xdotool", "windowfocus", "--sync", id});
    return test::runChild(args, {{p.x.displayVariable()}}).exitCode == 0;
  };
  ASSERT_TRUE(keys({"key", "ctrl+n"}));
  // The sheet is up once the window draws it.
  ASSERT_EQ(qa(kelto.socket, "capture " + p.root.path() + "/sheet.png"), 1);
  ASSERT_TRUE(keys({"key", "Return"}));
  EXPECT_TRUE(eventually([&] { return qa(kelto.socket, "workspace 0") == 1; })) << "Return made no project";
  ASSERT_TRUE(typeALineAndWaitUntilKept(p, id));
  EXPECT_EQ(kelto.quit(), 0);
  const std::vector<UnsavedProject> kept = listUnsavedProjects(p.prefs + "/Unsaved");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, "My Game");
}

TEST(HomePerson, TheVeryFirstStartGoesIntoABlankProjectAndTheNextOneToTheHome) {
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  std::vector<std::string> argv = p.argv;
  argv.erase(std::find(argv.begin(), argv.end(), std::string("--home")));
  {
    RunningKelto kelto(argv, p.env, p.root.path());
    ASSERT_FALSE(kelto.socket.empty());
    EXPECT_TRUE(eventually([&] { return qa(kelto.socket, "workspace 0") == 1; })) << "a project is open";
    ASSERT_EQ(qa(kelto.socket, "capture " + p.root.path() + "/first-run.png"), 1);
    EXPECT_TRUE(listUnsavedProjects(p.prefs + "/Unsaved").empty()) << "untouched, it is written nowhere";
    EXPECT_TRUE(typeALineAndWaitUntilKept(p, keltoWindowId(p.x)));
    EXPECT_EQ(kelto.quit(), 0);
  }
  const std::vector<UnsavedProject> kept = listUnsavedProjects(p.prefs + "/Unsaved");
  ASSERT_EQ(kept.size(), 1u) << "the blank starter's project is kept, never saved";
  EXPECT_EQ(kept[0].name, "My Game");
  {
    // Nothing saved into the projects folder, but the first run is over.
    RunningKelto kelto(argv, p.env, p.root.path());
    ASSERT_FALSE(kelto.socket.empty());
    EXPECT_EQ(qa(kelto.socket, "workspace 0"), 0) << "the home, with the project under Continue";
    EXPECT_EQ(kelto.quit(), 0);
  }
  if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) {
    std::system(("cp " + p.root.path() + "/first-run.png " + keep + "/").c_str());
  }
}

bool keys(const test::XServer& x, const std::string& window, const std::string& combo) {
  return test::runChild({"/usr/bin/xdotool", "key", "--window", window, combo}, {{x.displayVariable()}}).exitCode == 0;
}

TEST(HomePerson, TheFirstSaveOfANewProjectNamesItInTheSaveSheetOverTheWorkspace) {
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  const test::XServer& x = p.x;
  const klu::testing::TempDir& root = p.root;
  const std::string &prefs = p.prefs, &library = p.library;
  RunningKelto kelto(p.argv, p.env, root.path());
  const std::string& socket = kelto.socket;
  ASSERT_FALSE(socket.empty());
  ASSERT_EQ(qa(socket, "capture " + root.path() + "/home.png"), 1);
  const std::string id = keltoWindowId(x);
  ASSERT_FALSE(id.empty());
  bool shown = false;
  createFromStarter(p, socket, id, "", &shown);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(typeALineAndWaitUntilKept(p, id));

  // Save: no file dialog, the home's save sheet over the project, named as the setup said.
  ASSERT_TRUE(keys(x, id, "ctrl+s"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(qa(socket, "capture " + root.path() + "/save-sheet.png"), 1);
  EXPECT_FALSE(pathExists(library + "/My Game.kelto")) << "nothing written before the person says Save";
  // Enter edits the name field, which holds the setup's name; the typed name and Enter save.
  ASSERT_TRUE(keys(x, id, "Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(test::runChild({"/usr/bin/xdotool", "type", "--window", id, "Moon Base"}, {{x.displayVariable()}}).exitCode,
            0);
  ASSERT_TRUE(keys(x, id, "Return"));
  EXPECT_TRUE(eventually([&] { return pathExists(library + "/Moon Base.kelto"); })) << "saved into the projects folder";
  EXPECT_FALSE(pathExists(library + "/My Game.kelto"));
  EXPECT_TRUE(eventually([&] { return listUnsavedProjects(prefs + "/Unsaved").empty(); })) << "no longer kept unsaved";
  ASSERT_EQ(qa(socket, "capture " + root.path() + "/saved.png"), 1);
  EXPECT_EQ(qa(socket, "workspace 0"), 1) << "the project stays open in the workspace";
  EXPECT_EQ(kelto.quit(), 0);
  PrefsStore store(prefs);
  EXPECT_EQ(loadRecents(&store), std::vector<std::string>{library + "/Moon Base.kelto"});
  EXPECT_EQ(store.read("saveAsFolder"), "0");
  if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) {
    for (const char* name : {"save-sheet.png", "saved.png"})
      std::system(("cp " + root.path() + "/" + name + " " + keep + "/").c_str());
  }
}

// The guide's progress as the program keeps it for the one project it made.
std::string storedGuideProgress(const std::string& prefs) {
  std::string found;
  if (DIR* dir = opendir((prefs + "/guides").c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') found = test::readText(prefs + "/guides/" + entry->d_name);
    closedir(dir);
  }
  return found;
}

bool typeText(const test::XServer& x, const std::string& window, const std::string& text) {
  return test::runChild({"/usr/bin/xdotool", "type", "--window", window, "--delay", "20", text},
                        {{x.displayVariable()}})
             .exitCode == 0;
}

// Catch the Coins from the home: the starter's project holds its guide, the
// Guide pane opened from the pane picker shows it, and the steps the person
// follows tick themselves off and are kept for the project.
TEST(HomePerson, TheCatchTheCoinsStarterBringsItsGuideIntoTheNewProject) {
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  const std::string& root = p.root.path();
  // Kept however far the test gets, to look at.
  struct KeepCaptures {
    std::string root;
    ~KeepCaptures() {
      if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES"))
        std::system(("cp " + root + "/coins-*.png " + keep + "/ 2>/dev/null").c_str());
    }
  } keepCaptures{root};
  RunningKelto kelto(p.argv, p.env, root);
  const std::string& socket = kelto.socket;
  ASSERT_FALSE(socket.empty());
  const std::string id = keltoWindowId(p.x);
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(qa(socket, "capture " + root + "/coins-home.png"), 1);
  bool shown = false;
  createFromStarter(p, socket, id, root + "/coins-sheet.png", &shown, "StarterCoins");
  ASSERT_TRUE(shown);

  // The pane picker beside the code; from Code, down past Help to the Guide, and Enter.
  ASSERT_EQ(qa(socket, "perform pane.split-right-with"), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(keys(p.x, id, "Down"));
  ASSERT_TRUE(keys(p.x, id, "Down"));
  ASSERT_EQ(qa(socket, "capture " + root + "/coins-picker.png"), 1);
  ASSERT_TRUE(keys(p.x, id, "Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(qa(socket, "capture " + root + "/coins-guide.png"), 1);

  // Step 2: main made to hold only the empty game, and run. What the person types goes
  // into the code pane beside the Guide, which indents the line after the colon.
  ASSERT_TRUE(click(p.x, id, 330, 200));
  ASSERT_TRUE(keys(p.x, id, "ctrl+a"));
  ASSERT_TRUE(keys(p.x, id, "Delete"));
  ASSERT_TRUE(typeText(p.x, id, "def update():"));
  ASSERT_TRUE(keys(p.x, id, "Return"));
  ASSERT_TRUE(typeText(p.x, id, "draw.rect(0, 0, 320, 180, fill=(0.08, 0.1, 0.2"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(qa(socket, "capture " + root + "/coins-typed.png"), 1);
  ASSERT_EQ(qa(socket, "perform run.run"), 1);
  EXPECT_TRUE(eventually([&] {
    return storedGuideProgress(p.prefs) == R"({"current":0,"done":[1],"guide":"catch-the-coins"})";
  })) << "the run ticks off the project's own guide's step 2: " << storedGuideProgress(p.prefs);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(qa(socket, "capture " + root + "/coins-ran.png"), 1);
  // Step 7 out of order: Pause while it runs.
  ASSERT_EQ(qa(socket, "perform run.pause"), 1);
  EXPECT_TRUE(eventually([&] {
    return storedGuideProgress(p.prefs) == R"({"current":0,"done":[1,6],"guide":"catch-the-coins"})";
  })) << storedGuideProgress(p.prefs);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(qa(socket, "capture " + root + "/coins-paused.png"), 1);
  EXPECT_EQ(kelto.quit(), 0);
}

// The palette and look a person picks on the New Project sheet reach the
// project's pictures: Shooter in the pixel style with the "pico8" palette
// makes ship.png and the others from the house's pixel art in pico8's
// colours, as python3's zipfile and PIL read the kept package.
TEST(HomePerson, ANewProjectInThePixelStyleAndPico8HasPixelArtPictures) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  const std::string& root = p.root.path();
  struct KeepCaptures {
    std::string root;
    ~KeepCaptures() {
      if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES"))
        std::system(("cp " + root + "/pixel-*.png " + keep + "/ 2>/dev/null").c_str());
    }
  } keepCaptures{root};
  {
    RunningKelto kelto(p.argv, p.env, root);
    const std::string& socket = kelto.socket;
    ASSERT_FALSE(socket.empty());
    const std::string id = keltoWindowId(p.x);
    ASSERT_FALSE(id.empty());
    // The home as drawn once, before the person's first click.
    ASSERT_EQ(qa(socket, "capture " + root + "/pixel-home.png"), 1);
    LaidOutHome home(p.prefs, p.library);
    auto press = [&](const std::string& element) {
      int x = 0, y = 0;
      if (!home.centre(element, &x, &y) || !click(p.x, id, x, y)) return false;
      // The laid-out home follows the same press, so the next element is where the window has it.
      const int index = home.home().elements.indexOf(klu::elementId(element.c_str()));
      const klu::Element pressed = home.home().elements[uint32_t(index)];
      home.home().onAction(pressed, 0);
      home.home().frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return true;
    };
    ASSERT_TRUE(press("home.starter.StarterShooter"));
    ASSERT_TRUE(press("home.setup.art.pixel")) << "the sheet shows the starter in the five looks";
    // The palette menu: down past kelto16 to pico8, and Return.
    int px = 0, py = 0;
    ASSERT_TRUE(home.centre("home.setup.palette", &px, &py));
    ASSERT_TRUE(click(p.x, id, px, py));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(keys(p.x, id, "Down"));
    ASSERT_TRUE(keys(p.x, id, "Down"));
    ASSERT_TRUE(keys(p.x, id, "Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(qa(socket, "capture " + root + "/pixel-sheet.png"), 1);
    int cx = 0, cy = 0;
    ASSERT_TRUE(home.centre("home.sheet.create", &cx, &cy));
    ASSERT_TRUE(click(p.x, id, cx, cy));
    ASSERT_TRUE(eventually([&] { return qa(socket, "workspace 0") == 1; }));
    ASSERT_EQ(qa(socket, "capture " + root + "/pixel-project.png"), 1);
    EXPECT_TRUE(typeALineAndWaitUntilKept(p, id));
    EXPECT_EQ(kelto.quit(), 0);
  }
  const std::vector<UnsavedProject> kept = listUnsavedProjects(p.prefs + "/Unsaved");
  ASSERT_EQ(kept.size(), 1u);
  constexpr const char* kReader = R"(
import json, sys, zipfile, io
from PIL import Image
z = zipfile.ZipFile(sys.argv[1])
art = json.loads(z.read('settings.keltoproj'))['art']
print(art['style'], art['palette'], ' '.join(sorted(art['files'])))
pico8 = set(int(c, 16) for c in sys.argv[2].split(','))
for name in sorted(art['files']):
    im = Image.open(io.BytesIO(z.read(name))).convert('RGBA')
    colours = set((r << 16 | g << 8 | b) for r, g, b, a in im.getdata() if a == 255)
    print(name, im.size[0], im.size[1], len(colours) > 1 and colours <= pico8)
)";
  const klu::art::ArtPalette* pico8 = klu::art::findArtPalette("pico8");
  std::string colours;
  for (uint32_t c : pico8->colours) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", unsigned(c));
    colours += (colours.empty() ? "" : ",") + std::string(hex);
  }
  klu::testing::TempDir dir;
  const auto read = klu::testing::runPython(dir, kReader, {kept[0].path, colours});
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read,
            "pixel pico8 bug.png puff.png ship.png shot.png star.png\n"
            "bug.png 16 32 True\npuff.png 16 64 True\nship.png 16 32 True\nshot.png 16 16 True\n"
            "star.png 16 16 True\n");
}

// At 1280 by 800 the whole New Project sheet shows, Create with it, for
// every starter; and Return in the name creates the project.
TEST(HomePerson, TheNewProjectSheetFitsTheWindowAndReturnCreates) {
  PersonsSetup p;
  LaidOutHome home(p.prefs, p.library, 1280, 800);
  klu::home::HomeView& view = home.home();
  for (const klu::home::HomeItem& starter : std::vector<klu::home::HomeItem>(view.model.items(klu::home::kStartersList))) {
    SCOPED_TRACE(starter.key);
    view.openNewProject();
    view.selectStarter(starter);
    view.frame(0);
    const int create = view.elements.indexOf(klu::elementId("home.sheet.create"));
    ASSERT_GE(create, 0);
    const klu::Element& e = view.elements[uint32_t(create)];
    const klu::Rect r = view.elements.screenRect(e, e.scrolls ? view.scrollY : 0);
    EXPECT_LE(r.bottom, view.height) << "Create lies below the window";
    // Scrolled to the sheet's end and back, Create stays where it is and is what a click there presses.
    for (float scroll : {view.contentHeight - view.height, 0.f}) {
      view.scrollY = std::max(0.f, scroll);
      const int hit = view.elements.hitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2, view.scrollY, 0);
      ASSERT_GE(hit, 0);
      EXPECT_EQ(view.elements[uint32_t(hit)].id, e.id);
    }
    view.closeSheet();
  }
  // Return in the name field, which has the keys when the sheet opens, creates the project.
  view.openNewProject();
  view.frame(0);
  KLUEvent enter{};
  enter.type = klu::kEventKeyDown;
  enter.keyCode = klu::kKeyReturn;
  view.onInput(&enter);
  KLUHomeEvent made{};
  ASSERT_TRUE(view.nextEvent(&made));
  EXPECT_EQ(made.kind, 2);
  EXPECT_NE(std::string(made.text2).find("\"name\":\"My Game\""), std::string::npos);
}

// The colour of the cover's middle pixel in the saved package, as 0xRRGGBB; -1 without a cover.
long coverMiddle(const std::string& package) {
  const std::vector<uint8_t> png = readPackageCover(package);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (png.empty() || !klu::decodePng(png.data(), int(png.size()), pixels, &w, &h) || w <= 0 || h <= 0) return -1;
  return long((*pixels)[size_t(h / 2) * size_t(w) + size_t(w / 2)] >> 8);
}

// The text of one file in the saved package; empty without it.
std::string packageText(const std::string& package, const char* name) {
  std::vector<uint8_t> bytes, file;
  if (!readWholeFile(package, bytes) || klu::unzipOne(bytes.data(), bytes.size(), name, 1 << 20, file) != 1) return {};
  return std::string(file.begin(), file.end());
}

// Saves with Ctrl+S until the saved package's cover has the colour, for up to 30 s.
bool saveUntilTheCoverIs(const test::XServer& x, const std::string& window, const std::string& package, long colour) {
  for (int i = 0; i < 60; ++i) {
    if (!keys(x, window, "ctrl+s")) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (coverMiddle(package) == colour) return true;
  }
  return false;
}

// A saved project's card shows its game as it is now: the cover its first
// run took, then, after a restart, a change and another run, the changed game.
TEST(HomePerson, ASavedProjectsCardShowsTheGameAsItIsAfterARestartAndAChange) {
  PersonsSetup p;
  ASSERT_TRUE(p.x.ok());
  ASSERT_TRUE(ensureFolder(p.library));
  const std::string package = p.library + "/Sky.kelto";
  {
    klu::game::Session made;
    const auto put = [&](const std::string& path, const std::string& text) {
      made.putFile(path, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
    };
    put("settings.keltoproj", R"({"title": "Sky", "sceneSize": {"width": 320, "height": 180}, "kelto": {"needs": "26.7"}})");
    put("main.py",
        "SKY = (0, 0, 1)\n\n\ndef start():\n"
        "    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=SKY))\n");
    const std::vector<uint8_t>& bytes = made.archive();
    ASSERT_TRUE(writeFileSafely(package, bytes.data(), bytes.size(), nullptr));
  }
  std::vector<std::string> argv = p.argv;
  argv.push_back(package);
  {
    RunningKelto kelto(argv, p.env, p.root.path());
    ASSERT_FALSE(kelto.socket.empty());
    ASSERT_TRUE(eventually([&] { return qa(kelto.socket, "workspace 0") == 1; }));
    const std::string id = keltoWindowId(p.x);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(qa(kelto.socket, "perform run.run"), 1);
    EXPECT_TRUE(saveUntilTheCoverIs(p.x, id, package, 0x0000ff)) << "the first run's cover is the blue sky";
    EXPECT_EQ(kelto.quit(), 0);
  }
  {
    RunningKelto kelto(argv, p.env, p.root.path());
    ASSERT_FALSE(kelto.socket.empty());
    ASSERT_TRUE(eventually([&] { return qa(kelto.socket, "workspace 0") == 1; }));
    const std::string id = keltoWindowId(p.x);
    ASSERT_FALSE(id.empty());
    // The person's change: a red sky, typed over the script's first line.
    ASSERT_TRUE(keys(p.x, id, "ctrl+Home"));
    ASSERT_TRUE(keys(p.x, id, "shift+End"));
    ASSERT_TRUE(typeText(p.x, id, "SKY = (1, 0, 0)"));
    // Saved and on disk before the run, so that the run is of the changed game however slow the window is.
    ASSERT_TRUE(eventually([&] {
      return keys(p.x, id, "ctrl+s") && packageText(package, "main.py").rfind("SKY = (1, 0, 0)\n", 0) == 0;
    })) << packageText(package, "main.py");
    ASSERT_EQ(qa(kelto.socket, "perform run.run"), 1);
    EXPECT_TRUE(saveUntilTheCoverIs(p.x, id, package, 0xff0000)) << "the run after the change takes the cover again";
    ASSERT_EQ(qa(kelto.socket, "home"), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string shot = p.root.path() + "/card-home.png";
    ASSERT_EQ(qa(kelto.socket, "capture " + shot), 1);
    if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) std::system(("cp " + shot + " " + keep + "/").c_str());
    LaidOutHome home(p.prefs, p.library);
    std::string key;
    for (const klu::home::HomeItem& item : home.home().model.items(0))
      if (item.title == "Sky") key = item.key;
    int cx = 0, cy = 0;
    ASSERT_TRUE(home.centre("home.continue." + key, &cx, &cy)) << "the project is under Continue";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(shot, bytes));
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pixels, &w, &h));
    // The card's picture around its middle, a little above its texts.
    int red = 0, blue = 0;
    for (int dy = -30; dy <= 0; dy += 5)
      for (int dx = -30; dx <= 30; dx += 5) {
        const int px = cx + dx, py = cy + dy;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        const uint32_t c = (*pixels)[size_t(py) * size_t(w) + size_t(px)];
        red += (c >> 24) > 200 && ((c >> 8) & 0xff) < 60;
        blue += ((c >> 8) & 0xff) > 200 && (c >> 24) < 60;
      }
    EXPECT_GT(red, 20) << "the card shows the red sky";
    EXPECT_EQ(blue, 0) << "no part of the old blue cover";
    EXPECT_EQ(kelto.quit(), 0);
  }
}

}  // namespace
}  // namespace klshell
