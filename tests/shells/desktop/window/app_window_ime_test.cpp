// A person types Japanese into the code editor through a real input method:
// IBus with the Anthy engine on a private X server and session bus, the keys
// sent by xdotool. Skipped where IBus or Anthy is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr char kIbusDaemon[] = "/usr/bin/ibus-daemon";
constexpr char kIbus[] = "/usr/bin/ibus";
constexpr char kAnthy[] = "/usr/libexec/ibus-engine-anthy";

using test::codeText;

// IBus of its own, gone with this.
struct InputMethod {
  std::vector<std::string> environment;
  test::Child daemon;
  bool started = false;
  explicit InputMethod(std::vector<std::string> env) : environment(std::move(env)) {
    daemon = test::startChild({kIbusDaemon, "--xim", "--panel", "disable", "--config", "/usr/libexec/ibus-memconf"},
                              environment);
    if (daemon.pid <= 0) return;
    // The daemon reads its engines first; Anthy is chosen once it is known.
    for (int i = 0; i < 100 && !started; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // Setting the engine answers 1 even when it took; asking tells.
      test::runChild({kIbus, "engine", "anthy"}, {environment});
      started = test::runChild({kIbus, "engine"}, {environment}).out.rfind("anthy", 0) == 0;
    }
  }
  ~InputMethod() {
    if (daemon.pid <= 0) return;
    test::runChild({kIbus, "exit"}, {environment});
    if (daemon.wait(5000) < 0 && daemon.pid > 0) {
      daemon.kill(SIGKILL);
      daemon.wait(2000);
    }
  }
};

TEST(InputMethodWindow, APersonTypesJapaneseThroughIBusIntoTheCodeEditor) {
  if (access(kIbusDaemon, X_OK) != 0 || access(kAnthy, X_OK) != 0) GTEST_FAIL() << "IBus with Anthy is not installed";
  test::XServer x;
  ASSERT_TRUE(x.ok());
  test::SessionBus bus;
  ASSERT_TRUE(bus.ok());
  klu::testing::TempDir home, prefs, folder;
  folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"ime\"}}");
  folder.write("main.py", "def update():\n    pass\n");
  const std::string display = x.displayVariable().substr(8);
  // The engine is a Python program: the system's Python, with its GObject bindings.
  InputMethod ibus({x.displayVariable(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "HOME=" + home.path(),
                    "GSETTINGS_BACKEND=memory", "PATH=/usr/bin:/bin"});
  ASSERT_TRUE(ibus.started);
  // SDL finds IBus through the address file under HOME for this display.
  const test::KeptEnvironment keptEnvironment({"DISPLAY", "HOME", "DBUS_SESSION_BUS_ADDRESS", "SDL_IM_MODULE", "SDL_VIDEODRIVER"});
  setenv("DISPLAY", display.c_str(), 1);
  setenv("HOME", home.path().c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  setenv("SDL_IM_MODULE", "ibus", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);

  WindowOptions o;
  o.mainWindow = true;
  o.scale = 1;
  o.width = 900;
  o.height = 600;
  o.x = 0;
  o.y = 0;
  o.theme = 1;
  o.prefsFolder = prefs.path();
  o.home = true;
  AppWindow window(o);
  std::string error;
  ASSERT_TRUE(window.create(&error)) << error;
  ASSERT_TRUE(window.openProject(folder.path(), &error)) << error;
  PaneSpot code;
  ASSERT_TRUE(window.project()->focusedPane(&code));
  ASSERT_EQ(code.viewKind, 1);
  const std::string before = codeText(code.view);

  // The person's keys, while the window runs its loop.
  std::atomic<bool> typed{false};
  std::thread person([&] {
    auto xdo = [&](std::vector<std::string> args) {
      args.insert(args.begin(), "/usr/bin/xdotool");
      return test::runChild(args, {{x.displayVariable()}});
    };
    test::ChildResult found = xdo({"search", "--sync", "--onlyvisible", "--name", "Kelto$"});
    const std::string id = found.out.substr(0, found.out.find('\n'));
    // A click below the text puts the caret at its end; Ctrl+J turns Anthy to hiragana.
    xdo({"windowfocus", "--sync", id, "mousemove", "--window", id, "400", "400", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Latin letters first, straight through the engine as text.
    xdo({"type", "--window", id, "--delay", "60", "x=1"});
    xdo({"key", "--window", id, "ctrl+j"});
    xdo({"type", "--window", id, "--delay", "60", "nihonn"});
    xdo({"key", "--window", id, "--delay", "300", "space", "Return"});
    typed = true;
  });
  const std::string japan = "x=1\xE6\x97\xA5\xE6\x9C\xAC";  // x=1日本
  bool sawComposition = false;
  // IBus and Anthy answer each key in turn: on a busy machine that takes its time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    window.pumpEvent(10);
    if (window.wantsFrame()) window.renderFrame();
    if (klu_view_text_state(code.view)->composing) sawComposition = true;
    if (typed && codeText(code.view) == before + japan && !klu_view_text_state(code.view)->composing) break;
  }
  person.join();
  for (int i = 0; i < 20; ++i) window.pumpEvent(10);
  EXPECT_TRUE(sawComposition) << "the reading showed as marked text";
  EXPECT_EQ(codeText(code.view), before + japan) << "Return committed the conversion and typed no new line";
  window.close();
}

}  // namespace
}  // namespace klshell
