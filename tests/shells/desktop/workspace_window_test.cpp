// The project window arranged by a person's mouse through the X server:
// xdotool drags the first divider and docks a pane by its header in the
// real kelto window, and the layouts document the window keeps afterwards
// is the one the same two changes make on the layout.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/qa_channel.h"
#include "shells/platform/file_posix.h"
#include "support/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/ui/c_interface/chrome_probe.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_chrome.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell {
namespace {

constexpr int kWidth = 1200, kHeight = 800;

using chrome_probe::paneOfKind;

// The one layouts file the window wrote into the preferences folder; empty while there is none.
std::string writtenLayouts(const std::string& prefs) {
  std::string folder = prefs + "/layouts", found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) found = folder + "/" + name;
    }
    closedir(d);
  }
  return found.empty() ? std::string() : test::readText(found);
}

std::string keltoWindow(const test::XServer& x) {
  test::ChildResult found = test::runChild(
      {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelto"}, {{x.displayVariable()}});
  return found.exitCode == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
}

// A press at `from`, a move through `via`, and a release at `to`, with pauses
// a hand would leave so the window sees each step.
bool drag(const test::XServer& x, const std::string& window, float fx, float fy, float vx, float vy, float tx, float ty) {
  auto n = [](float v) { return std::to_string(int(v)); };
  test::ChildResult r = test::runChild(
      {"/usr/bin/xdotool", "mousemove", "--window", window, n(fx), n(fy), "sleep", "0.2", "mousedown", "1", "sleep",
       "0.2", "mousemove", "--window", window, n(vx), n(vy), "sleep", "0.2", "mousemove", "--window", window, n(tx),
       n(ty), "sleep", "0.2", "mouseup", "1", "sleep", "0.3"},
      {{x.displayVariable()}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.exitCode == 0;
}

// A project of one script in `folder`.
void writeProject(const std::string& folder) {
  ASSERT_TRUE(ensureFolder(folder));
  const std::string script = "SPEED = 1\n";
  const std::string settings =
      "{\n  \"title\": \"Arrange\",\n  \"sceneSize\": {\"width\": 320, \"height\": 180},\n"
      "  \"kelto\": {\"needs\": \"26.7\", \"wrote\": \"26.7\"}\n}\n";
  ASSERT_TRUE(writeFileSafely(folder + "/main.py", script.data(), script.size(), nullptr));
  ASSERT_TRUE(writeFileSafely(folder + "/settings.keltoproj", settings.data(), settings.size(), nullptr));
}

// The kelto window on that project at the window's size, driven through the QA channel.
test::Child startWindow(const test::XServer& x, const std::string& runtime, const std::string& project) {
  return test::startChild(
      {test::keltoProgram(), project, "--new-instance", "--qa-channel", "--no-audio", "--scale", "1", "--size",
       std::to_string(kWidth) + "," + std::to_string(kHeight), "--at", "0,0"},
      {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime, "DBUS_SESSION_BUS_ADDRESS",
       "KELTO_SHELL_PREFS=" + runtime + "/prefs", "LANG=C.UTF-8"});
}

TEST(WorkspaceWindow, APersonDragsADividerAndDocksAPaneInTheRealWindow) {
  // Where things are in a window of this size, from a chrome laid out the same way.
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, kWidth, kHeight);
  klu_chrome_frame(model, 0);
  KLUPaneFrame files = paneOfKind(model, klu::kPaneFiles), console = paneOfKind(model, klu::kPaneConsole);
  ASSERT_GT(files.width, 0);
  ASSERT_GT(console.width, 0);
  const float line = files.x + files.width;

  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  const std::string project = runtime.path() + "/Arrange", prefs = runtime.path() + "/prefs";
  writeProject(project);
  test::Child window = startWindow(x, runtime.path(), project);
  ASSERT_GT(window.pid, 0);
  std::shared_ptr<void> ending(nullptr, [&](void*) {
    if (window.pid > 0) window.kill(SIGTERM);
  });
  std::string socket = test::waitForQaSocket(runtime.path(), window.pid);
  ASSERT_FALSE(socket.empty());
  int64_t reply = 0;
  ASSERT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "capture " + runtime.path() + "/before.png", 5000, &reply));
  std::string id = keltoWindow(x);
  ASSERT_FALSE(id.empty());

  // The divider right of the Files pane, 100 points to the right.
  ASSERT_TRUE(drag(x, id, line, 400, line + 50, 400, line + 100, 400));
  // The Console, picked up by its header's empty middle, along the window's left edge.
  const float hx = console.x + 120, hy = console.y - 16;
  ASSERT_TRUE(drag(x, id, hx, hy, hx - 40, hy + 40, 10, 400));
  std::string written;
  for (int i = 0; i < 100; ++i) {
    written = writtenLayouts(prefs);
    if (written.find("\"console\"") != std::string::npos && written.find("0.253545") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "capture " + runtime.path() + "/after.png", 5000, &reply));
  if (const char* keep = std::getenv("KELTO_KEEP_SHOTS")) {
    for (const char* name : {"/before.png", "/after.png"}) {
      std::string bytes = test::readText(runtime.path() + name);
      writeFileSafely(std::string(keep) + name, bytes.data(), bytes.size(), nullptr);
    }
  }

  // The same two changes made on the layout itself.
  klu::Chrome& m = *static_cast<klu::Chrome*>(klu::capi::viewOf(model));
  m.layout.root->ratio = double(line + 100 - files.x) / (kWidth - 1);
  m.layoutChanged(true);
  ASSERT_TRUE(m.layout.move(console.id, 0, 0));
  m.layoutChanged(true);
  EXPECT_EQ(written, chrome_probe::layoutsJson(model));
  klu_chrome_destroy(model);
  window.kill(SIGTERM);
  EXPECT_EQ(window.wait(20000), 0);
  window.pid = 0;
}

// Help › What's New, run in the real window, draws the panel over the
// workspace at the right, below the toolbar.
TEST(WorkspaceWindow, WhatsNewOpensItsPanelOverTheWorkspace) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  writeProject(runtime.path() + "/Arrange");
  test::Child window = startWindow(x, runtime.path(), runtime.path() + "/Arrange");
  ASSERT_GT(window.pid, 0);
  std::shared_ptr<void> ending(nullptr, [&](void*) {
    if (window.pid > 0) window.kill(SIGTERM);
  });
  std::string socket = test::waitForQaSocket(runtime.path(), window.pid);
  ASSERT_FALSE(socket.empty());
  int64_t reply = 0;
  const std::string before = runtime.path() + "/before.png", after = runtime.path() + "/after.png";
  ASSERT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "capture " + before, 5000, &reply));
  ASSERT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "perform help.whats-new", 5000, &reply));
  EXPECT_EQ(reply, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(sendChannelRequest(socket, kQaMark, kQaKind, "capture " + after, 5000, &reply));
  if (const char* keep = std::getenv("KELTO_KEEP_SHOTS")) {
    std::string bytes = test::readText(after);
    writeFileSafely(std::string(keep) + "/whats-new.png", bytes.data(), bytes.size(), nullptr);
  }
  // The panel's card, 400 wide from 16 inside the right edge, covers what was there.
  std::vector<uint32_t> a, b;
  int w = 0, h = 0;
  std::vector<uint8_t> bytes;
  std::shared_ptr<std::vector<uint32_t>> pa, pb;
  ASSERT_TRUE(readWholeFile(before, bytes));
  ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pa, &w, &h));
  ASSERT_TRUE(readWholeFile(after, bytes));
  ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pb, &w, &h));
  ASSERT_EQ(w, kWidth);
  int inside = 0, outside = 0;
  for (int y = 60; y < 300; ++y)
    for (int xx = 0; xx < kWidth; ++xx) {
      bool differs = (*pa)[size_t(y) * size_t(w) + size_t(xx)] != (*pb)[size_t(y) * size_t(w) + size_t(xx)];
      (xx >= kWidth - 416 && xx < kWidth - 16 ? inside : outside) += differs;
    }
  EXPECT_GT(inside, 2000);
  EXPECT_LT(outside, inside / 10);
  window.kill(SIGTERM);
  EXPECT_EQ(window.wait(20000), 0);
  window.pid = 0;
}

}  // namespace
}  // namespace klshell
