// One rule for the keys and typed text in the project window, driven as a
// person types: the view picker over a code pane takes the letters typed
// while it is open and the script behind it gets none, a pane's modal sheet
// (Resize Image, Resize Map) takes every key and edit command so the picture beneath is
// never selected, a press beside a tilemap gives that pane the keys, and
// the drawn popup menu lets no typed text through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/editors/tilemap_handle.h"
#include "ui/sprite/sprite_view.h"
#include "ui/tilemap/tilemap_view.h"
#include "ui/view/event.h"
#include "ui/workspace/chrome.h"

namespace klshell {
namespace {

constexpr const char* kScript = "hero = 1\n\ndef update():\n    global hero\n    hero += 1\n";

struct InputRuleWindow : ::testing::Test {
  klu::testing::TempDir prefs, folder, library;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"r1\"}}");
    folder.write("main.py", kScript);
    folder.write("hero.png", test::paperPng());
    folder.write("tiles.png", test::paperPng());
    folder.write("level.tilemap",
                 "{\"cell\": [16, 16], \"cells\": [], \"columns\": 2, \"image\": \"tiles\", \"rows\": 2, \"version\": 1}\n");
    std::string error;
    window = test::projectWindow(prefs.path(), folder.path(), library.path(), test::kHiddenWindowWidth, test::kHiddenWindowHeight, &error);
    ASSERT_TRUE(window) << error;
  }
  void TearDown() override {
    if (window) window->close();
  }
  klu::Chrome& chrome() { return *static_cast<klu::Chrome*>(klu::capi::viewOf(window->project()->workspace())); }
  bool pane(int viewKind, PaneSpot* out) {
    for (int i = 0; window->project()->paneAt(i, out); ++i)
      if (out->viewKind == viewKind && out->view) return true;
    return false;
  }
  std::string codeText() {
    PaneSpot code;
    if (!pane(kViewCode, &code)) return "(no code pane)";
    std::string text(klu_view_code_text(code.view, nullptr, 0), '\0');
    klu_view_code_text(code.view, text.data(), unsigned(text.size()));
    return text;
  }
  // A letter key as the desktop sends it: its key, then its text while text input is on.
  void type(char letter) {
    const unsigned vk = unsigned(letter - 'a' + 'A');
    window->onKey(true, vk, letter, 0, 0, false);
    if (window->textInput() && window->textInput()->takingText()) window->onText(std::string(1, letter));
    window->onKey(false, vk, letter, 0, 0, false);
    test::frameAndPump(*window);
  }
  void click(float x, float y) {
    test::clickAt(*window, int(x), int(y));
    test::frameAndPump(*window);
  }
};

TEST_F(InputRuleWindow, TheViewPickerTakesTheLettersTypedWhileItIsOpen) {
  PaneSpot code;
  ASSERT_TRUE(pane(kViewCode, &code));
  // The caret in the script: a click in the code pane gives it the keyboard.
  click(code.x + code.width / 2, code.y + 40);
  type('x');
  const std::string typedInCode = codeText();
  ASSERT_NE(typedInCode, kScript) << "the script takes the keys while it has them";
  // The code pane's kind chip opens "Find a View".
  klu::Chrome& c = chrome();
  const klu::Element* chip = nullptr;
  for (uint32_t i = 0; i < c.elements.count(); ++i) {
    const klu::Element& e = c.elements[i];
    if (e.command == 13 && (uint32_t(e.tag) & 0xffffu) < c.panes.count && c.panes[uint32_t(e.tag) & 0xffffu].paneId == uint32_t(code.id))
      chip = &e;
  }
  ASSERT_NE(chip, nullptr);
  click((chip->rect.left + chip->rect.right) / 2, (chip->rect.top + chip->rect.bottom) / 2);
  ASSERT_TRUE(c.picker.open);
  type('s');
  type('o');
  EXPECT_STREQ(c.picker.search, "so");
  EXPECT_EQ(codeText(), typedInCode) << "nothing typed reached the script behind the picker";
  window->onKey(true, 0x1B, 0, 0, 0, false);
  window->onKey(true, 0x1B, 0, 0, 0, false);
  test::frameAndPump(*window);
  EXPECT_FALSE(c.picker.open);
  EXPECT_EQ(codeText(), typedInCode);
}

TEST_F(InputRuleWindow, TheResizeImageSheetTakesCtrlAAndSelectAll) {
  ASSERT_TRUE(window->project()->openFile("hero.png"));
  test::frameAndPump(*window);
  PaneSpot sprite;
  ASSERT_TRUE(pane(kViewSprite, &sprite));
  click(sprite.x + sprite.width / 2, sprite.y + sprite.height / 2);
  auto& view = *static_cast<klu::sprite::SpriteView*>(klu::capi::viewOf(sprite.view));
  view.openResizeSheet();
  test::frameAndPump(*window);
  ASSERT_TRUE(view.hasModalElement());
  window->onKey(true, 'A', 'a', 0, klu::kModPrimary, false);
  window->onKey(false, 'A', 'a', 0, klu::kModPrimary, false);
  test::frameAndPump(*window);
  EXPECT_TRUE(view.document.selection.empty()) << "Ctrl+A selected the picture under the sheet";
  window->runCommand("edit.select-all", sprite.id, "");
  test::frameAndPump(*window);
  EXPECT_TRUE(view.document.selection.empty()) << "Edit › Select All selected the picture under the sheet";
  EXPECT_TRUE(view.resizeSheet.open);
  // Once the sheet is gone, the same keys select the picture.
  window->onKey(true, 0x1B, 0, 0, 0, false);
  test::frameAndPump(*window);
  ASSERT_FALSE(view.resizeSheet.open);
  window->onKey(true, 'A', 'a', 0, klu::kModPrimary, false);
  window->onKey(false, 'A', 'a', 0, klu::kModPrimary, false);
  test::frameAndPump(*window);
  EXPECT_FALSE(view.document.selection.empty());
}

// A press on the empty canvas beside a small map gives the tilemap pane the
// keyboard: the next letter picks its tool, after the files pane had the keys.
TEST_F(InputRuleWindow, APressBesideTheMapGivesTheTilemapTheKeysAndItsResizeSheetTakesThemAll) {
  ASSERT_TRUE(window->project()->openFile("level.tilemap"));
  test::frameAndPump(*window);
  PaneSpot map, files;
  ASSERT_TRUE(pane(kViewTilemap, &map));
  ASSERT_TRUE(pane(kViewFiles, &files));
  click(files.x + files.width / 2, files.y + files.height - 20);
  auto& view = *klu::capi::tilemapOf(map.view);
  const klu::Rect area = view.canvasArea;
  ASSERT_GT(area.right - area.left, 100);
  type('e');
  ASSERT_EQ(view.document.tool, 0) << "the files pane had the keys";
  // The map is two cells wide in the middle of the canvas: its top-left corner is bare canvas.
  click(map.x + area.left + 6, map.y + area.top + 6);
  type('e');
  EXPECT_EQ(view.document.tool, 1) << "the letter did not pick the Eraser";
  type('b');
  EXPECT_EQ(view.document.tool, 0) << "the letter did not pick the Pencil";
  // The Resize Map sheet takes the keys and Select All as the picture's sheet does.
  view.openResizeSheet();
  test::frameAndPump(*window);
  ASSERT_TRUE(view.hasModalElement());
  window->onKey(true, 'A', 'a', 0, klu::kModPrimary, false);
  window->onKey(false, 'A', 'a', 0, klu::kModPrimary, false);
  window->runCommand("edit.select-all", map.id, "");
  test::frameAndPump(*window);
  EXPECT_TRUE(view.document.selection().empty()) << "the map under the sheet was selected";
  window->onKey(true, 0x1B, 0, 0, 0, false);
  test::frameAndPump(*window);
  ASSERT_FALSE(view.hasModalElement());
  window->onKey(true, 'A', 'a', 0, klu::kModPrimary, false);
  window->onKey(false, 'A', 'a', 0, klu::kModPrimary, false);
  test::frameAndPump(*window);
  EXPECT_FALSE(view.document.selection().empty()) << "Ctrl+A selected nothing once the sheet was gone";
}

// Linux programs quit on Ctrl+Q: from the project's workspace, over its
// Project Settings sheet and from the home alike.
TEST_F(InputRuleWindow, CtrlQQuitsFromTheProjectAndFromTheHome) {
  for (const char* where : {"project", "sheet", "home"}) {
    SCOPED_TRACE(where);
    if (where != std::string("project")) {
      TearDown();
      SetUp();
    }
    if (where == std::string("sheet")) {
      window->runCommand("file.project-settings", 0, "");
      test::frameAndPump(*window);
      ASSERT_NE(window->projectSheetView(), nullptr);
    }
    if (where == std::string("home")) {
      window->showHome();
      test::frameAndPump(*window);
      ASSERT_STREQ(window->showing(), "home");
    }
    window->onKey(true, 'Q', 'q', 0, klu::kModPrimary, false);
    window->onKey(false, 'Q', 'q', 0, klu::kModPrimary, false);
    for (int i = 0; i < 20 && window->hasHandle(); ++i) test::frameAndPump(*window);
    EXPECT_FALSE(window->hasHandle()) << "the window closed";
  }
}

}  // namespace
}  // namespace klshell
