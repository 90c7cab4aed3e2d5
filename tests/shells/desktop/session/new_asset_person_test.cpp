// A person making a new script in an open project, through the X server with
// xdotool: Ctrl+Shift+N shows the New Asset sheet over the workspace, the
// project dimmed around its card; Cancel closes it and the workspace shows
// as before; the sheet opened again and Escape closes it too.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "shells/desktop/entry/qa_channel.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/services/local_socket.h"
#include "shells/text/text_system.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/files/new_asset_sheet.h"

namespace klshell {
namespace {

constexpr int kWidth = 1100, kHeight = 800;
// Where the window lays the sheet's card at that size, in points.
// The sheet's card in the middle of the window, as its view lays it out.
constexpr float kCardWidth = 480;
constexpr float kCardX = (kWidth - kCardWidth) / 2;

int64_t qa(const std::string& socket, const std::string& command) {
  int64_t reply = 0;
  if (!sendChannelRequest(socket, kQaMark, kQaKind, command, 5000, &reply)) return -1;
  return reply;
}

bool xdotool(const test::XServer& x, const std::vector<std::string>& words) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), words.begin(), words.end());
  return test::runChild(argv, {{x.displayVariable()}}).exitCode == 0;
}

std::string keltoWindowId(const test::XServer& x) {
  test::ChildResult found = test::runChild(
      {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelto"}, {{x.displayVariable()}});
  return found.exitCode == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
}

// The sheet's Cancel button in window points, as the program lays the sheet out over the whole window.
bool cancelCentre(int* x, int* y) {
  TextSystem text;
  KLUPlatform platform{};
  if (text.init(makeSystemFontLookup())) {
    klu::TextMeasure hook = text.measureHook();
    platform = {hook.user, hook.measure};
  }
  KLUView* view = klu_view_create(43, &platform);
  if (!view) return false;
  klu_view_resize(view, kWidth, kHeight);
  klu_view_new_asset_reset(view, "script");
  klu_view_frame(view, 0);
  auto& sheet = *static_cast<klu::NewAssetSheet*>(klu::capi::viewOf(view));
  const int index = sheet.elements.indexOf(klu::elementId("newAsset.cancel"));
  bool found = index >= 0;
  if (found) {
    const klu::Rect r = sheet.elements[uint32_t(index)].rect;
    *x = int((r.left + r.right) / 2);
    *y = int((r.top + r.bottom) / 2);
  }
  klu_view_destroy(view);
  return found;
}

struct Picture {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  bool read(const std::string& path) {
    std::vector<uint8_t> bytes;
    return readWholeFile(path, bytes) && klu::decodePng(bytes.data(), int(bytes.size()), pixels, &width, &height);
  }
  // The brightness of the pixel, 0 to 765.
  int light(int x, int y) const {
    const uint32_t p = (*pixels)[size_t(y) * size_t(width) + size_t(x)];
    return int(p & 0xFF) + int((p >> 8) & 0xFF) + int((p >> 16) & 0xFF);
  }
};

TEST(NewAssetPerson, TheSheetShowsOverTheWorkspaceAndCancelOrEscapeClosesIt) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir root;
  chmod(root.path().c_str(), 0700);
  const std::string project = root.path() + "/Moon";
  ASSERT_EQ(mkdir(project.c_str(), 0700), 0);
  const std::string settings = "{\"meta\": {\"projectID\": \"p1\"}}", code = "def update():\n    pass\n";
  ASSERT_TRUE(writeFileSafely(project + "/settings.keltoproj", settings.data(), settings.size(), nullptr));
  ASSERT_TRUE(writeFileSafely(project + "/main.py", code.data(), code.size(), nullptr));
  int cancelX = 0, cancelY = 0;
  ASSERT_TRUE(cancelCentre(&cancelX, &cancelY));
  test::Child kelto = test::startChild(
      {test::keltoProgram(), "--qa-channel", "--scale", "1", "--size",
       std::to_string(kWidth) + "," + std::to_string(kHeight), "--at", "0,0", project},
      {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + root.path(), "DBUS_SESSION_BUS_ADDRESS",
       "KELTO_SHELL_PREFS=" + root.path() + "/prefs", "KELTO_LIBRARY_DIR=" + root.path() + "/library",
       "LANG=C.UTF-8"});
  ASSERT_GT(kelto.pid, 0);
  const std::string socket = test::waitForQaSocket(root.path(), kelto.pid);
  ASSERT_FALSE(socket.empty());
  // The project opens in the workspace, in its own time on a loaded machine.
  int64_t workspace = -1;
  for (int i = 0; i < 200 && workspace != 1; ++i) {
    workspace = qa(socket, "workspace 0");
    if (workspace != 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(workspace, 1) << "the project opens in the workspace";
  const std::string id = keltoWindowId(x);
  ASSERT_FALSE(id.empty());
  auto capture = [&](const std::string& name, Picture* out) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_EQ(qa(socket, "capture " + root.path() + "/" + name), 1);
    ASSERT_TRUE(out->read(root.path() + "/" + name));
    ASSERT_EQ(out->width, kWidth);
  };
  Picture before, sheet, cancelled, again, escaped;
  capture("workspace.png", &before);
  ASSERT_TRUE(xdotool(x, {"mousemove", "--window", id, "600", "400"}));
  ASSERT_TRUE(xdotool(x, {"key", "--window", id, "ctrl+shift+n"}));
  capture("sheet.png", &sheet);
  // Left of the card the workspace shows dimmed; inside the card the sheet's own background.
  const int sideX = int(kCardX) / 2, sideY = kHeight / 2;
  EXPECT_LT(sheet.light(sideX, sideY) + 30, before.light(sideX, sideY)) << "the project is dimmed under the sheet";
  ASSERT_TRUE(xdotool(x, {"mousemove", "--window", id, std::to_string(cancelX), std::to_string(cancelY), "click", "1"}));
  capture("cancelled.png", &cancelled);
  EXPECT_EQ(cancelled.light(sideX, sideY), before.light(sideX, sideY)) << "Cancel closes the sheet";
  ASSERT_TRUE(xdotool(x, {"key", "--window", id, "ctrl+shift+n"}));
  capture("again.png", &again);
  EXPECT_EQ(again.light(sideX, sideY), sheet.light(sideX, sideY)) << "the sheet opens again";
  ASSERT_TRUE(xdotool(x, {"key", "--window", id, "Escape"}));
  capture("escaped.png", &escaped);
  EXPECT_EQ(escaped.light(sideX, sideY), before.light(sideX, sideY)) << "Escape closes the sheet";
  kelto.kill(SIGTERM);
  EXPECT_EQ(kelto.wait(20000), 0);
  if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) {
    for (const char* name : {"workspace.png", "sheet.png", "cancelled.png", "escaped.png"})
      std::system(("cp " + root.path() + "/" + name + " " + keep + "/").c_str());
  }
}

}  // namespace
}  // namespace klshell
