// The New Asset sheet over the window's project: the command opens it as a
// card over the workspace, it takes the pointer and the keys while it shows,
// its Name field edits in the window's edit box, Create makes the file the
// Files pane then lists, a font file the person picks reaches it, and
// closing it gives the project back its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/entry/qa_channel.h"
#include "shells/desktop/session/session_project.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/klu_views.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

constexpr int kSheetWindowWidth = 900, kSheetWindowHeight = 700;

struct SheetWindow : ::testing::Test {
  klu::testing::TempDir prefs, folder, library;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"s1\"}}");
    folder.write("main.py", "def update():\n    pass\n");
    // The window's projects folder, never the person's own.
    setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
    window = test::hiddenWindow(true, prefs.path(), kSheetWindowWidth, kSheetWindowHeight);
    unsetenv("KELTO_LIBRARY_DIR");
    ASSERT_TRUE(window);
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    window->quietImports = true;
    window->system.showMessage = [this](const std::string&, const std::string& text, bool) { shown.push_back(text); };
    test::frameAndPump(*window);
  }
  void TearDown() override {
    if (window) window->close();
  }
  std::vector<std::string> shown;

  klu::NewAssetSheet& sheet() { return *static_cast<klu::NewAssetSheet*>(klu::capi::viewOf(window->newAssetView())); }
  // The centre of the sheet's element in window points, found after a frame laid the sheet out.
  bool centre(const char* id, float* x, float* y) {
    test::frameAndPump(*window);
    if (!window->newAssetView()) return false;
    const int index = sheet().elements.indexOf(klu::elementId(id));
    if (index < 0) return false;
    const klu::Element& e = sheet().elements[uint32_t(index)];
    const klu::Rect r = sheet().elements.screenRect(e, e.scrolls ? sheet().scrollY : 0);
    // The sheet's view covers the window from its top left and draws its card itself.
    *x = (r.left + r.right) / 2;
    *y = (r.top + r.bottom) / 2;
    return true;
  }
  void click(float x, float y) {
    test::mouseClickAt(*window, int(x), int(y));
    test::frameAndPump(*window);
  }
  bool clickElement(const char* id) {
    float x = 0, y = 0;
    if (!centre(id, &x, &y)) return false;
    click(x, y);
    return true;
  }
  void key(int code) {
    KLUEvent e{};
    e.type = klu::kEventKeyDown;
    e.keyCode = code;
    window->dispatchEvent(e);
    e.type = klu::kEventKeyUp;
    window->dispatchEvent(e);
    test::frameAndPump(*window);
  }
  // What the Files pane reads out to assistive technology: every row it lists.
  std::string filesPaneText() {
    test::frameAndPump(*window);
    PaneSpot pane;
    for (int i = 0; window->project()->paneAt(i, &pane); ++i) {
      if (pane.viewKind != kViewFiles || !pane.view) continue;
      klu_view_access_build(pane.view);
      std::string text(size_t(1) << 16, '\0');
      text.resize(size_t(std::max(0, klu_view_access_text(pane.view, text.data(), int(text.size())))));
      return text;
    }
    return "(no Files pane)";
  }
};

TEST_F(SheetWindow, TheNewAssetCommandOpensTheSheetOnTheKindItNames) {
  EXPECT_EQ(window->newAssetView(), nullptr);
  window->runCommand("file.new-asset", 0, "image");
  ASSERT_NE(window->newAssetView(), nullptr);
  EXPECT_EQ(window->beeps, 0u) << "the command is answered, not beeped at";
  EXPECT_EQ(sheet().request.kind, 3) << "an image";
  test::frameAndPump(*window);
  // A card of 480 by 540 in the middle of the window, over the project, which still shows dimmed.
  EXPECT_EQ(sheet().width, float(kSheetWindowWidth)) << "the sheet's view covers the window";
  EXPECT_TRUE(sheet().asCard);
  EXPECT_EQ(sheet().sheetRect.right - sheet().sheetRect.left, 480.0f);
  EXPECT_EQ(sheet().sheetRect.bottom - sheet().sheetRect.top, 540.0f);
  EXPECT_EQ(sheet().sheetRect.left, float((kSheetWindowWidth - 480) / 2));
  EXPECT_STREQ(window->showing(), "app");
  EXPECT_NE(window->newAssetView(), nullptr) << "it stays until the person is done with it";
  // The sheet follows the window into touch mode, with its larger tiles.
  auto tileHeight = [this] {
    const int i = sheet().elements.indexOf(klu::elementId("newAsset.type.image"));
    return i < 0 ? 0.0f : sheet().elements[uint32_t(i)].rect.bottom - sheet().elements[uint32_t(i)].rect.top;
  };
  const float desktop = tileHeight();
  EXPECT_EQ(desktop, 96.0f);
  window->setTouchMode(true);
  test::frameAndPump(*window);
  EXPECT_TRUE(sheet().touch);
  EXPECT_EQ(tileHeight(), 112.0f);
}

TEST_F(SheetWindow, OnlyOneSheetShowsAtATime) {
  window->runCommand("file.new-asset", 0, "script");
  KLUView* first = window->newAssetView();
  ASSERT_NE(first, nullptr);
  window->runCommand("file.new-asset", 0, "image");
  EXPECT_EQ(window->newAssetView(), first) << "a second command leaves the open sheet as it is";
  EXPECT_EQ(sheet().request.kind, 0);
  key(klu::kKeyEscape);
  ASSERT_EQ(window->newAssetView(), nullptr);
  // Over the Export sheet no New Asset sheet opens.
  window->openExport(0);
  ASSERT_NE(window->exportController(), nullptr);
  window->runCommand("file.new-asset", 0, "image");
  EXPECT_EQ(window->newAssetView(), nullptr);
}

TEST_F(SheetWindow, TheSheetGoesWithTheProjectWhenTheHomeShowsOrTheProjectCloses) {
  window->runCommand("file.new-asset", 0, "script");
  ASSERT_NE(window->newAssetView(), nullptr);
  window->showHome();
  EXPECT_EQ(window->newAssetView(), nullptr);
  window->showProject();
  EXPECT_EQ(window->newAssetView(), nullptr) << "back in the project, no sheet is left over it";
  window->runCommand("file.new-asset", 0, "script");
  ASSERT_NE(window->newAssetView(), nullptr);
  window->closeProject();
  EXPECT_EQ(window->newAssetView(), nullptr);
  test::frameAndPump(*window);
}

TEST_F(SheetWindow, CancelAndEscapeCloseTheSheetAndLeaveTheProjectAlone) {
  const std::string before = filesPaneText();
  window->runCommand("file.new-asset", 0, "script");
  ASSERT_TRUE(clickElement("newAsset.cancel"));
  EXPECT_EQ(window->newAssetView(), nullptr) << "Cancel closes it";
  window->runCommand("file.new-asset", 0, "script");
  ASSERT_NE(window->newAssetView(), nullptr);
  key(klu::kKeyEscape);
  EXPECT_EQ(window->newAssetView(), nullptr) << "Escape closes it";
  EXPECT_EQ(filesPaneText(), before);
  EXPECT_EQ(klu_game_file(window->project()->game(), "script.py", nullptr), nullptr);
}

TEST_F(SheetWindow, ANameTypedInTheEditBoxMakesThatFileAndTheFilesPaneListsIt) {
  ASSERT_EQ(filesPaneText().find("enemy.py"), std::string::npos);
  window->runCommand("file.new-asset", 0, "script");
  // The click lands on the sheet's field, not on the pane under the card.
  ASSERT_TRUE(clickElement("newAsset.name"));
  ASSERT_TRUE(window->inlineEditOpen()) << "the Name field edits in the window's box";
  for (int i = 0; i < 20; ++i) window->onKey(true, 0x08, 0, 0, 0, false);  // Backspace the default name away
  window->onText("enemy");
  // Return in the Name field makes the asset at once.
  window->onKey(true, 0x0D, 0, 0, 0, false);
  test::frameAndPump(*window);
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_EQ(window->newAssetView(), nullptr) << "the sheet closes once it made its file";
  int size = 0;
  EXPECT_NE(klu_game_file(window->project()->game(), "enemy.py", &size), nullptr);
  EXPECT_NE(filesPaneText().find("enemy.py"), std::string::npos) << filesPaneText();
}

TEST_F(SheetWindow, AnEditBoxOpenOnTheSheetIsCancelledWhenItCloses) {
  window->runCommand("file.new-asset", 0, "script");
  const std::string name = sheet().request.name;
  ASSERT_TRUE(clickElement("newAsset.name"));
  ASSERT_TRUE(window->inlineEditOpen());
  window->onText("zzz");
  window->closeNewAssetSheet();
  EXPECT_FALSE(window->inlineEditOpen());
  EXPECT_EQ(window->newAssetView(), nullptr);
  // The project takes the keys again: a new sheet starts from its own default name.
  window->runCommand("file.new-asset", 0, "script");
  EXPECT_EQ(sheet().request.name, name);
}

TEST_F(SheetWindow, AFontFileThePersonPicksGoesToTheSheetAndABadOneIsToldByName) {
  klu::testing::TempDir files;
  files.write("broken.ttf", "not a font at all");
  int asked = 0;
  window->pickFontFileHook = [&](std::string* path) {
    ++asked;
    *path = files.path() + "/broken.ttf";
    return true;
  };
  window->runCommand("file.new-asset", 0, "font");
  ASSERT_EQ(sheet().request.kind, 2);
  ASSERT_TRUE(clickElement("newAsset.font.file"));
  test::frameAndPump(*window);
  EXPECT_EQ(asked, 1) << "choosing A Font File asks for the file after the frame";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "\u201Cbroken.ttf\u201D is not a font Kelto can read.");
  EXPECT_NE(window->newAssetView(), nullptr) << "the sheet stays for another file";
  // The dialog is not asked again by the frames that follow.
  test::frameAndPump(*window);
  EXPECT_EQ(asked, 1);
}

TEST_F(SheetWindow, TheQaChannelsExportOpensTheExportSheetOfAKnownKind) {
  auto qa = [this](const std::string& text) { return handleQaMessage(*window, ChannelRequest{kQaKind, text}); };
  struct Case {
    const char* text;
    int64_t reply;
  };
  const Case cases[] = {{"export", 0}, {"export 3", 0}, {"export -1", 0}, {"export 1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(qa(c.text), c.reply);
    EXPECT_EQ(window->exportController() != nullptr, c.reply == 1);
  }
  window->closeProject();
  EXPECT_EQ(qa("export 0"), 0) << "without a project";
  EXPECT_EQ(qa("save"), 0);
}

}  // namespace
}  // namespace klshell
