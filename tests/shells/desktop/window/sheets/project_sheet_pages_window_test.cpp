// The project sheet's other pages in the window: Asset Packs shows the
// shipped packs as cards, adding Pixel Platformer puts its files in the
// project, its page copies the credit to the clipboard and plays its sounds
// through the window's audio; tiles.png copied from the pack through the
// files pane is credited and previewed in CREDITS.txt; a project made from
// a starter lists main.py as changed with its line diff side by side and
// inline; the files pane opens a pack file's pack and the project's credits;
// the art changes from flat to pixel and back with Undo; and an open picture
// shows what a new style or Replace With… made of its file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "project/session/session.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/drawn_menu.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/workspace/pane_kinds.h"
#include "tests/shells/desktop/window/sheets/project_sheet_window.h"
#include "ui/home/new_project_request.h"
#include "ui/home/starters.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

using test::paneOfKind;
using test::ProjectSheetWindow;

struct ProjectSheetPages : ProjectSheetWindow {
  // The Platformer starter in the flat style, its hero.png open in the sprite editor.
  bool openFlatHero(PaneSpot* pane) {
    startFrom("StarterPlatformer", "flat");
    klu_chrome_open_file(window->project()->workspace(), "hero.png", klu::kPaneSprite);
    window->refresh();
    test::frameAndPump(*window);
    test::frameAndPump(*window);
    return paneOfKind(*window, kViewSprite, pane);
  }
  // A right click on the files pane's row of that path, where the window shows it.
  bool rightClickFile(const std::string& path) {
    PaneSpot pane;
    if (!paneOfKind(*window, klu::kViewFilesPane, &pane)) return false;
    klu::View* files = klu::capi::viewOf(pane.view);
    const int index = files->elements.indexOf(klu::elementId(("files.row." + path).c_str()));
    if (index < 0) return false;
    const klu::Rect r = files->elements.screenRect(files->elements[uint32_t(index)], files->scrollY);
    test::clickAt(*window, int(pane.x + (r.left + r.right) / 2), int(pane.y + (r.top + r.bottom) / 2), true);
    test::frameAndPump(*window);
    return window->drawnMenuOpen();
  }
  // A click on a pane's element of that id, where the window shows it.
  bool clickPane(int viewKind, const char* id) {
    test::frameAndPump(*window);
    PaneSpot pane;
    if (!paneOfKind(*window, viewKind, &pane)) return false;
    klu::View* view = klu::capi::viewOf(pane.view);
    const int index = view->elements.indexOf(klu::elementId(id));
    if (index < 0) return false;
    const klu::Element& e = view->elements[uint32_t(index)];
    const klu::Rect r = view->elements.screenRect(e, e.scrolls ? view->scrollY : 0);
    click(pane.x + (r.left + r.right) / 2, pane.y + (r.top + r.bottom) / 2);
    return true;
  }
};

TEST_F(ProjectSheetPages, AssetPacksAddsAShippedPackCopiesItsCreditAndPlaysItsSounds) {
  window->runCommand("file.asset-packs", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::Packs);
  test::frameAndPump(*window);
  for (const char* card : {"packs.pixel_platformer", "packs.crypt_tiles", "packs.pixel_cursors", "packs.chip_sounds"})
    EXPECT_GE(sheet().elements.indexOf(klu::elementId(card)), 0) << card;
  EXPECT_TRUE(sheetShows("Pixel Platformer"));
  ASSERT_TRUE(clickSheet("packs.pixel_platformer.toggle"));
  EXPECT_NE(projectFile("settings.keltoproj").find("\"pixel_platformer\""), std::string::npos);
  EXPECT_FALSE(projectFile("pixel_platformer/tiles.png").empty()) << "the pack's files are in the project";
  EXPECT_TRUE(sheetShows("Pixel Platformer"));
  // Its own page, and the credit on the clipboard.
  ASSERT_TRUE(clickSheet("packs.pixel_platformer"));
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::PackDetail);
  EXPECT_EQ(sheet().headerTitle(), "Pixel Platformer");
  ASSERT_TRUE(clickSheet("packs.pixel_platformer.credit"));
  EXPECT_EQ(window->lastCopiedText, "Pixel Platformer by Kelto (CC0)");
  // A sound plays through the window's audio: its thread takes the play.
  ASSERT_TRUE(window->audioRunning());
  ASSERT_TRUE(clickSheet("packs.pixel_platformer.play.powerup.wav"));
  const uint32_t play = sheet().previewPlayId;
  ASSERT_NE(play, 0u);
  klu::game::Session& session = *sheet().session;
  test::waitUntil([&] { return session.previewPlayer().takenId() == int32_t(play); }, 20000, 10);
  EXPECT_EQ(session.previewPlayer().takenId(), int32_t(play));
  // Played to its end, the page takes its Stop back.
  test::waitUntil(
      [&] {
        test::frameAndPump(*window);
        return sheet().previewPlayId == 0;
      },
      20000, 10);
  EXPECT_EQ(sheet().previewPlayId, 0u);
  EXPECT_EQ(window->beeps, 0u);
}

TEST_F(ProjectSheetPages, TilesCopiedFromThePackAreCreditedAndPreviewedInCreditsTxt) {
  // The packs command adds the pack as the sheet opens.
  window->runCommand("file.asset-packs", 0, "pixel_platformer");
  ASSERT_NE(window->projectSheetView(), nullptr);
  test::frameAndPump(*window);
  ASSERT_FALSE(projectFile("pixel_platformer/tiles.png").empty());
  ASSERT_TRUE(clickSheet("settings.done"));
  ASSERT_EQ(window->projectSheetView(), nullptr);
  // Files › tiles.png › Edit a Copy…, then the sprite editor's Edit a Copy.
  ASSERT_TRUE(rightClickFile("pixel_platformer/tiles.png"));
  for (int i = 0; i < 3; ++i) window->onKey(true, 0x28, 0, 0, 0, false);
  window->onKey(true, 0x0D, 0, 0, 0, false);
  test::frameAndPump(*window);
  if (!clickPane(kViewSprite, "sprite.editCopy.apply")) {
    ASSERT_TRUE(clickPane(kViewSprite, "sprite.readonly.editCopy")) << "the pack picture's banner offers a copy";
    ASSERT_TRUE(clickPane(kViewSprite, "sprite.editCopy.apply"));
  }
  ASSERT_FALSE(projectFile("tiles.png").empty()) << "the copy is the project's own";
  window->runCommand("file.project-settings", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_TRUE(sheetShows("Packs your game reads"));
  EXPECT_TRUE(sheetShows("Files you copied from packs"));
  EXPECT_TRUE(sheetShows("tiles.png"));
  EXPECT_TRUE(sheetShows("from Pixel Platformer"));
  EXPECT_TRUE(sheetShows("Unchanged"));
  ASSERT_TRUE(clickSheet("settings.credits.preview"));
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::CreditsFile);
  EXPECT_EQ(sheet().headerTitle(), "CREDITS.txt");
  EXPECT_TRUE(sheetShows("Credits"));
  EXPECT_TRUE(sheetShows("- Pixel Platformer by Kelto (CC0)"));
  EXPECT_EQ(window->beeps, 0u);
}

TEST_F(ProjectSheetPages, TheFilesPaneShowsAPackFilesPackAndTheProjectsCredits) {
  window->runCommand("file.asset-packs", 0, "pixel_platformer");
  ASSERT_NE(window->projectSheetView(), nullptr);
  ASSERT_TRUE(clickSheet("settings.done"));
  ASSERT_EQ(window->projectSheetView(), nullptr);
  // Files › tiles.png › Show in Pack: the asset packs sheet on that pack's page.
  ASSERT_TRUE(rightClickFile("pixel_platformer/tiles.png"));
  for (int i = 0; i < 4; ++i) window->onKey(true, 0x28, 0, 0, 0, false);
  window->onKey(true, 0x0D, 0, 0, 0, false);
  test::frameAndPump(*window);
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_EQ(sheet().page, klu::ProjectSettingsView::PackDetail);
  EXPECT_EQ(sheet().headerTitle(), "Pixel Platformer");
  EXPECT_TRUE(sheetShows("Pixel Platformer by Kelto (CC0)"));
  EXPECT_GE(sheet().elements.indexOf(klu::elementId("packs.pixel_platformer.credit")), 0);
  ASSERT_TRUE(clickSheet("settings.done"));
  ASSERT_EQ(window->projectSheetView(), nullptr);
  // Files › tiles.png › Show Credits: the project settings, scrolled to its Credits.
  ASSERT_TRUE(rightClickFile("pixel_platformer/tiles.png"));
  for (int i = 0; i < 5; ++i) window->onKey(true, 0x28, 0, 0, 0, false);
  window->onKey(true, 0x0D, 0, 0, 0, false);
  test::frameAndPump(*window);
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_EQ(sheet().page, klu::ProjectSettingsView::General);
  test::frameAndPump(*window);
  const klu::PageItem* heading = nullptr;
  for (const klu::PageItem& item : sheet().items)
    if (item.kind == klu::kPageHeading && item.text == "Credits") heading = &item;
  ASSERT_NE(heading, nullptr);
  EXPECT_GT(sheet().scrollY, 0);
  const float shownAt = heading->y - sheet().scrollY;
  EXPECT_GE(shownAt, sheet().contentRect.top) << "the Credits heading is in sight";
  EXPECT_LT(shownAt, sheet().contentRect.top + 60);
  EXPECT_EQ(window->beeps, 0u);
}

TEST_F(ProjectSheetPages, TheOriginOfAStarterProjectListsMainPyWithItsLineDiff) {
  startFrom("StarterBlank", nullptr);
  const std::string original = projectFile("main.py");
  ASSERT_FALSE(original.empty());
  // The person types a line at the top of main.py in the code editor.
  PaneSpot code;
  ASSERT_TRUE(paneOfKind(*window, kViewCode, &code));
  click(code.x + 60, code.y + 40);
  window->onKey(true, 0x24, 0, 0, klu::kModPrimary, false);  // Ctrl+Home
  window->onText("LIVES = 3");
  window->onKey(true, 0x0D, 0, 0, 0, false);
  test::frameAndPump(*window);
  window->runCommand("file.project-settings", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_TRUE(sheetShows("Started from the Simple starter"));
  ASSERT_TRUE(clickSheet("settings.origin"));
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::OriginChanges);
  EXPECT_NE(projectFile("main.py"), original);
  const int row = sheet().elements.indexOf(klu::elementId("settings.origin.file.main.py"));
  ASSERT_GE(row, 0);
  EXPECT_STREQ(sheet().elements.text(sheet().elements[uint32_t(row)].valueText), "1 added, 0 removed");
  EXPECT_TRUE(sheetShows("Changed"));
  // Side by side in the window's wide sheet: the new line only on the right.
  EXPECT_TRUE(sheetShows("The original on the left, yours on the right"));
  const klu::PageItem* added = nullptr;
  for (const klu::PageItem& item : sheet().items)
    if (item.text == "LIVES = 3") added = &item;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->value, 256) << "tinted as added";
  ASSERT_TRUE(clickSheet("settings.origin.inline"));
  EXPECT_TRUE(sheetShows("The original's lines marked \xE2\x88\x92, yours marked +"));
  EXPECT_TRUE(sheetShows("+"));
  EXPECT_TRUE(sheetShows("LIVES = 3"));
  EXPECT_EQ(window->beeps, 0u);
}

TEST_F(ProjectSheetPages, TheArtChangesFromFlatToPixelAndUndoPutsItBack) {
  startFrom("StarterPlatformer", "flat");
  const std::string flatHero = projectFile("hero.png");
  ASSERT_FALSE(flatHero.empty());
  window->runCommand("file.project-settings", 0, "");
  ASSERT_NE(window->projectSheetView(), nullptr);
  EXPECT_TRUE(sheetShows("Flat"));
  ASSERT_TRUE(clickSheet("settings.art.change"));
  ASSERT_EQ(sheet().page, klu::ProjectSettingsView::ChangeArtStyle);
  EXPECT_EQ(sheet().headerTitle(), "Change the Art Style");
  ASSERT_TRUE(clickSheet("settings.art.style.pixel"));
  EXPECT_EQ(sheet().chosenStyle, 0u);
  ASSERT_TRUE(clickSheet("settings.art.apply"));
  EXPECT_EQ(sheet().page, klu::ProjectSettingsView::General);
  EXPECT_NE(projectFile("settings.keltoproj").find("\"pixel\""), std::string::npos);
  EXPECT_NE(projectFile("hero.png"), flatHero);
  EXPECT_EQ(sheet().noteText.rfind("Art changed to Pixel", 0), 0u) << sheet().noteText;
  ASSERT_TRUE(clickSheet("mechanics.note.undo"));
  EXPECT_EQ(projectFile("hero.png"), flatHero);
  EXPECT_NE(projectFile("settings.keltoproj").find("\"flat\""), std::string::npos);
  EXPECT_EQ(window->beeps, 0u);
}

// The pixels of a PNG; empty when it does not decode.
std::vector<uint32_t> pixelsOf(const std::string& png) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (!klu::decodePng(reinterpret_cast<const uint8_t*>(png.data()), int(png.size()), pixels, &width, &height) ||
      !pixels)
    return {};
  return *pixels;
}

// The picture an editor holds, shows and would save next.
std::string editorPng(KLUView* view) {
  std::string png(klu_view_image_png(view, nullptr, 0), '\0');
  if (!png.empty() && klu_view_image_png(view, png.data(), unsigned(png.size() + 1)) == 0) return {};
  return png;
}

TEST_F(ProjectSheetPages, AnOpenPictureShowsTheNewStyleAtOnce) {
  PaneSpot pane;
  ASSERT_TRUE(openFlatHero(&pane));
  const std::string flatHero = projectFile("hero.png");
  ASSERT_EQ(pixelsOf(editorPng(pane.view)), pixelsOf(flatHero));
  window->runCommand("file.project-settings", 0, "");
  ASSERT_TRUE(clickSheet("settings.art.change"));
  ASSERT_TRUE(clickSheet("settings.art.style.pixel"));
  ASSERT_TRUE(clickSheet("settings.art.apply"));
  ASSERT_NE(projectFile("hero.png"), flatHero);
  test::frameAndPump(*window);
  EXPECT_EQ(pixelsOf(editorPng(pane.view)), pixelsOf(projectFile("hero.png"))) << "the editor shows the new picture";
  // Undo puts the old picture back, in the editor too.
  ASSERT_TRUE(clickSheet("mechanics.note.undo"));
  test::frameAndPump(*window);
  EXPECT_EQ(pixelsOf(editorPng(pane.view)), pixelsOf(flatHero));
}

// A click on the open drawn menu's row of that label.
bool chooseMenuRow(AppWindow& window, const std::string& label) {
  const DrawnMenu* menu = window.drawnMenu();
  if (!menu) return false;
  for (int i = 0; i < menu->rowCount(); ++i) {
    float top = 0, bottom = 0;
    if (menu->label(i) != label || !menu->rowBox(i, &top, &bottom)) continue;
    test::clickAt(window, int((menu->left() + menu->right()) / 2), int((top + bottom) / 2));
    test::frameAndPump(window);
    return true;
  }
  return false;
}

TEST_F(ProjectSheetPages, ReplaceWithShowsTheNewPictureInItsOpenEditor) {
  PaneSpot pane;
  ASSERT_TRUE(openFlatHero(&pane));
  const std::string hero = projectFile("hero.png");
  ASSERT_EQ(pixelsOf(editorPng(pane.view)), pixelsOf(hero));
  // A picture of the same size, which replaces the file at once.
  std::shared_ptr<std::vector<uint32_t>> old;
  int width = 0, height = 0;
  ASSERT_TRUE(klu::decodePng(reinterpret_cast<const uint8_t*>(hero.data()), int(hero.size()), old, &width, &height));
  const std::vector<uint32_t> blue(size_t(width) * size_t(height), 0x0040FFFFu);
  const std::vector<uint8_t> png = klu::encodePng(blue.data(), width, height);
  const std::string picked = library.write("blue.png", png.data(), png.size());
  int asked = 0;
  window->pickPictureFileHook = [&](std::string* path) {
    ++asked;
    *path = picked;
    return true;
  };
  ASSERT_TRUE(rightClickFile("hero.png"));
  ASSERT_TRUE(chooseMenuRow(*window, "Replace With\xE2\x80\xA6"));
  // Frames as the window's loop draws them, each when a view asks for one.
  for (int i = 0; i < 4; ++i) {
    window->wantsFrame();
    test::frameAndPump(*window);
  }
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(pixelsOf(projectFile("hero.png")), blue) << "the file is the new picture";
  EXPECT_EQ(pixelsOf(editorPng(pane.view)), blue) << "the open editor shows it";
  // The project's Undo, from the Files pane, puts the old picture back in the editor too.
  PaneSpot files;
  ASSERT_TRUE(paneOfKind(*window, klu::kViewFilesPane, &files));
  window->runCommand("edit.undo", files.id, "");
  for (int i = 0; i < 3; ++i) {
    window->wantsFrame();
    test::frameAndPump(*window);
  }
  ASSERT_EQ(pixelsOf(projectFile("hero.png")), pixelsOf(hero));
  EXPECT_EQ(pixelsOf(editorPng(pane.view)), pixelsOf(hero)) << "the open editor shows the old picture again";
}

}  // namespace
}  // namespace klshell
