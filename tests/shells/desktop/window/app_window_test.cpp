// The kelto window run as a person runs it, under an X server of its own and
// with SDL's offscreen driver: it opens, draws the kit board, writes what it
// showed at --quit-after and closes with exit code 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/entry/qa_channel.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "ui/kit/kit_board_view.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

struct Picture {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
};

Picture readPng(const std::string& path) {
  Picture p;
  std::vector<uint8_t> bytes;
  if (readWholeFile(path, bytes)) klu::decodePng(bytes.data(), int(bytes.size()), p.pixels, &p.width, &p.height);
  return p;
}

void expectWindowRun(const std::vector<std::string>& environment, const std::vector<std::string>& extra, int width,
                     int height, bool dark, const std::string& settings = "") {
  klu::testing::TempDir dir;
  ASSERT_TRUE(ensureFolder(dir.path() + "/prefs"));
  if (!settings.empty()) {
    ASSERT_TRUE(writeFileSafely(dir.path() + "/prefs/settings.json", settings.data(), settings.size(), nullptr));
  }
  std::vector<std::string> argv = {test::keltoProgram(), "--kit", "--quit-after", "400", "--capture-dir",
                                   dir.path() + "/shots", "--tag", "t", "--log", dir.path() + "/log"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  std::vector<std::string> env = environment;
  env.push_back("DBUS_SESSION_BUS_ADDRESS");  // the desktop's own look must not choose the colours
  env.push_back("KELTO_SHELL_PREFS=" + dir.path() + "/prefs");
  test::ChildResult r = test::runChild(argv, {env});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<uint8_t> log;
  ASSERT_TRUE(readWholeFile(dir.path() + "/log", log));
  std::string line(log.begin(), log.end());
  EXPECT_EQ(line.rfind("window: kit, 0 panes, audio off (0 frames pulled), renderer CPU renderer into an SDL texture (",
                       0),
            0u)
      << line;
  Picture shown = readPng(dir.path() + "/shots/t-window.png");
  Picture offscreen = readPng(dir.path() + "/shots/t-offscreen.png");
  ASSERT_TRUE(shown.pixels && offscreen.pixels);
  EXPECT_EQ(shown.width, width);
  EXPECT_EQ(shown.height, height);
  ASSERT_EQ(offscreen.width, width);
  ASSERT_EQ(offscreen.height, height);
  int differing = 0;
  EXPECT_TRUE(picturesMatch(*shown.pixels, *offscreen.pixels, &differing)) << differing;
  // The board's background: light or dark as asked.
  uint32_t corner = (*shown.pixels)[2];
  int luminance = int((corner >> 24) & 255) + int((corner >> 16) & 255) + int((corner >> 8) & 255);
  EXPECT_EQ(luminance < 384, dark) << std::hex << corner;
}

TEST(AppWindow, OpensDrawsAndClosesOffscreen) {
  expectWindowRun({"SDL_VIDEODRIVER=offscreen"}, {"--scale", "1"}, 1100, 860, false);
  expectWindowRun({"SDL_VIDEODRIVER=offscreen"}, {"--scale", "150%", "--dark", "--size", "600,400"}, 900, 600, true);
  expectWindowRun({"SDL_VIDEODRIVER=offscreen", "KELTO_SHELL_THEME=dark"}, {"--scale", "1", "--light"}, 1100, 860,
                  false);
  // The app settings' appearance, read from the preferences folder at start.
  expectWindowRun({"SDL_VIDEODRIVER=offscreen"}, {"--scale", "1"}, 1100, 860, true,
                  "{\n  \"kelto.appearance\": \"dark\"\n}\n");
}

TEST(AppWindow, OpensAVisibleWindowUnderItsOwnXServer) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  expectWindowRun({x.displayVariable(), "SDL_VIDEODRIVER"}, {"--scale", "1", "--size", "900,700"}, 900, 700, false);
}

TEST(AppWindow, AWindowThatCannotOpenSaysSoAndExits2) {
  klu::testing::TempDir dir;
  test::ChildResult r = test::runChild(
      {test::keltoProgram(), "--kit", "--quit-after", "100", "--log", dir.path() + "/log"},
      {{"SDL_VIDEODRIVER=none-such", "DISPLAY"}});
  EXPECT_EQ(r.exitCode, 2);
  std::vector<uint8_t> log;
  ASSERT_TRUE(readWholeFile(dir.path() + "/log", log));
  EXPECT_EQ(std::string(log.begin(), log.end()), "FAIL  the window or its renderer could not be made\n");
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// What the window shows, written by the QA channel to `path` and read back.
Picture captureThrough(const std::string& socket, const std::string& path) {
  int64_t reply = 0;
  EXPECT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "capture " + path, 5000, &reply));
  EXPECT_EQ(reply, 1);
  return readPng(path);
}

// The X window id of the shown window titled "Kelto"; empty when none shows.
std::string keltoWindowId(const test::XServer& x) {
  test::ChildResult found = test::runChild(
      {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelto$"}, {{x.displayVariable()}});
  return found.exitCode == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
}

// The wheel over the window, sent by xdotool through the X server as a
// person's mouse would, scrolls the kit board.
TEST(AppWindow, TheWheelFromTheXServerScrollsTheBoard) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  test::Child window = test::startChild(
      {test::keltoProgram(), "--kit", "--qa-channel", "--scale", "1", "--size", "600,500", "--at", "0,0"},
      {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime.path(), "DBUS_SESSION_BUS_ADDRESS",
       "KELTO_SHELL_PREFS=" + runtime.path() + "/prefs"});
  ASSERT_GT(window.pid, 0);
  std::string socket = test::waitForQaSocket(runtime.path(), window.pid);
  auto capture = [&](const std::string& name) { return captureThrough(socket, runtime.path() + "/" + name); };
  Picture before = capture("before.png");
  ASSERT_TRUE(before.pixels);
  std::string id = keltoWindowId(x);
  ASSERT_FALSE(id.empty());
  test::ChildResult wheel = test::runChild(
      {"/usr/bin/xdotool", "mousemove", "--window", id, "300", "250", "click", "--repeat", "4", "5"},
      {{x.displayVariable()}});
  ASSERT_EQ(wheel.exitCode, 0) << wheel.err;
  EXPECT_TRUE(test::waitUntil(
      [&] {
        Picture after = capture("after.png");
        return after.pixels && *after.pixels != *before.pixels;
      },
      20000));
  window.kill(SIGTERM);
  EXPECT_EQ(window.wait(20000), 0);
}

// The board's "Project Name" field of a 600 x 1000 window, laid out as the program lays it out.
klu::Rect projectNameField() {
  // Text is measured with the system's fonts, as in the program.
  TextSystem text;
  KLUPlatform platform{};
  if (text.init(makeSystemFontLookup())) {
    klu::TextMeasure hook = text.measureHook();
    platform = {hook.user, hook.measure};
  }
  klu::KitBoardView kit;
  kit.attach(0, &platform);
  kit.setSize(600, 1000);
  kit.frame(0);
  for (const klu::Element& e : kit.elements) {
    if (e.command == 13) return kit.elements.screenRect(e, kit.scrollY);
  }
  return klu::Rect{};
}

// A person clicks the board's name field, types a name and presses Return,
// through the X server with xdotool: the field shows what was typed.
TEST(AppWindow, APersonTypesANameIntoTheFieldThroughTheXServer) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::Rect field = projectNameField();
  ASSERT_GT(field.right, field.left);
  ASSERT_LT(field.bottom, 1000) << "the field is on the window";
  klu::testing::TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  test::Child window = test::startChild(
      {test::keltoProgram(), "--kit", "--qa-channel", "--scale", "1", "--size", "600,1000", "--at", "0,0"},
      {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime.path(), "DBUS_SESSION_BUS_ADDRESS",
       "KELTO_SHELL_PREFS=" + runtime.path() + "/prefs", "LANG=C.UTF-8"});
  ASSERT_GT(window.pid, 0);
  // The window is ended however the test ends.
  std::shared_ptr<void> ending(nullptr, [&](void*) {
    if (window.pid > 0) window.kill(SIGTERM);
  });
  std::string socket = test::waitForQaSocket(runtime.path(), window.pid);
  auto capture = [&](const std::string& name) { return captureThrough(socket, runtime.path() + "/" + name); };
  auto fieldDiffers = [&](const Picture& a, const Picture& b) {
    int changed = 0;
    if (a.width != b.width || a.height != b.height || field.bottom > float(a.height)) return -1;
    for (int y = int(field.top); y < int(field.bottom); ++y) {
      for (int x = int(field.left); x < int(field.right); ++x) {
        size_t i = size_t(y) * size_t(a.width) + size_t(x);
        changed += (*a.pixels)[i] != (*b.pixels)[i];
      }
    }
    return changed;
  };
  Picture before = capture("before.png");
  ASSERT_TRUE(before.pixels);
  std::string id = keltoWindowId(x);
  ASSERT_FALSE(id.empty());
  const std::string cx = std::to_string(int((field.left + field.right) / 2));
  const std::string cy = std::to_string(int((field.top + field.bottom) / 2));
  test::ChildResult clicked = test::runChild(
      {"/usr/bin/xdotool", "windowfocus", "--sync", id, "mousemove", "--window", id, cx, cy, "click", "1"},
      {{x.displayVariable()}});
  ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
  // The edit box opens over the field with all of the old name selected.
  const bool opened = test::waitUntil(
      [&] {
        Picture now = capture("open.png");
        return now.pixels && fieldDiffers(before, now) > 0;
      },
      20000);
  ASSERT_TRUE(opened) << "field " << field.left << "," << field.top << " " << field.right << "," << field.bottom;
  Picture open = capture("open.png");
  test::ChildResult typed = test::runChild(
      {"/usr/bin/xdotool", "type", "--window", id, "--delay", "20", "Zed", "key", "--window", id, "Return"},
      {{x.displayVariable()}});
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  Picture after;
  const bool changed = test::waitUntil(
      [&] {
        after = capture("after.png");
        return after.pixels && fieldDiffers(open, after) > 0 && fieldDiffers(before, after) > 0;
      },
      20000);
  EXPECT_TRUE(changed) << "the field shows the typed name";
  window.kill(SIGTERM);
  EXPECT_EQ(window.wait(20000), 0);
  window.pid = 0;
}

}  // namespace
}  // namespace klshell
