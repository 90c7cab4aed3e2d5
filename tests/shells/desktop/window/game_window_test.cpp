// The game window: its size and the scene's place in it, and on a real X
// server the running game's picture as the display holds it, equal to the
// game renderer's read-back and kept as a golden (KELTO_UPDATE_GOLDEN=1).
#include "shells/desktop/window/game_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/shells/test_support/picture_golden.h"
#include "tests/shells/test_support/xvfb_display.h"
#include "shells/platform/devices/window_capture_x11.h"
#include "shells/cpu_render/screenshot_requests.h"
#include "support/picture/png_image.h"
#include "shells/desktop/input/key_codes.h"
#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

TEST(GameWindow, OpensAtWholeMagnificationsAndLetterboxesTheScene) {
  struct Size {
    int w, h;
    float scale;
    int width, height;
  };
  // In the first three cases the window is the largest whole multiple of the scene that fits 960 x
  // 540: 3 x 320, 2 x 400, 1 x 640. A display scale of 1.5 then turns 960 x 540 into 1440 x 810,
  // and a scene without a size gets 960 x 540.
  for (const Size& s : {Size{320, 180, 1, 960, 540}, Size{400, 225, 1, 800, 450}, Size{640, 360, 1, 640, 360},
                        Size{320, 180, 1.5f, 1440, 810}, Size{0, 0, 0, 960, 540}}) {
    int width = 0, height = 0;
    gameWindowClientSize(s.w, s.h, s.scale, &width, &height);
    EXPECT_EQ(width, s.width);
    EXPECT_EQ(height, s.height);
  }
  // 1000 / 320 is 3.125 and 540 / 180 is 3, so the scene is shown three times as large and the 40
  // spare columns are split, 20 on each side.
  SceneRect a = placeScene(1000, 540, 320, 180);
  EXPECT_EQ(a.left, 20);
  EXPECT_EQ(a.top, 0);
  EXPECT_EQ(a.right - a.left, 960);
  // 900 / 320 is 2.8, which rounds down to 2. The scene takes 640 x 360, leaving (900 - 640) / 2 =
  // 130 at the left and (540 - 360) / 2 = 90 at the top.
  SceneRect b = placeScene(900, 540, 320, 180);
  EXPECT_EQ(b.left, 130);
  EXPECT_EQ(b.top, 90);
  EXPECT_EQ(b.right - b.left, 640);
  SceneRect c = placeScene(160, 100, 320, 180);  // smaller than the game: shrunk by the exact ratio
  // The ratio is 160 / 320 = 0.5, so the scene is 160 x 90 and the ten spare rows put its top at
  // 5.
  EXPECT_EQ(c.right - c.left, 160);
  EXPECT_EQ(c.bottom - c.top, 90);
  EXPECT_EQ(c.top, 5);
}

// The text goes over as bytes with a length, so its end does not depend on a terminating zero.
void put(KLUGame* g, const char* path, const std::string& text) {
  klu_game_set_file(g, path, reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
}

TEST(GameWindow, TheDisplayShowsTheGamesPictureWithItsEffects) {
  // Declared ahead of the window, so the X server is torn down after the window that is connected
  // to it.
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  KLUGame* game = klu_game_create();
  put(game, "settings.keltoproj",
      R"({"sceneSize": {"width": 320, "height": 180},
          "render": {"enabled": true, "bloom": {"enabled": true, "intensity": 0.6},
                     "scanlines": {"enabled": true, "intensity": 0.5},
                     "vignette": {"enabled": true, "intensity": 0.8}}})");
  put(game, "main.py",
      "def update():\n"
      "    draw.rect(0, 0, 320, 180, fill=(0.1, 0.12, 0.3))\n"
      "    draw.rect(40, 110, 240, 30, fill=(0.3, 0.7, 0.2))\n"
      "    draw.rect(140, 60, 40, 40, fill=(1, 0.9, 0.3))\n"
      "    draw.rect(60, 40, 16, 16, fill=(1, 0.3, 0.3))\n");
  klu_game_run(game);
  ASSERT_EQ(klu_game_state(game), 1);
  // Time is passed in as an argument, so the steps the game takes do not hang on how fast the test
  // machine is.
  klu_game_update(game, 100);
  klu_game_update(game, 100.1);
  GameRenderer renderer;
  GameWindow window;
  bool closed = false;
  // Stays false through the detach below: taking the window off the game is not the same as the
  // user closing it.
  window.onClosed = [&] { closed = true; };
  std::string error;
  ASSERT_TRUE(window.create(game, &renderer, "Moonlit Meadow - Kelto", 1, {}, &error)) << error;
  EXPECT_EQ(klu_game_window_open(game), 1);
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  bool captured = false;
  // Pausing keeps the game's picture still. The loop below draws and captures several times, and a
  // game that moved on between the two could not be compared with the read-back.
  klu_game_set_paused(game, 1);  // one picture, drawn and captured
  // A loaded X server may hand back the window before the presented picture
  // reached it; the picture is read again until it settles.
  for (int tries = 0; tries < 50; ++tries) {
    window.pumpEvent(20);
    window.frame(100.1);
    captured = captureWindow(window.x11Window(), &shown, &w, &h, false);
    // Leaves the loop as soon as the display holds the window's own picture. If the tries run out,
    // the last capture goes on to the checks below, which then report the difference.
    if (captured && shown == window.shown()) break;
  }
  ASSERT_TRUE(captured);
  ASSERT_EQ(w, 960);
  ASSERT_EQ(h, 540);
  EXPECT_EQ(shown, window.shown()) << "the display holds the frame's picture";
  std::vector<uint8_t> rgba;
  int rw = 0, rh = 0;
  // A scale of 3 makes the read-back 960 x 540, the size of the window, so both buffers can be
  // walked with one index.
  ASSERT_TRUE(renderer.readPixels(klu_game_picture(game), gameImageLookup, game, 3, &rgba, &rw, &rh));
  ASSERT_EQ(rw, 960);
  int worst = 0;
  std::vector<uint32_t> asRgba(size_t(w) * size_t(h));
  for (size_t i = 0; i < asRgba.size(); ++i) {
    // The read-back is in the order red, green, blue and the capture in the order blue, green,
    // red, hence 2 - c. For red, c is 0 and byte 0 is compared with byte 2. worst ends as the
    // largest difference of a channel in the whole picture.
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(rgba[i * 4 + c]) - int(shown[i * 4 + 2 - c])));
    // Packs the captured bytes as 0xRRGGBBAA for the golden: bytes 10 20 30 become 0x302010FF.
    // Alpha is set to opaque, and the capture's fourth byte is not used.
    asRgba[i] = (uint32_t{shown[i * 4 + 2]} << 24) | (uint32_t{shown[i * 4 + 1]} << 16) |
                (uint32_t{shown[i * 4]} << 8) | 0xFF;
  }
  EXPECT_LE(worst, 1) << "the window shows what a screenshot reads back";
  test::expectPictureGolden("window/game-window-xvfb.png", asRgba, w, h);
  EXPECT_FALSE(window.needsRedraw()) << "paused, nothing new";
  // Detaching clears the game's open-window mark without calling onClosed. The window itself still
  // has to be closed afterwards, and SDL is shut down only once that is done.
  window.detach();
  EXPECT_EQ(klu_game_window_open(game), 0);
  EXPECT_FALSE(closed);
  window.close();
  SdlWindow::shutDown();
  klu_game_destroy(game);
}

// A moving box redraws only the window pixels it reaches, and the window
// then holds what a whole frame's picture reads back, with each effect.
TEST(GameWindow, AMovingGameShowsWhatAWholeFrameWouldWithEachEffect) {
  struct Case {
    const char* what;
    const char* render;
  };
  // The cases differ in how far a changed scene pixel reaches. Without effects it stays in its own
  // place, a bloom spreads it to its neighbours, and curvature and aberration move it elsewhere. A
  // redrawn area that is too small leaves old pixels in the window.
  const Case cases[] = {
      {"no effects", R"({"enabled": false})"},
      {"glow, scan lines and vignette",
       R"({"enabled": true, "bloom": {"enabled": true, "intensity": 0.6},
           "scanlines": {"enabled": true, "intensity": 0.5}, "vignette": {"enabled": true, "intensity": 0.8}})"},
      {"curvature and colour fringes",
       R"({"enabled": true, "curvature": {"enabled": true, "intensity": 0.5},
           "aberration": {"enabled": true, "intensity": 0.5}})"},
  };
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KLUGame* game = klu_game_create();
    // The case's JSON goes in as the value of "render", and the added brace closes the outer
    // object.
    put(game, "settings.keltoproj",
        std::string(R"({"sceneSize": {"width": 320, "height": 180}, "render": )") + c.render + "}");
    // The position sits in a one-element list so that update() can change it without a global
    // statement. The box moves three scene pixels a step, which is nine window pixels at this
    // size.
    put(game, "main.py",
        "at = [0]\n"
        "def update():\n"
        "    at[0] = at[0] + 3\n"
        "    draw.rect(0, 0, 320, 180, fill=(0.2, 0.25, 0.3))\n"
        "    draw.rect(40, 110, 240, 30, fill=(0.3, 0.7, 0.2))\n"
        "    draw.rect(20 + at[0], 60, 20, 20, fill=(1, 0.9, 0.3))\n");
    klu_game_run(game);
    ASSERT_EQ(klu_game_state(game), 1);
    GameRenderer renderer;
    GameWindow window;
    std::string error;
    ASSERT_TRUE(window.create(game, &renderer, "Moving Box", 1, {}, &error)) << error;
    double now = 100;
    int differing = 0;
    for (int frame = 0; frame < 12; ++frame) {
      now += 1.0 / 30;  // a step or two each frame
      window.pumpEvent(0);
      window.frame(now);
      std::vector<uint8_t> rgba;
      int rw = 0, rh = 0;
      // Reads the game's whole picture at the window's size, as the measure for a window that was
      // updated in parts.
      ASSERT_TRUE(renderer.readPixels(klu_game_picture(game), gameImageLookup, game, 3, &rgba, &rw, &rh));
      const std::vector<uint8_t>& shown = window.shown();
      // Has to stop the test when it fails, because the loop below indexes both buffers by the
      // size of one.
      ASSERT_EQ(shown.size(), rgba.size());
      for (size_t i = 0; i < rgba.size(); i += 4) {
        // Red and blue are swapped between the two buffers, as in the test above, and alpha is not
        // compared. Here the colours must be equal with no tolerance, so that a stale pixel cannot
        // pass as a rounding difference.
        const bool same = shown[i] == rgba[i + 2] && shown[i + 1] == rgba[i + 1] && shown[i + 2] == rgba[i];
        differing += same ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike the whole frame's";
    // The comparison alone would also pass if the box stood still; twelve presents for twelve
    // frames show that new pictures did reach the window.
    EXPECT_GE(window.presents, 12u) << "each frame showed the box moved";
    window.close();
    klu_game_destroy(game);
  }
  // Shut down after the last case, not inside the loop, since the next case opens another window.
  SdlWindow::shutDown();
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

TEST(ScreenshotRequests, AreAnsweredWithThePictureAtTheirScale) {
  KLUGame* game = klu_game_create();
  put(game, "main.py", "def update():\n    draw.rect(0, 0, 20, 30, fill=(1, 0, 0))\n");
  GameRenderer renderer;
  // With no request waiting, serving returns false, so it can be called without asking first.
  EXPECT_FALSE(serveScreenshotRequest(&renderer, game)) << "no request yet";
  klu_game_run(game);
  klu_game_update(game, 10);
  klu_game_update(game, 10.1);
  klu_game_request_screenshot(game);
  int scale = 0;
  // A waiting request has a number other than 0, and the call also writes the scale the picture is
  // wanted at. After serving, the same call must give 0, or the request would be answered again.
  ASSERT_NE(klu_game_screenshot_request(game, &scale), 0);
  EXPECT_TRUE(serveScreenshotRequest(&renderer, game));
  int after = 0;
  EXPECT_EQ(klu_game_screenshot_request(game, &after), 0) << "answered";
  unsigned length = 0, serial = 0;
  const uint8_t* png = klu_game_screenshot(game, &length, &serial);
  ASSERT_NE(png, nullptr);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(klu::decodePng(png, static_cast<int>(length), pixels, &w, &h));
  const KLUGamePicture* picture = klu_game_picture(game);
  // The answer is measured in scene pixels times the requested scale, independent of any window,
  // as none is open here.
  EXPECT_EQ(w, picture->sceneWidth * scale);
  EXPECT_EQ(h, picture->sceneHeight * scale);
  // Decoded pixels are 0xRRGGBBAA. The rectangle starts at the scene's corner, so pixel 0 is full
  // red with full alpha. At the end of the first row only the alpha byte is checked.
  EXPECT_EQ((*pixels)[0], 0xFF0000FFu) << "the red half, opaque";
  EXPECT_EQ((*pixels)[size_t(w) - 1] & 0xFF, 0xFFu);
  klu_game_destroy(game);
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// Builds the event by hand and passes it straight to onKey, so the checks do not depend on a
// keyboard layout or on the X server's timing.
WindowEvent key(WindowEventKind kind, unsigned virtualKey, int character, unsigned modifiers = 0, int digit = 0) {
  WindowEvent e;
  e.kind = kind;
  e.virtualKey = virtualKey;
  e.character = character;
  e.modifiers = modifiers;
  e.digit = digit;
  return e;
}

TEST(GameWindow, KeysReachTheGameAsEngineKeysAndCtrlWClosesTheWindow) {
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  KLUGame* game = klu_game_create();
  put(game, "main.py", "def update():\n    draw.rect(0, 0, 10, 10, fill=(1, 1, 1))\n");
  klu_game_run(game);
  ASSERT_EQ(klu_game_state(game), 1);
  klu_game_update(game, 100);
  GameRenderer renderer;
  GameWindow window;
  int closed = 0;
  window.onClosed = [&] { ++closed; };
  std::string error;
  ASSERT_TRUE(window.create(game, &renderer, "Keys - Kelto", 1, {false, false}, &error)) << error;
  window.frame(100.05);
  // This refers to the session's live input, so each check below reads what the last onKey call
  // left there. No frame is run between the key events.
  const auto& keys = klu::capi::session(game)->pendingInput().keyDown;
  // The engine's key numbers, which index keyDown and differ from the virtual-key codes in the
  // events: the Left arrow arrives as 0x25 and is stored at 50.
  constexpr unsigned kA = 1, kW = 23, kThree = 30, kLeft = 50, kLeftShift = 37;
  constexpr unsigned kShift = 1, kCtrl = 8;
  const WindowEventKind down = WindowEventKind::keyDown, up = WindowEventKind::keyUp;

  EXPECT_FALSE(window.onKey(key(down, 0xA0, 0, kShift))) << "Shift alone sends nothing";
  EXPECT_EQ(keys[kLeftShift], 0);
  EXPECT_FALSE(window.onKey(key(down, 0x14, 0))) << "nor does Caps Lock";
  EXPECT_TRUE(window.onKey(key(down, 0x41, 'A', kShift)));
  EXPECT_EQ(keys[kA], 1);
  EXPECT_EQ(keys[kLeftShift], 1) << "Shift comes with the key it modifies";
  // The release carries a small 'a' although the press carried 'A'. Both must lead to the same
  // engine key, or A would stay held once Shift is let go first.
  EXPECT_TRUE(window.onKey(key(up, 0x41, 'a')));
  EXPECT_EQ(keys[kA], 0);
  EXPECT_TRUE(window.onKey(key(down, 0x25, 0)));
  EXPECT_EQ(keys[kLeft], 1) << "the Left arrow";
  // A top-row digit counts by its place, whatever the layout types there.
  EXPECT_TRUE(window.onKey(key(down, 0, '"', kShift, '3')));
  // The event has no virtual key and its character is a quotation mark, so the digit field alone
  // leads to the 3 key.
  EXPECT_EQ(keys[kThree], 1);
  // A letter key the layout gives no character for still counts as its letter.
  EXPECT_TRUE(window.onKey(key(down, 0x57, 0)));
  EXPECT_EQ(keys[kW], 1);
  // W is released here so that the AltGr check below starts from 0 and not from this press.
  EXPECT_TRUE(window.onKey(key(up, 0x57, 0)));
  EXPECT_FALSE(window.onKey(key(down, 0, 7))) << "a control character is not a key of the game";

  // AltGr reports neither Ctrl nor Alt, so AltGr+W is a plain W.
  EXPECT_TRUE(window.onKey(key(down, 0x57, 'w', modifierBits(false, true, true, false, true))));
  EXPECT_EQ(keys[kW], 1);
  // If AltGr were taken for Ctrl and Alt, its Ctrl could turn this W into the closing shortcut;
  // the window must still be open and onClosed not called.
  EXPECT_TRUE(window.open());
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(window.onKey(key(down, 0x57, 'W', kShift | kCtrl))) << "Ctrl+Shift+W";
  EXPECT_FALSE(window.open());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(klu_game_window_open(game), 0);
  // Closing a window that Ctrl+W has already closed must not call onClosed again. The count of 2
  // further down, after the second window's own closing, proves it.
  window.close();

  // The same game and renderer serve a second window once the first is closed.
  GameWindow second;
  second.onClosed = [&] { ++closed; };
  ASSERT_TRUE(second.create(game, &renderer, "Keys - Kelto", 1, {false, false}, &error)) << error;
  EXPECT_TRUE(second.onKey(key(down, 0x57, 'w', kCtrl)));
  EXPECT_FALSE(second.open());
  EXPECT_EQ(closed, 2);
  second.close();
  SdlWindow::shutDown();
  klu_game_destroy(game);
}

TEST(KeyCodes, NameTheShellsKeysAndTheModifiers) {
  // Pairs of virtual key and the shell's own code. The function keys run on without a gap, 0x70
  // giving 16 and 0x7B giving 16 + 11 = 27; 0x7C, just past them, gives 0, as do the letter and
  // digit keys.
  const std::pair<unsigned, int> named[] = {{0x08, 6},  {0x09, 9},  {0x0D, 8},  {0x1B, 7},  {0x20, 10},
                                            {0x21, 14}, {0x22, 15}, {0x23, 12}, {0x24, 11}, {0x25, 2},
                                            {0x26, 4},  {0x27, 3},  {0x28, 5},  {0x2E, 13}, {0x70, 16},
                                            {0x7B, 27}, {0x41, 0},  {0x7C, 0},  {0x30, 0}};
  for (auto [vk, code] : named) EXPECT_EQ(keyCodeFor(vk), code) << vk;
  // Caps Lock (0x14) counts as a modifier too, which fits the window test above, where it sends
  // nothing to the game.
  for (unsigned vk : {0x10u, 0x11u, 0x12u, 0xA0u, 0xA5u, 0x14u, 0x5Bu, 0x5Cu}) EXPECT_TRUE(isModifierKey(vk)) << vk;
  for (unsigned vk : {0x41u, 0x20u, 0x0Du}) EXPECT_FALSE(isModifierKey(vk)) << vk;
  // The four bits are 1, 2, 4 and 8, together 15. With AltGr the bits for Alt and Ctrl (4 and 8)
  // are dropped, leaving 1 + 2 = 3.
  EXPECT_EQ(modifierBits(true, true, true, true, false), 15u);
  EXPECT_EQ(modifierBits(true, true, true, true, true), 3u) << "AltGr keeps only Shift and Windows";
}

}  // namespace
}  // namespace klshell
