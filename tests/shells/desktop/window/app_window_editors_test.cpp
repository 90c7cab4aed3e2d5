// The editors in the window over a project opened from a folder, driven as a
// person drives them: the Animation strip's Play steps its frames on the
// window's own clock, the pixel editors' Ctrl+=, Ctrl+- and Ctrl+0 zoom the
// picture (the code's text size and the Files pane stay as they were), the
// character X sends behind such a chord is not typed as well, a click on the
// empty canvas beside a map gives the tilemap the keyboard, and Find in
// Project's Replace All in an open script is one step of that script's own Undo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/session/session_project.h"
#include "support/picture/png_image.h"
#include "ui/canvas/canvas_view.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/workspace/klu_mcp.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/editors/klu_tilemap.h"
#include "ui/c_interface/klu_views.h"
#include "ui/code/code_view.h"
#include "ui/sprite/sprite_view.h"
#include "ui/view/event.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

constexpr uint32_t kRed = 0xE02020FFu, kBlue = 0x2040E0FFu;
constexpr double kPinned = 500;

// 32 x 16: a red cell and a blue one, the two frames of "walk" at 6 frames a second.
std::string twoCellPicture() {
  std::vector<uint32_t> pixels(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pixels[size_t(y * 32 + x)] = x < 16 ? kRed : kBlue;
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 32, 16);
  return std::string(png.begin(), png.end());
}

struct EditorsWindow : ::testing::Test {
  klu::testing::TempDir prefs, folder, library;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"e1\"}}");
    folder.write("main.py", "player = 1\n\ndef update():\n    print(player)\n");
    folder.write("hero.png", twoCellPicture());
    folder.write("hero.meta.json", R"({"gridSize":16,"animations":[{"name":"walk","fps":6,"tiles":[0,1]}]})");
    folder.write("level.tilemap",
                 "{\"cell\": [16, 16], \"cells\": [{\"c\": 0, \"r\": 0, \"tile\": [1, 0]}], \"columns\": 4, "
                 "\"image\": \"hero\", \"rows\": 3, \"version\": 1}\n");
    // The window's clock starts at the pinned time: its frames and events count from there.
    setClockOverride(kPinned);
    setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
    window = test::hiddenWindow(true, prefs.path(), test::kHiddenWindowWidth, test::kHiddenWindowHeight);
    unsetenv("KELTO_LIBRARY_DIR");
    ASSERT_TRUE(window);
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    test::frameAndPump(*window);
  }
  void TearDown() override {
    if (window) window->close();
    setClockOverride(0);
  }

  KLUChrome* chrome() { return window->project()->workspace(); }
  bool paneOf(int viewKind, PaneSpot* out) {
    PaneSpot pane;
    for (int i = 0; window->project()->paneAt(i, &pane); ++i) {
      if (pane.viewKind != viewKind || !pane.view) continue;
      *out = pane;
      return true;
    }
    return false;
  }
  int paneCount() {
    PaneSpot pane;
    int n = 0;
    while (window->project()->paneAt(n, &pane)) ++n;
    return n;
  }
  klu::sprite::SpriteView* openSprite(PaneSpot* pane) {
    return static_cast<klu::sprite::SpriteView*>(openEditor("hero.png", klu::kPaneSprite, kViewSprite, pane));
  }
  klu::View* openEditor(const char* file, int paneKind, int viewKind, PaneSpot* pane) {
    klu_chrome_open_file(chrome(), file, paneKind);
    window->refresh();
    test::frameAndPump(*window);
    test::frameAndPump(*window);
    if (!paneOf(viewKind, pane)) return nullptr;
    return klu::capi::viewOf(pane->view);
  }
  // A mouse click at the centre of a view's element, the view shown as that pane.
  bool clickElement(const PaneSpot& pane, klu::View& view, const char* id) {
    const int index = view.elements.indexOf(klu::elementId(id));
    if (index < 0) return false;
    const klu::Element& e = view.elements[uint32_t(index)];
    const klu::Rect r = view.elements.screenRect(e, e.scrolls ? view.scrollY : 0);
    test::clickAt(*window, int(pane.x + (r.left + r.right) / 2), int(pane.y + (r.top + r.bottom) / 2));
    test::frameAndPump(*window);
    return true;
  }
  // A click in the middle of a pane's view, which gives it the keyboard.
  void clickInto(const PaneSpot& pane) {
    const klu::View* v = klu::capi::viewOf(pane.view);
    test::clickAt(*window, int(pane.x + v->width / 2), int(pane.y + v->height / 2));
    test::frameAndPump(*window);
  }
  void ctrlKey(unsigned virtualKey, int character) {
    window->onKey(true, virtualKey, character, 0, klu::kModPrimary, false);
    window->onKey(false, virtualKey, character, 0, klu::kModPrimary, false);
    test::frameAndPump(*window);
  }
  // A Ctrl chord as X delivers it: the key, the text of its character, the key's release.
  void ctrlKeyWithItsText(unsigned virtualKey, int character) {
    window->onKey(true, virtualKey, character, 0, klu::kModPrimary, false);
    window->onText(std::string(1, char(character)));
    window->onKey(false, virtualKey, character, 0, klu::kModPrimary, false);
    test::frameAndPump(*window);
  }
  std::string fileText(const char* name) {
    int size = 0;
    const uint8_t* bytes = klu_game_file(window->project()->game(), name, &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(size)) : std::string("(none)");
  }
  // What the window shows at a point of a pane's view, in window pixels.
  uint32_t shownAt(const PaneSpot& pane, float x, float y) {
    std::vector<uint32_t> rgba;
    int w = 0, h = 0;
    if (!window->renderOffscreen(&rgba, &w, &h)) return 0;
    if (const char* keep = std::getenv("KELTO_KEEP_SHOTS")) {
      const std::vector<uint8_t> png = klu::encodePng(rgba.data(), w, h);
      FILE* f = std::fopen((std::string(keep) + "/editors.png").c_str(), "wb");
      if (f) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
      }
    }
    const int px = int(pane.x + x), py = int(pane.y + y);
    if (px < 0 || py < 0 || px >= w || py >= h) return 0;
    return rgba[size_t(py) * size_t(w) + size_t(px)];
  }
};

// Red when the red cell shows at full strength, not dimmed as a cell beside the current frame.
bool isFullRed(uint32_t rgba) { return (rgba >> 24) >= 0xD0 && ((rgba >> 16) & 0xFF) < 0x40; }

TEST_F(EditorsWindow, PlayInTheAnimationStripStepsTheFramesOnTheWindowsClock) {
  PaneSpot pane;
  klu::sprite::SpriteView* sprite = openSprite(&pane);
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(clickElement(pane, *sprite, "sprite.clip.0")) << "the animation's chip";
  ASSERT_EQ(sprite->document.currentAnimation, 0);
  // The middle of a red pixel, clear of the pixel grid's lines.
  const float redX = sprite->originX + 8.5f * sprite->zoom, redY = sprite->originY + 8.5f * sprite->zoom;
  ASSERT_TRUE(isFullRed(shownAt(pane, redX, redY))) << std::hex << shownAt(pane, redX, redY);
  ASSERT_TRUE(clickElement(pane, *sprite, "sprite.play"));
  // A sixth of a second later the blue frame is the current one, the red cell dimmed beside it.
  std::vector<bool> red;
  for (double t : {0.05, 0.2, 0.37, 0.53}) {
    setClockOverride(kPinned + t);
    test::frameAndPump(*window);
    red.push_back(isFullRed(shownAt(pane, redX, redY)));
  }
  EXPECT_EQ(red, (std::vector<bool>{true, false, true, false})) << "frames 0, 1, 0, 1 at 6 frames a second";
}

// What a map or picture editor holds as the C interface reads it back.
std::string editorText(KLUView* view, bool map) {
  auto read = [&](char* b, unsigned n) { return map ? klu_view_tilemap_json(view, b, int(n)) : klu_view_image_meta(view, b, n); };
  std::string text(read(nullptr, 0), '\0');
  if (!text.empty() && read(text.data(), unsigned(text.size() + 1)) == 0) return {};
  return text;
}

TEST_F(EditorsWindow, AnAiAppsChangeShowsInTheEditorOfTheFileAtOnce) {
  struct Case {
    const char* file;
    const char* opened;
    int paneKind, viewKind;
    const char* edit;  // the edit_file edit, as JSON
    const char* now;   // what the editor holds after it, spaces left out
  };
  for (const Case c : {Case{"level.tilemap", "level.tilemap", klu::kPaneTilemap, kViewTilemap,
                            R"({"old":"\"rows\": 3","new":"\"rows\": 5"})", "\"rows\":5"},
                       Case{"hero.meta.json", "hero.png", klu::kPaneSprite, kViewSprite,
                            R"({"old":"\"fps\":6","new":"\"fps\":12"})", "\"fps\":12"}}) {
    SCOPED_TRACE(c.file);
    PaneSpot pane;
    ASSERT_NE(openEditor(c.opened, c.paneKind, c.viewKind, &pane), nullptr);
    const bool map = c.viewKind == kViewTilemap;
    auto shown = [&] {
      std::string text = editorText(pane.view, map);
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      return text;
    };
    ASSERT_EQ(shown().find(c.now), std::string::npos) << shown();
    KLUMcp* mcp = klu_mcp_create(window->project()->game(), "claude-code");
    const std::string message =
        std::string(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"edit_file","arguments":{"file":")") +
        c.file + R"(","edits":[)" + c.edit + "]}}}";
    int length = 0;
    const char* answer = klu_mcp_handle(mcp, message.data(), int(message.size()), &length);
    const std::string said = answer ? std::string(answer, size_t(length)) : std::string();
    klu_mcp_destroy(mcp);
    std::string file = fileText(c.file);
    file.erase(std::remove(file.begin(), file.end(), ' '), file.end());
    ASSERT_NE(file.find(c.now), std::string::npos) << said;
    test::frameAndPump(*window);
    test::frameAndPump(*window);
    EXPECT_NE(shown().find(c.now), std::string::npos) << shown();
  }
}

TEST_F(EditorsWindow, CtrlPlusMinusAndZeroZoomThePictureNotTheCodeOrTheFilesPane) {
  struct Editor {
    const char* file;
    int paneKind, viewKind;
  };
  const int codeSize = klu::settings::codeFontSize(false);
  for (const Editor& editor :
       {Editor{"hero.png", klu::kPaneSprite, kViewSprite}, Editor{"level.tilemap", klu::kPaneTilemap, kViewTilemap}}) {
    SCOPED_TRACE(editor.file);
    PaneSpot pane;
    auto* canvas = static_cast<klu::CanvasView*>(openEditor(editor.file, editor.paneKind, editor.viewKind, &pane));
    ASSERT_NE(canvas, nullptr);
    const int panes = paneCount();
    const float fit = canvas->zoom;
    ctrlKey(0xBB, '=');
    EXPECT_GT(canvas->zoom, fit) << "Ctrl+= zooms in";
    ctrlKey(0xBB, '=');
    const float closer = canvas->zoom;
    ctrlKey(0xBD, '-');
    EXPECT_LT(canvas->zoom, closer) << "Ctrl+- zooms out";
    ctrlKey('0', '0');
    EXPECT_FLOAT_EQ(canvas->zoom, fit) << "Ctrl+0 zooms to fit";
    EXPECT_EQ(klu::settings::codeFontSize(false), codeSize) << "the code's text kept its size";
    EXPECT_EQ(paneCount(), panes) << "no Files pane was added";
  }
  // In the code the same key still makes the text bigger.
  klu_chrome_open_file(chrome(), "main.py", klu::kPaneCode);
  window->refresh();
  test::frameAndPump(*window);
  PaneSpot code;
  ASSERT_TRUE(paneOf(kViewCode, &code));
  clickInto(code);
  ctrlKey(0xBB, '=');
  EXPECT_EQ(klu::settings::codeFontSize(false), codeSize + 1);
  ctrlKey(0xBD, '-');
}

TEST_F(EditorsWindow, TheImageSettingsMenuScrollsToItsLastRowsAndSpellsShortcutsForLinux) {
  // The row of a drawn menu with that label, -1 when none.
  auto rowOf = [](const DrawnMenu& menu, const std::string& label) {
    for (int i = 0; i < menu.rowCount(); ++i)
      if (menu.label(i) == label) return i;
    return -1;
  };
  PaneSpot pane;
  klu::sprite::SpriteView* sprite = openSprite(&pane);
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(clickElement(pane, *sprite, "sprite.settings"));
  ASSERT_TRUE(window->drawnMenuOpen());
  const DrawnMenu& menu = *window->drawnMenu();
  const int fit = rowOf(menu, "Zoom to Fit"), exporting = rowOf(menu, "Export\xE2\x80\xA6");
  ASSERT_GE(fit, 0);
  ASSERT_EQ(exporting, menu.rowCount() - 1);
  EXPECT_EQ(menu.shortcut(fit), "Ctrl+0");
  for (int i = 0; i < menu.rowCount(); ++i) EXPECT_EQ(menu.label(i).find('\t'), std::string::npos) << menu.label(i);
  // Taller than the 800-point window: the last rows are out of sight until End brings them.
  ASSERT_TRUE(menu.scrolls());
  float top = 0, bottom = 0;
  EXPECT_FALSE(menu.rowBox(exporting, &top, &bottom));
  window->onKey(true, 0x23, 0, 0, 0, false);  // End
  EXPECT_TRUE(menu.rowBox(exporting, &top, &bottom));
  EXPECT_LE(bottom, float(test::kHiddenWindowHeight));
  window->onKey(true, 0x0D, 0, 0, 0, false);  // Return
  test::frameAndPump(*window);
  EXPECT_FALSE(window->drawnMenuOpen());
  EXPECT_TRUE(sprite->exportSheet.open) << "Export… ran";
  sprite->closeExportSheet();
  test::frameAndPump(*window);
  // The canvas menu's shortcuts are Linux's.
  test::clickAt(*window, int(pane.x + sprite->originX + 4 * sprite->zoom), int(pane.y + sprite->originY + 4 * sprite->zoom),
                true);
  test::frameAndPump(*window);
  ASSERT_TRUE(window->drawnMenuOpen());
  const DrawnMenu& canvas = *window->drawnMenu();
  ASSERT_GE(rowOf(canvas, "Flip Horizontal"), 0);
  EXPECT_EQ(canvas.shortcut(rowOf(canvas, "Flip Horizontal")), "Ctrl+Shift+H");
  EXPECT_EQ(canvas.shortcut(rowOf(canvas, "Select All")), "Ctrl+A");
  window->onKey(true, 0x1B, 0, 0, 0, false);  // Escape
  EXPECT_FALSE(window->drawnMenuOpen());
}

// The Files pane's own menu, opened with the right button while the code has
// the keyboard: its Delete, then Ctrl+Z straight away, brings the file back.
TEST_F(EditorsWindow, CtrlZStraightAfterTheFilesPanesDeleteBringsTheFileBack) {
  PaneSpot code, files;
  ASSERT_TRUE(paneOf(kViewCode, &code));
  clickInto(code);
  ASSERT_TRUE(paneOf(kViewFiles, &files));
  klu::View& view = *klu::capi::viewOf(files.view);
  const int index = view.elements.indexOf(klu::elementId("files.row.level.tilemap"));
  ASSERT_GE(index, 0);
  const klu::Rect r = view.elements.screenRect(view.elements[uint32_t(index)], view.scrollY);
  test::clickAt(*window, int(files.x + (r.left + r.right) / 2), int(files.y + (r.top + r.bottom) / 2), true);
  test::frameAndPump(*window);
  ASSERT_TRUE(window->drawnMenuOpen());
  const DrawnMenu& menu = *window->drawnMenu();
  ASSERT_EQ(menu.label(menu.rowCount() - 1), "Delete");
  window->onKey(true, 0x23, 0, 0, 0, false);  // End
  window->onKey(true, 0x0D, 0, 0, 0, false);  // Return
  test::frameAndPump(*window);
  ASSERT_EQ(fileText("level.tilemap"), "(none)") << "Delete took the file out";
  ctrlKey('Z', 'z');
  EXPECT_NE(fileText("level.tilemap"), "(none)") << "Ctrl+Z brought it back";
}

TEST_F(EditorsWindow, ReplaceAllInAnOpenScriptIsOneStepOfItsUndo) {
  PaneSpot code;
  ASSERT_TRUE(paneOf(kViewCode, &code)) << "main.py shows in the code pane";
  const std::string before = fileText("main.py");
  ASSERT_EQ(klu_chrome_run_command(chrome(), "edit.find-in-project"), 1);
  window->refresh();
  test::frameAndPump(*window);
  PaneSpot find;
  ASSERT_TRUE(paneOf(klu::kViewFind, &find));
  klu_view_find_set(find.view, "player", "hero", 0);
  test::frameAndPump(*window);
  ASSERT_TRUE(clickElement(find, *klu::capi::viewOf(find.view), "find.replace-all"));
  EXPECT_EQ(fileText("main.py"), "hero = 1\n\ndef update():\n    print(hero)\n");
  auto* view = static_cast<klu::code::CodeView*>(klu::capi::viewOf(code.view));
  EXPECT_EQ(view->text(), "hero = 1\n\ndef update():\n    print(hero)\n") << "the pane shows the replacement";
  EXPECT_NE(view->stateBits() & 1, 0) << "the pane can take it back";
  // Ctrl+Z in main.py takes the whole replacement back; the Find pane beside it moved the code pane.
  ASSERT_TRUE(paneOf(kViewCode, &code));
  clickInto(code);
  PaneSpot focused;
  ASSERT_TRUE(window->project()->focusedPane(&focused));
  EXPECT_EQ(focused.view, code.view) << "the click gave main.py the keyboard";
  ctrlKey('Z', 'z');
  EXPECT_EQ(view->text(), before);
  EXPECT_EQ(fileText("main.py"), before) << "the project has the script back";
}

TEST_F(EditorsWindow, ReplaceAllInAScriptNoPaneShowsIsOneStepOfItsUndoWhenItOpens) {
  ProjectSession* session = window->project()->projectSession();
  ASSERT_NE(session, nullptr);
  const std::string enemy = "from main import player\n\nspeed = player * 2\n";
  session->setFile("enemy.py", enemy);
  session->projectChangedElsewhere();
  ASSERT_EQ(klu_chrome_run_command(chrome(), "edit.find-in-project"), 1);
  window->refresh();
  test::frameAndPump(*window);
  PaneSpot find;
  ASSERT_TRUE(paneOf(klu::kViewFind, &find));
  klu_view_find_set(find.view, "player", "hero", 0);
  test::frameAndPump(*window);
  ASSERT_TRUE(clickElement(find, *klu::capi::viewOf(find.view), "find.replace-all"));
  test::frameAndPump(*window);
  const std::string replaced = "from main import hero\n\nspeed = hero * 2\n";
  ASSERT_EQ(fileText("enemy.py"), replaced);
  // enemy.py opens in the code pane later, with the replacement as its own step.
  klu_chrome_open_file(chrome(), "enemy", 2);
  window->project()->pollEvents();
  test::frameAndPump(*window);
  PaneSpot code;
  ASSERT_TRUE(paneOf(kViewCode, &code));
  auto* view = static_cast<klu::code::CodeView*>(klu::capi::viewOf(code.view));
  ASSERT_EQ(view->text(), replaced);
  EXPECT_NE(view->stateBits() & 1, 0) << "the pane can take it back";
  clickInto(code);
  ctrlKey('Z', 'z');
  EXPECT_EQ(view->text(), enemy);
  EXPECT_EQ(fileText("enemy.py"), enemy) << "the project has the script back";
}

TEST_F(EditorsWindow, AShortcutsCharacterIsNotTypedAsWellAsUsed) {
  PaneSpot code;
  ASSERT_TRUE(paneOf(kViewCode, &code));
  clickInto(code);
  auto* view = static_cast<klu::code::CodeView*>(klu::capi::viewOf(code.view));
  // Text typed with no Ctrl arrives as it did.
  window->onText("x");
  test::frameAndPump(*window);
  ASSERT_NE(view->text().find('x'), std::string::npos) << view->text();
  const std::string before = view->text();
  const int codeSize = klu::settings::codeFontSize(false);
  struct Chord {
    unsigned virtualKey;
    int character;
    int sizeAfter;
  };
  for (const Chord& c : {Chord{0xBB, '=', codeSize + 1}, Chord{0xBD, '-', codeSize}, Chord{'0', '0', codeSize}}) {
    ctrlKeyWithItsText(c.virtualKey, c.character);
    EXPECT_EQ(view->text(), before) << "Ctrl+" << char(c.character) << " typed into main.py";
    EXPECT_EQ(klu::settings::codeFontSize(false), c.sizeAfter) << "Ctrl+" << char(c.character);
  }
}

TEST_F(EditorsWindow, AClickOnTheEmptyCanvasBesideTheMapGivesTheTilemapTheKeyboard) {
  PaneSpot map;
  auto* canvas = static_cast<klu::CanvasView*>(openEditor("level.tilemap", klu::kPaneTilemap, kViewTilemap, &map));
  ASSERT_NE(canvas, nullptr);
  // Another pane has the keyboard first.
  PaneSpot other;
  for (int i = 0; window->project()->paneAt(i, &other); ++i)
    if (other.view && other.view != map.view) break;
  ASSERT_NE(other.view, map.view);
  clickInto(other);
  PaneSpot focused;
  ASSERT_TRUE(window->project()->focusedPane(&focused));
  ASSERT_NE(focused.view, map.view);
  // Below the map (4 x 3 cells of 16 pixels), inside the canvas.
  const float x = canvas->originX + 2 * 16 * canvas->zoom, y = canvas->originY + 3 * 16 * canvas->zoom + 20;
  ASSERT_LT(y, canvas->canvasArea.bottom) << "the canvas has room below the map";
  test::clickAt(*window, int(map.x + x), int(map.y + y));
  test::frameAndPump(*window);
  ASSERT_TRUE(window->project()->focusedPane(&focused));
  EXPECT_EQ(focused.view, map.view) << "the click gave the tilemap the keyboard";
  const float fit = canvas->zoom;
  ctrlKey(0xBB, '=');
  EXPECT_GT(canvas->zoom, fit) << "Ctrl+= zooms the map";
}

}  // namespace
}  // namespace klshell
