// The touch keyboard in a hidden project window, driven as a person's
// fingers, pen and mouse reach it: only a finger's tap into the code asks
// for the keyboard, a tap on the Console puts it away, a docked keyboard
// shortens the panes by the height it covers (nothing for one that floats
// or is narrower than the window), and a caret under the keyboard is
// scrolled clear above it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "shells/desktop/input/touch_keyboard.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/text_state.h"

namespace klshell {
namespace {

constexpr int kWidth = 1200, kHeight = 800;
constexpr int kConsole = 6;

// What the window asked of the system's keyboard.
struct RecordingPane final : InputPaneWatcher {
  int* shows;
  int* hides;
  RecordingPane(int* s, int* h) : shows(s), hides(h) {}
  bool tryShow() override {
    ++*shows;
    return true;
  }
  bool tryHide() override {
    ++*hides;
    return true;
  }
};

std::string longScript() {
  std::string text;
  for (int n = 1; n <= 200; ++n) text += "# line " + std::to_string(n) + " of a long file, for scrolling\n";
  return text;
}

struct TouchKeyboardWindow : ::testing::Test {
  klu::testing::TempDir prefs, folder, library;
  std::unique_ptr<AppWindow> window;
  int shows = 0, hides = 0;

  void SetUp() override {
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"k1\"}}");
    folder.write("main.py", longScript());
    std::string error;
    window = test::projectWindow(prefs.path(), folder.path(), library.path(), kWidth, kHeight, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_NE(window->touchKeyboard(), nullptr);
    window->touchKeyboard()->watcher = std::make_unique<RecordingPane>(&shows, &hides);
  }
  void TearDown() override {
    if (window) window->close();
  }
  TouchKeyboard& keyboard() { return *window->touchKeyboard(); }
  bool pane(int viewKind, PaneSpot* out) {
    for (int i = 0; window->project()->paneAt(i, out); ++i)
      if (out->viewKind == viewKind && out->shown && out->width > 0) return true;
    return false;
  }
  float panesBottom() {
    float bottom = 0;
    PaneSpot spot;
    for (int i = 0; window->project()->paneAt(i, &spot); ++i)
      if (spot.shown) bottom = std::fmax(bottom, spot.y + spot.height);
    return bottom;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) test::frameAndPump(*window);
  }
  void send(WindowEventKind kind, float x, float y, int64_t id, bool inContact = false) {
    WindowEvent e;
    e.kind = kind;
    e.x = int(std::lround(x));
    e.y = int(std::lround(y));
    e.fingerId = id;
    e.inContact = inContact;
    e.pressure = inContact ? 0.5f : 0;
    e.button = kind == WindowEventKind::pointerMove ? 0 : 1;
    window->handleEvent(e);
  }
  void fingerTap(float x, float y, int64_t id = 4401) {
    send(WindowEventKind::fingerDown, x, y, id, true);
    send(WindowEventKind::fingerUp, x, y, id);
    frames(2);
  }
  void mouseClick(float x, float y) {
    send(WindowEventKind::pointerMove, x, y, 0);
    send(WindowEventKind::pointerDown, x, y, 0);
    send(WindowEventKind::pointerUp, x, y, 0);
    frames(2);
  }
  void penTap(float x, float y) {
    send(WindowEventKind::penMove, x, y, 4300);
    send(WindowEventKind::penDown, x, y, 4300, true);
    send(WindowEventKind::penUp, x, y, 4300);
    frames(2);
  }
  ScreenRect client() {
    ScreenRect r;
    EXPECT_TRUE(keyboard().host->clientScreenRect(&r));
    return r;
  }
  // The code view's caret on the screen, as the person sees it drawn.
  ScreenRect caret() {
    PaneSpot code;
    if (!pane(kViewCode, &code)) return {};
    const KLUTextState* s = klu_view_text_state(code.view);
    return keyboard().host->toScreen(s->caretX, s->caretY, std::fmax(s->caretWidth, 1.0f),
                                     std::fmax(s->caretHeight, 1.0f));
  }
};

TEST(KeyboardLayoutHeight, NeverLeavesTheContentLessThan200Points) {
  struct Case {
    float client, covered, expected;
  };
  const Case cases[] = {{800, 0, 800}, {800, 300, 500}, {600, 450, 200}, {600, 400, 200},
                        {150, 0, 150}, {150, 100, 150}, {201, 0, 201}, {800, 800, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.client) + " - " + std::to_string(c.covered));
    EXPECT_FLOAT_EQ(keyboardLayoutHeight(c.client, c.covered), c.expected);
  }
}

TEST_F(TouchKeyboardWindow, OnlyAFingersTapIntoTheCodeAsksForTheKeyboard) {
  PaneSpot code, console;
  ASSERT_TRUE(pane(kViewCode, &code));
  ASSERT_TRUE(pane(kConsole, &console));
  const float x = code.x + 0.5f * code.width, y = code.y + 0.5f * code.height;
  mouseClick(x, y);
  EXPECT_EQ(shows, 0) << "a mouse's click never asks";
  penTap(x + 30, y);
  EXPECT_EQ(shows, 0) << "nor a pen's tap";
  fingerTap(x, y);
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(keyboard().shown());
  fingerTap(x + 20, y);
  EXPECT_EQ(shows, 1) << "a second tap while it shows asks nothing";
  // The Console takes no text: a finger's tap there puts the keyboard away.
  fingerTap(console.x + 0.5f * console.width, console.y + 0.6f * console.height, 4403);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(keyboard().shown());
  fingerTap(console.x + 0.4f * console.width, console.y + 0.6f * console.height, 4403);
  EXPECT_EQ(shows, 1) << "a finger's tap where nothing takes text never asks";
  EXPECT_EQ(hides, 1);
}

TEST_F(TouchKeyboardWindow, ADockedKeyboardShortensThePanesByTheHeightItCovers) {
  const float b0 = panesBottom();
  ASSERT_GT(b0, 500);
  const ScreenRect c = client();
  struct Case {
    const char* what;
    ScreenRect rect;
    float covered;
  };
  const Case cases[] = {
      {"full width, docked", {c.left, c.bottom - 300, c.right, c.bottom}, 300},
      {"wider than the window, past its bottom", {c.left - 200, c.bottom - 300, c.right + 200, c.bottom + 40}, 300},
      {"within a pixel of the edges", {c.left + 1, c.bottom - 250, c.right - 1, c.bottom - 1}, 250},
      {"narrower than the window on the left", {c.left + 2, c.bottom - 300, c.right, c.bottom}, 0},
      {"narrower than the window on the right", {c.left, c.bottom - 300, c.right - 2, c.bottom}, 0},
      {"not reaching the bottom", {c.left, c.bottom - 300, c.right, c.bottom - 2}, 0},
      {"its top at the window's bottom", {c.left, c.bottom, c.right, c.bottom + 300}, 0},
      {"higher than the window", {c.left, c.top - 50, c.right, c.bottom}, float(kHeight)},
      {"inverted", {c.left, c.bottom, c.right, c.bottom - 300}, 0},
      {"none", {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    keyboard().onInputPane(k.rect);
    frames(2);
    EXPECT_NEAR(keyboard().coveredHeightPoints(), k.covered, 0.01);
    // The content keeps at least 200 points, the panes end above the keyboard.
    const float shortened = float(kHeight) - keyboardLayoutHeight(float(kHeight), k.covered);
    EXPECT_NEAR(panesBottom(), b0 - shortened, 0.5);
  }
}

TEST_F(TouchKeyboardWindow, ADockedKeyboardScrollsTheCaretClearAboveIt) {
  PaneSpot code;
  ASSERT_TRUE(pane(kViewCode, &code));
  fingerTap(code.x + 0.5f * code.width, code.y + 0.85f * code.height);
  const ScreenRect c = client(), before = caret();
  const ScreenRect docked{c.left - 200, c.bottom - 300, c.right + 200, c.bottom + 40};
  ASSERT_GT(before.bottom, docked.top) << "the caret starts under where the keyboard comes";
  keyboard().onInputPane(docked);
  frames(5);
  const ScreenRect after = caret();
  EXPECT_LE(after.bottom, docked.top);
  EXPECT_GT(after.top, c.top) << "and it is still in the window";
  // Put away, the panes have the whole window again and the caret stays where it was scrolled to.
  keyboard().onInputPane({});
  frames(3);
  EXPECT_EQ(keyboard().coveredHeightPoints(), 0);
  EXPECT_LE(caret().bottom, docked.top);
}

TEST_F(TouchKeyboardWindow, AFloatingKeyboardLeavesThePanesButMovesTheCaretClear) {
  PaneSpot code;
  ASSERT_TRUE(pane(kViewCode, &code));
  const float b0 = panesBottom();
  // Down the script first, so there is room to scroll up to.
  fingerTap(code.x + 0.4f * code.width, code.y + 0.9f * code.height);
  window->onWheel(-10, false, int(code.x + 100), int(code.y + 100), 0);
  frames(2);
  fingerTap(code.x + 0.4f * code.width, code.y + 0.5f * code.height);
  const ScreenRect d0 = caret();
  const ScreenRect floating{d0.left - 150, d0.top - 30, d0.left + 450, d0.top + 220};
  keyboard().onInputPane(floating);
  frames(5);
  EXPECT_EQ(keyboard().coveredHeightPoints(), 0);
  EXPECT_NEAR(panesBottom(), b0, 0.5) << "a floating keyboard shortens nothing";
  const ScreenRect d1 = caret();
  EXPECT_LE(d1.bottom, floating.top);
  // Nothing moved since: later frames leave the caret where it is.
  frames(5);
  EXPECT_EQ(caret(), d1);
}

}  // namespace
}  // namespace klshell
