// The window's edit box over a sheet's field, driven as a person does: a
// name typed and then a click on the sheet's own button (or on another of
// its choices, or Tab) is kept, Escape alone drops it, a press on the field
// places the caret, and the box follows its field when the sheet moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "shells/desktop/library/home_library.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/home/home_view.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

constexpr int kBoxWindowWidth = 1000, kBoxWindowHeight = 760;
constexpr unsigned kVirtualTab = 0x09, kVirtualEscape = 0x1B;

struct EditBoxWindow : ::testing::Test {
  klu::testing::TempDir prefs, library;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    // The window's projects folder, never the person's own.
    setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
    window = test::hiddenWindow(true, prefs.path(), kBoxWindowWidth, kBoxWindowHeight);
    unsetenv("KELTO_LIBRARY_DIR");
    ASSERT_TRUE(window && window->homeLibrary());
    window->system.pickSavePath = [](const std::string&, const std::string&, const std::string&, std::string*) {
      return false;
    };
  }
  void TearDown() override {
    if (window) window->close();
  }
  HomeLibrary& home() { return *window->homeLibrary(); }
  static klu::home::HomeView& viewOf(KLUView* v) { return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(v)); }
  // The view the person sees: the save sheet over a project, else the home.
  KLUView* shown() { return window->saveSheetShowing() ? home().sheetView : home().homeView; }
  // Where the view lies in the window: the home below the window's own caption, the save sheet at the top.
  float viewTop() { return float(kBoxWindowHeight) - viewOf(shown()).height; }
  // The centre of the first element that matches, in window pixels (scale 1).
  bool centreOf(const std::function<bool(const klu::Element&)>& match, float* x, float* y) {
    test::frameAndPump(*window);
    klu::home::HomeView& v = viewOf(shown());
    for (uint32_t i = 0; i < v.elements.count(); ++i) {
      const klu::Element& e = v.elements[i];
      if (!match(e)) continue;
      const klu::Rect r = v.elements.screenRect(e, v.scrollY);
      *x = (r.left + r.right) / 2;
      *y = viewTop() + (r.top + r.bottom) / 2;
      return true;
    }
    return false;
  }
  bool click(const std::function<bool(const klu::Element&)>& match, bool pump = true) {
    float x = 0, y = 0;
    if (!centreOf(match, &x, &y)) return false;
    test::mouseClickAt(*window, int(x), int(y));
    if (pump) test::frameAndPump(*window);
    return true;
  }
  static std::function<bool(const klu::Element&)> id(const char* name) {
    const uint32_t wanted = klu::elementId(name);
    return [wanted](const klu::Element& e) { return e.id == wanted; };
  }
  static std::function<bool(const klu::Element&)> command(int action) {
    return [action](const klu::Element& e) { return e.tag == action && e.actions != 0; };
  }
  void key(unsigned virtualKey) {
    window->onKey(true, virtualKey, 0, 0, 0, false);
    window->onKey(false, virtualKey, 0, 0, 0, false);
    test::frameAndPump(*window);
  }
  void openNewProject() {
    klu_home_new_project(home().homeView);
    test::frameAndPump(*window);
  }
  void showBlankProject(const std::string& name) {
    std::string program = test::keltoProgram();
    std::vector<uint8_t> bytes;
    readWholeFile(program.substr(0, program.rfind('/')) + "/resources/StarterBlank.kelto", bytes);
    std::unique_ptr<ProjectSession> session = ProjectSession::open(bytes, "", name, nullptr, nullptr);
    ASSERT_TRUE(session);
    home().showProject(std::move(session));
    ASSERT_STREQ(window->showing(), "app");
  }
};

constexpr int kCreate = 16, kSave = 22;

TEST_F(EditBoxWindow, ANameTypedInTheNewProjectSheetIsKeptWhenThePersonClicksCreate) {
  openNewProject();
  ASSERT_TRUE(click(id("home.setup.name")));
  ASSERT_TRUE(window->inlineEditOpen()) << "the Name field edits in the window's box";
  window->onText("Second Try");
  // Create's request, read before the window's own pass makes the project from it.
  ASSERT_TRUE(click(command(kCreate), false));
  EXPECT_FALSE(window->inlineEditOpen());
  KLUHomeEvent e{};
  ASSERT_EQ(klu_home_next_event(home().homeView, &e), 1);
  EXPECT_EQ(e.kind, 2);
  EXPECT_NE(std::string(e.text2).find("\"name\":\"Second Try\""), std::string::npos) << e.text2;
}

TEST_F(EditBoxWindow, TabAndAnotherFieldKeepTheNameAndEscapeAloneDropsIt) {
  openNewProject();
  klu::home::HomeView& v = viewOf(home().homeView);
  ASSERT_TRUE(click(id("home.setup.name")));
  window->onText("Tabbed");
  key(kVirtualTab);
  EXPECT_EQ(v.setup.name, "Tabbed");
  ASSERT_TRUE(click(id("home.setup.name")));
  window->onText("Clicked Away");
  ASSERT_TRUE(click(id("home.setup.screen")));
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_EQ(v.setup.name, "Clicked Away");
  if (window->drawnMenuOpen()) key(kVirtualEscape);  // the screen menu the click opened
  ASSERT_TRUE(click(id("home.setup.name")));
  window->onText("Dropped");
  key(kVirtualEscape);
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_EQ(v.setup.name, "Clicked Away");
}

TEST_F(EditBoxWindow, APressOnTheFieldPlacesTheCaretAndKeepsTheBoxOpen) {
  openNewProject();
  ASSERT_TRUE(click(id("home.setup.name")));
  window->onText("Moon");
  ASSERT_TRUE(window->inlineEditOpen());
  // A press at the box's left edge puts the caret before the first letter.
  PointerRecord p;
  p.id = 1;
  p.kind = kRecordMouse;
  p.x = int(window->editBox()->x()) + 1;
  p.y = int(window->editBox()->y() + window->editBox()->height() / 2);
  p.inContact = 1;
  window->onPointer(PointerMessage::down, p);
  p.inContact = 0;
  window->onPointer(PointerMessage::up, p);
  ASSERT_TRUE(window->inlineEditOpen());
  window->onText("Blue ");
  EXPECT_EQ(window->editBox()->text(), "Blue Moon");
}

TEST_F(EditBoxWindow, TheSaveSheetsNameIsKeptThroughItsFolderChoiceAndSave) {
  showBlankProject("My Game");
  window->runCommand("file.save", 0, "");
  test::frameAndPump(*window);
  ASSERT_TRUE(window->saveSheetShowing());
  ASSERT_TRUE(click(id("home.save.name")));
  ASSERT_TRUE(window->inlineEditOpen());
  window->onText("Hop Game");
  ASSERT_TRUE(click(id("home.save.keep-as.folder")));
  ASSERT_TRUE(click(command(kSave)));
  EXPECT_FALSE(window->saveSheetShowing());
  EXPECT_FALSE(window->inlineEditOpen()) << "no box is left floating over the workspace";
  EXPECT_TRUE(isDirectory(library.path() + "/Hop Game"));
  EXPECT_FALSE(pathExists(library.path() + "/My Game"));
  EXPECT_EQ(window->project()->name(), "Hop Game");
}

TEST_F(EditBoxWindow, TheBoxFollowsItsFieldWhenTheSheetMoves) {
  openNewProject();
  ASSERT_TRUE(click(id("home.setup.name")));
  window->onText("Moving");
  const float before = window->editBox()->y(), top = viewTop();
  // The sheet is centred in the view: a shorter view moves the field up.
  klu_view_resize(home().homeView, float(kBoxWindowWidth), viewOf(home().homeView).height - 200);
  test::frameAndPump(*window);
  ASSERT_TRUE(window->inlineEditOpen());
  klu::home::HomeView& v = viewOf(home().homeView);
  const int field = v.elements.indexOf(klu::elementId("home.setup.name"));
  ASSERT_GE(field, 0);
  const klu::Rect r = v.elements.screenRect(v.elements[uint32_t(field)], v.scrollY);
  EXPECT_NE(window->editBox()->y(), before);
  EXPECT_EQ(window->editBox()->y(), top + r.top);
  EXPECT_EQ(window->editBox()->text(), "Moving");
}

}  // namespace
}  // namespace klshell
