// The project window's chrome drawn by the CPU renderer: each workspace at
// desktop and touch metrics, light and dark, with the panes' own frames in
// their places, kept as PNG goldens (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "ui/sound/sfx_view.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/workspace_layouts.h"

namespace klshell {
namespace {

// The target must already be begun. Painting order is stacking order: the window's own frame
// first, the panes over it, the overlay last.
void drawChrome(klu::Chrome& chrome, CpuRenderer& r, double time) {
  const KLUFrame* f = chrome.frame(time);
  // Each view's layers are kept apart in the renderer's cache by their owner.
  r.drawList(f, 0, 0, 1, 1);
  // Owner 1 is the window and 2 the overlay, so the panes count from 3. The number goes up before
  // the skip below, so a folded pane still uses one: with the first of three panes folded, the
  // others keep 4 and 5 and do not draw under each other's cached layers.
  unsigned owner = 2;
  for (klu::PaneRecord& p : chrome.panes) {
    ++owner;
    if (!p.laidOut || p.folded) continue;
    r.drawList(p.view->frame(time), int(p.contentRect[0]), int(p.contentRect[1]), 1, owner);
  }
  // The overlay is refreshed and drawn after the panes although its owner number is lower; drawn
  // earlier, the panes would cover it.
  chrome.refresh();
  r.drawList(chrome.overlay.frame(time), 0, 0, 1, 2);
}

// A new sound effect pane starts from a random sound; the goldens hold one.
void fixSoundEffects(klu::Chrome& chrome) {
  for (klu::PaneRecord& p : chrome.panes) {
    // The kind is compared before the cast below, which is unchecked and right only for a SfxView.
    // A pane without a view is passed over.
    if (!p.view || p.view->kind != klu::sound::kSfxViewKind) continue;
    auto* sfx = static_cast<klu::sound::SfxView*>(p.view);
    sfx->rng = 77;
    // The generator is handed to presetRecipe, so it has to be seeded first, and render comes last
    // to work from the new recipe. In another order a random start could reach the golden.
    sfx->recipe = klu::sound::presetRecipe(0, sfx->rng);
    sfx->render();
  }
}

TEST(ChromeRender, EveryWorkspaceInEveryLook) {
  // Indexed by workspace number, so the order must follow the workspaces, and a larger
  // kWorkspaceCount needs another name here or the loop reads past the end.
  const char* names[] = {"code", "pixel_art", "sound", "debug"};
  for (unsigned ws = 0; ws < klu::kWorkspaceCount; ++ws)
    for (int look = 0; look < 4; ++look) {
      // Bit 0 of look is dark and bit 1 is touch: look 2 of workspace 1 gives
      // chrome_pixel_art_touch_light.png.
      bool dark = look & 1, touch = look & 2;
      std::string name = std::string("chrome_") + names[ws] + (touch ? "_touch" : "_desktop") + (dark ? "_dark" : "_light") + ".png";
      SCOPED_TRACE(name);
      klu::Chrome chrome;
      chrome.attach(nullptr);
      chrome.setSystemDarkAll(dark);
      chrome.setTouchAll(touch);
      chrome.resize(1000, 640);
      chrome.setWorkspace(ws);
      // This changes the panes as they stand, so it follows the choice of workspace and comes
      // before the first frame.
      fixSoundEffects(chrome);
      CpuRenderer r;
      const KLUFrame* f = chrome.frame(0);
      ASSERT_TRUE(r.beginTarget(1000, 640, f->background));
      drawChrome(chrome, r, 0);
      test::expectPictureGolden(name, r.pixels(), 1000, 640);
    }
}

// One window goes through both scenes, with the frame time moving on from 0 to 1 to 2. The second
// scene depends on the picker of the first being closed.
TEST(ChromeRender, ThePickerAndAPaneDragOverThePanes) {
  klu::Chrome chrome;
  chrome.attach(nullptr);
  chrome.setSystemDarkAll(false);
  chrome.resize(1000, 640);
  chrome.frame(0);
  chrome.openPicker(2, false);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(1)->background));
  drawChrome(chrome, r, 1);
  test::expectPictureGolden("chrome_picker_light.png", r.pixels(), 1000, 640);

  // The picker is closed and the window refreshed before the pane rectangles are read and the
  // press is sent, so that the press is meant for the header and not for the picker.
  chrome.closePicker();
  chrome.refresh();
  const klu::PaneRecord& files = chrome.panes[0];
  KLUEvent e{};
  e.type = klu::kEventPointerDown;
  // Rectangles are left, top, right, bottom. The press lands 90 in from the header's left edge,
  // halfway down.
  e.x = files.headerRect[0] + 90;
  e.y = (files.headerRect[1] + files.headerRect[3]) / 2;
  chrome.handleEvent(&e);
  // The same event is sent again with a new type and place; its other fields stay zero.
  e.type = klu::kEventPointerDrag;
  const klu::PaneRecord& code = chrome.panes[1];
  // The drag ends 60 short of the right edge of pane 1, at mid height, well away from where it
  // began.
  e.x = code.contentRect[2] - 60;
  e.y = (code.contentRect[1] + code.contentRect[3]) / 2;
  chrome.handleEvent(&e);
  // Without this a press that missed the header would show up only as a puzzling picture
  // difference.
  ASSERT_TRUE(chrome.paneDrag.dragging);
  ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(2)->background));
  drawChrome(chrome, r, 2);
  test::expectPictureGolden("chrome_pane_drag_light.png", r.pixels(), 1000, 640);
}

TEST(ChromeRender, CompactOnANarrowIpadWithItsTray) {
  klu::Chrome chrome;
  chrome.attach(nullptr);
  chrome.setSystemDarkAll(false);
  chrome.setTouchAll(true);
  chrome.setPlatformAll(2);
  chrome.resize(600, 800);
  chrome.setWorkspace(1);
  // The frame is asked for on the left of the && so that it is built before compact is read.
  ASSERT_TRUE(chrome.frame(0) && chrome.compact);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(600, 800, chrome.frame(1)->background));
  drawChrome(chrome, r, 1);
  test::expectPictureGolden("chrome_compact_pixel_art_touch_light.png", r.pixels(), 600, 800);
}

TEST(ChromeRender, TheAiChipWhileTheAppWorks) {
  for (int dark = 0; dark < 2; ++dark) {
    klu::Chrome chrome;
    chrome.attach(nullptr);
    chrome.setSystemDarkAll(dark);
    chrome.resize(1000, 640);
    // The name is cut to the field with its end mark kept; sizeof gives the room only because
    // aiAppName is an array in the window itself.
    std::snprintf(chrome.aiAppName, sizeof chrome.aiAppName, "%s", "Claude");
    chrome.aiState = 2;
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(0)->background));
    drawChrome(chrome, r, 0);
    test::expectPictureGolden(dark ? "chrome_ai_working_dark.png" : "chrome_ai_working_light.png", r.pixels(), 1000,
                              640);
  }
}

// A paused game whose code changed: the Preview offers Reload and Debug.
TEST(ChromeRender, ThePreviewOffersReloadAndDebugWhilePausedWithChangedCode) {
  for (int touch = 0; touch < 2; ++touch) {
    klu::Chrome chrome;
    chrome.attach(nullptr);
    chrome.setTouchAll(touch);
    chrome.resize(1600, 640);
    fixSoundEffects(chrome);
    // The paused state is written straight into the window, with no session behind it: all three
    // values together make the scene.
    chrome.focus.runState = 2;
    chrome.focus.pauseCount = 1;
    chrome.focus.codeChanged = 1;
    // The fields above were set directly, so the new layout is asked for by hand before the frame
    // is built.
    chrome.relayout = 1;
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(1600, 640, chrome.frame(0)->background));
    drawChrome(chrome, r, 0);
    test::expectPictureGolden(touch ? "chrome_preview_paused_touch.png" : "chrome_preview_paused_desktop.png",
                              r.pixels(), 1600, 640);
  }
}

// The on-screen keyboard folds the Preview under the Code pane; the running
// game peeks in the Code pane's corner (the shell paints the game into the
// black frame).
TEST(ChromeRender, TheGamePeekOverTheCodePaneWhileTheKeyboardIsUp) {
  // Settings are shared by the whole process; resetAll at the end of the test keeps this layout
  // out of the tests that follow.
  klu::settings::set(klu::settings::kTouchKeyboardLayout, 2);
  klu::game::Session session;
  session.putText("main.py", "def update():\n    pass\n");
  session.start(0);
  klu::Chrome chrome;
  chrome.attach(nullptr);
  chrome.setSystemDarkAll(false);
  chrome.setTouchAll(true);
  // The session is declared before the window and so outlives it; the window is still detached
  // from it at the end.
  chrome.setSession(&session);
  chrome.layout.clear();
  // The panes are made in named locals: a call's arguments are worked out
  // in another order by another compiler, and the Code pane must be pane 1.
  klu::LayoutNode* code = chrome.layout.newPane(klu::kPaneCode);
  klu::LayoutNode* preview = chrome.layout.newPane(klu::kPanePreview);
  chrome.layout.root = chrome.layout.newSplit(1, 0.5, code, preview);
  chrome.layout.focused = 1;
  chrome.layoutChanged(false);
  // The keyboard takes 300 of the 1000 points of height, so the target below is 1000 - 300 = 700
  // high and shows just the part above it.
  chrome.keyboardInset = 300;
  chrome.keyboardShown = 1;
  chrome.resize(1000, 1000);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(1000, 700, chrome.frame(0)->background));
  drawChrome(chrome, r, 0);
  // Pane numbers start at 1, so 0 stands for no peek. It is read after drawing, when the layout
  // has been worked out.
  EXPECT_NE(chrome.peekPane, 0u);
  test::expectPictureGolden("chrome_game_peek_touch_light.png", r.pixels(), 1000, 700);
  chrome.setSession(nullptr);
  klu::settings::resetAll();
}

// After an update: the note at the bottom right and the What's New panel.
TEST(ChromeRender, TheUpdateNoteAndTheWhatsNewPanel) {
  for (int look = 0; look < 2; ++look) {
    klu::Chrome chrome;
    chrome.attach(nullptr);
    chrome.setSystemDarkAll(look == 1);
    chrome.resize(1000, 640);
    fixSoundEffects(chrome);
    chrome.noteShown = 1;
    chrome.relayout = 1;
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(0)->background));
    drawChrome(chrome, r, 0);
    test::expectPictureGolden(look ? "chrome_update_note_dark.png" : "chrome_update_note_light.png", r.pixels(), 1000,
                              640);
    // The panel opens through its command in the same window, so the second picture also checks
    // that the command id is known.
    ASSERT_TRUE(chrome.runCommandById("help.whats-new"));
    ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(1)->background));
    drawChrome(chrome, r, 1);
    test::expectPictureGolden(look ? "chrome_whats_new_dark.png" : "chrome_whats_new_light.png", r.pixels(), 1000, 640);
  }
}

// A picture used by two scripts: its pane's header counts the uses, and the
// button opens the list of the lines.
TEST(ChromeRender, TheUsedInCodeButtonAndItsList) {
  // Both looks share this session, so each window lets go of it before the next one is made.
  klu::game::Session session;
  std::vector<uint32_t> pixels(16 * 16, 0x3f8fdfffu);
  session.putFile("hero.png", klu::encodePng(pixels.data(), 16, 16));
  session.putText("main.py", "def start():\n    hero = Sprite(\"hero\")\n");
  // The two scripts name the picture in different ways, with double quotes and with single quotes
  // plus a tile, and both should be counted as uses.
  session.putText("player.py", "import kelto\n\nsprite = Sprite('hero', tile=(0, 0, 16, 16))\n");
  for (int dark = 0; dark < 2; ++dark) {
    klu::Chrome chrome;
    chrome.attach(nullptr);
    chrome.setSystemDarkAll(dark);
    chrome.setSession(&session);
    chrome.layout.clear();
    // The Sprite pane is made first and so is pane 1, the number used by addTab, the button's id
    // and the menu call below. Swapping these two lines would break all three.
    klu::LayoutNode* sprite = chrome.layout.newPane(klu::kPaneSprite);
    klu::LayoutNode* code = chrome.layout.newPane(klu::kPaneCode);
    chrome.layout.root = chrome.layout.newSplit(0, 0.7, sprite, code);
    chrome.layout.focused = 1;
    chrome.layout.makeMain(2);
    chrome.layout.addTab(1, "hero.png");
    chrome.layoutChanged(false);
    chrome.resize(1000, 640);
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(0)->background));
    // The button has a place only once a frame has been built, which the beginTarget line above
    // does. A missing element gives a negative index, caught before the cast to unsigned.
    const int button = chrome.elements.indexOf(klu::elementId("pane.1.used-in-code"));
    ASSERT_GE(button, 0);
    // The list opens from the button's left edge, 4 below its bottom.
    ASSERT_TRUE(chrome.openUsedInCodeMenu(1, chrome.elements[uint32_t(button)].rect.left,
                                          chrome.elements[uint32_t(button)].rect.bottom + 4, false));
    ASSERT_TRUE(r.beginTarget(1000, 640, chrome.frame(1)->background));
    drawChrome(chrome, r, 1);
    test::expectPictureGolden(dark ? "chrome_used_in_code_dark.png" : "chrome_used_in_code_light.png", r.pixels(), 1000,
                              640);
    chrome.setSession(nullptr);
  }
}

}  // namespace
}  // namespace klshell
