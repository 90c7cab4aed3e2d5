// The project sheets over the window's project: the toolbar's gear opens
// Project Settings, the title typed in the window's edit box and a screen
// size chosen from its menu reach settings.keltoproj; Add Mechanics… leads
// to the shipped platformer's page, whose demo plays in the sheet; adding
// it is one undo step the files pane shows; a tune slider rewrites its
// file; the note bar's Undo takes the mechanic out; File's commands open
// the sheet on its other pages, and Escape closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "shells/desktop/base/shell_clock.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"

#include "tests/shells/desktop/window/sheets/project_sheet_window.h"

namespace klshell {
namespace {

using test::ProjectSheetWindow;

TEST_F(ProjectSheetWindow, TheGearOpensProjectSettingsAndEditsReachTheFile) {
  KLUAccessNode gear{};
  ASSERT_TRUE(chromeNode("file.project-settings", &gear)) << "the toolbar shows the gear";
  EXPECT_STREQ(gear.label, "Project Settings");
  click(gear.x + gear.width / 2, gear.y + gear.height / 2);
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_EQ(window->beeps, 0u);
  EXPECT_EQ(sheet().headerTitle(), "Project Settings");
  // The title, typed in the window's edit box over the field.
  ASSERT_TRUE(clickSheet("settings.title"));
  ASSERT_TRUE(window->inlineEditOpen());
  type("Cave Runner");
  EXPECT_NE(projectFile("settings.keltoproj").find("\"Cave Runner\""), std::string::npos)
      << projectFile("settings.keltoproj");
  // The screen size from the Resolution menu the window draws: its second row, the Game Boy's.
  ASSERT_TRUE(clickSheet("settings.resolution"));
  ASSERT_TRUE(window->drawnMenuOpen());
  window->onKey(true, 0x28, 0, 0, 0, false);
  window->onKey(true, 0x28, 0, 0, 0, false);
  window->onKey(true, 0x0D, 0, 0, 0, false);
  EXPECT_FALSE(window->drawnMenuOpen());
  test::frameAndPump(*window);
  const std::string settings = projectFile("settings.keltoproj");
  EXPECT_NE(settings.find("160"), std::string::npos) << settings;
  EXPECT_NE(settings.find("144"), std::string::npos) << settings;
  // Escape on the home page closes the sheet and the project takes its keys back.
  key(klu::kKeyEscape);
  EXPECT_EQ(window->projectSheetView(), nullptr);
}

// The gear's tool tip is not drawn over the Project Settings sheet it opened:
// under the gear the window shows the same as when the sheet is opened from
// the File menu, with no pointer resting on the toolbar.
TEST_F(ProjectSheetWindow, TheGearsToolTipIsNotDrawnOverItsSheet) {
  KLUAccessNode gear{};
  ASSERT_TRUE(chromeNode("file.project-settings", &gear));
  const int x = int(gear.x + gear.width / 2), y = int(gear.y + gear.height / 2), below = int(gear.y + gear.height);
  struct Pinned {
    double at = 5000;
    ~Pinned() { setClockOverride(0); }
  } clock;
  auto underTheGear = [&] {
    // Long past the tool tip's delay.
    clock.at += 2;
    setClockOverride(clock.at);
    test::frameAndPump(*window);
    std::vector<uint32_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window->captureWindow(&rgba, &w, &h));
    if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) {
      static int n = 0;
      const std::vector<uint8_t> png = klu::encodePng(rgba.data(), w, h);
      writeFileSafely(std::string(keep) + "/gear-" + std::to_string(n++) + ".png", png.data(), png.size(), nullptr);
    }
    std::vector<uint32_t> region;
    for (int row = below; row < std::min(h, below + 40); ++row)
      for (int column = std::max(0, x - 80); column < std::min(w, x + 80); ++column)
        region.push_back(rgba[size_t(row) * size_t(w) + size_t(column)]);
    return region;
  };
  setClockOverride(clock.at);
  window->runCommand("file.project-settings", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  const std::vector<uint32_t> fromTheMenu = underTheGear();
  window->closeProjectSheet();
  test::frameAndPump(*window);
  PointerRecord p;
  p.x = x;
  p.y = y;
  window->onPointer(PointerMessage::update, p);
  test::frameAndPump(*window);
  click(float(x), float(y));
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_EQ(underTheGear(), fromTheMenu) << "a tool tip shows under the gear";
}

// Tab from the Game Name being typed goes on to Creator, as a screen reader hears it.
TEST_F(ProjectSheetWindow, TabFromGameNameGoesToCreator) {
  window->runCommand("file.project-settings", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  ASSERT_TRUE(clickSheet("settings.title"));
  ASSERT_TRUE(window->inlineEditOpen());
  window->onText("Cave");
  window->onKey(true, 0x09, 0, 0, 0, false);
  window->onKey(false, 0x09, 0, 0, 0, false);
  test::frameAndPump(*window);
  EXPECT_NE(projectFile("settings.keltoproj").find("\"Cave\""), std::string::npos) << "Tab keeps what was typed";
  KLUView* view = window->projectSheetView();
  klu_view_access_build(view);
  std::string focused;
  for (int i = 0, n = klu_view_access_count(view); i < n; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(view, unsigned(i), &node) && (node.flags & klu::kAccessFocused) && node.idText)
      focused = node.idText;
  }
  EXPECT_EQ(focused, "settings.creator");
}

TEST_F(ProjectSheetWindow, AMechanicIsAddedTunedAndTakenBackWithTheNoteBarsUndo) {
  window->runCommand("file.project-settings", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  ASSERT_TRUE(clickSheet("settings.addMechanics"));
  EXPECT_EQ(sheet().page, klu::ProjectSettingsView::Mechanics);
  ASSERT_TRUE(clickSheet("mechanics.platformer"));
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::MechanicDetail);
  // The demo plays in the sheet: the window draws its picture once it drew something.
  for (int i = 0; i < 20 && !sheet().demoPictureReady; ++i) test::frameAndPump(*window);
  EXPECT_TRUE(sheet().demoPictureReady);
  EXPECT_EQ(sheet().lastFrame().showsGame, 2);
  // It moves on as time passes, the window drawing each new picture.
  const KLUGamePicture* picture = klu_view_game_picture(window->projectSheetView());
  ASSERT_NE(picture, nullptr);
  const uint32_t firstFrame = picture->frame;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) test::frameAndPump(*window);
  picture = klu_view_game_picture(window->projectSheetView());
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->frame, firstFrame + 3);
  ASSERT_TRUE(clickSheet("mechanic.add"));
  EXPECT_NE(projectFile("settings.keltoproj").find("\"platformer\""), std::string::npos);
  EXPECT_FALSE(projectFile("platformer.py").empty());
  EXPECT_EQ(sheet().noteText, "Added Platformer Movement");
  // A tune slider on the General page rewrites the literal in the mechanic's file.
  key(klu::kKeyEscape);
  key(klu::kKeyEscape);
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::General);
  ASSERT_NE(projectFile("platformer.py").find("= 900"), std::string::npos);
  ASSERT_TRUE(clickSheet("settings.tune.platformer.GRAVITY"));
  EXPECT_EQ(projectFile("platformer.py").find("= 900"), std::string::npos) << "the click moved the value";
  // Undo of the tune, then of the addition, through the sheet's keys.
  KLUEvent z{};
  z.type = klu::kEventKeyDown;
  z.keyCode = klu::kKeyCharacter;
  z.character = 'z';
  z.modifiers = klu::kModPrimary;
  window->dispatchEvent(z);
  test::frameAndPump(*window);
  EXPECT_NE(projectFile("platformer.py").find("= 900"), std::string::npos);
  window->dispatchEvent(z);
  test::frameAndPump(*window);
  EXPECT_EQ(projectFile("settings.keltoproj").find("\"platformer\""), std::string::npos);
  EXPECT_TRUE(projectFile("platformer.py").empty());
  EXPECT_EQ(window->beeps, 0u);
}

TEST_F(ProjectSheetWindow, RemovingWithTheNoteBarsUndoAndTheFileMenusCommands) {
  window->runCommand("file.mechanics", 0, "platformer");
  ASSERT_NE(window->projectSheetView(), nullptr);
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::MechanicDetail);
  ASSERT_TRUE(clickSheet("mechanic.add"));
  ASSERT_TRUE(clickSheet("mechanic.remove"));
  ASSERT_TRUE(clickSheet("mechanic.remove.only"));
  EXPECT_EQ(projectFile("settings.keltoproj").find("\"platformer\""), std::string::npos);
  EXPECT_EQ(sheet().noteText, "Removed Platformer Movement");
  ASSERT_TRUE(clickSheet("mechanics.note.undo"));
  EXPECT_NE(projectFile("settings.keltoproj").find("\"platformer\""), std::string::npos);
  ASSERT_TRUE(clickSheet("settings.done"));
  EXPECT_EQ(window->projectSheetView(), nullptr);
  window->runCommand("file.asset-packs", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_EQ(sheet().page, klu::ProjectSettingsView::Packs);
  window->closeProjectSheet();
  EXPECT_EQ(window->beeps, 0u);
}

}  // namespace
}  // namespace klshell
