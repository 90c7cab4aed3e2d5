// A person opens Settings from the home with Ctrl+, through the X server,
// picks a section with the mouse and closes the window with Escape, all
// with xdotool against the real program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "shells/desktop/window/caption_bar.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/settings/settings_sheet.h"

namespace klshell {
namespace {

std::vector<std::string> keltoWindows(const test::XServer& x) {
  // The main window is named after Kelto (and its project), the child after itself.
  test::ChildResult found = test::runChild(
      {"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "Kelto$|^Settings$"}, {{x.displayVariable()}});
  std::vector<std::string> ids;
  std::istringstream lines(found.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) ids.push_back(line);
  return ids;
}

// Waits for the visible windows to number `count`; the list when they do.
std::vector<std::string> waitForWindows(const test::XServer& x, size_t count) {
  std::vector<std::string> ids;
  test::waitUntil([&] { return (ids = keltoWindows(x)).size() == count; }, 30000);
  return ids;
}

// The Editor tab's centre in the Settings window, laid out as the program lays it out.
klu::Rect editorTab() {
  TextSystem text;
  KLUPlatform platform{};
  if (text.init(makeSystemFontLookup())) {
    klu::TextMeasure hook = text.measureHook();
    platform = {hook.user, hook.measure};
  }
  klu::SettingsSheet sheet;
  sheet.attach(80, &platform);
  sheet.setPlatform(1);
  sheet.setSize(860, 620 - TitleBar{}.height);
  sheet.open("general");
  sheet.frame(0);
  for (const klu::Element& e : sheet.elements)
    if (sheet.elements.text(e.idText) == std::string("settings.app.section.editor")) return e.rect;
  return klu::Rect{};
}

TEST(SettingsWindowOnScreen, APersonOpensSettingsPicksASectionAndClosesIt) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  const klu::Rect tab = editorTab();
  ASSERT_GT(tab.right, tab.left);
  klu::testing::TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  const std::string prefs = runtime.path() + "/prefs";
  test::Child window = test::startChild(
      {test::keltoProgram(), "--qa-channel", "--scale", "1", "--size", "900,700", "--at", "0,0"},
      {x.displayVariable(), "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime.path(), "DBUS_SESSION_BUS_ADDRESS",
       "KELTO_SHELL_PREFS=" + prefs, "KELTO_LIBRARY_DIR=" + runtime.path() + "/library", "LANG=C.UTF-8"});
  ASSERT_GT(window.pid, 0);
  std::shared_ptr<void> ending(nullptr, [&](void*) {
    if (window.pid > 0) window.kill(SIGTERM);
  });
  ASSERT_NE(test::waitForQaSocket(runtime.path(), window.pid), "");
  const std::vector<std::string> main = waitForWindows(x, 1);
  ASSERT_EQ(main.size(), 1u);
  test::ChildResult keys = test::runChild(
      {"/usr/bin/xdotool", "windowfocus", "--sync", main[0], "key", "--window", main[0], "ctrl+comma"},
      {{x.displayVariable()}});
  ASSERT_EQ(keys.exitCode, 0) << keys.err;
  const std::vector<std::string> both = waitForWindows(x, 2);
  ASSERT_EQ(both.size(), 2u) << "the Settings window shows beside the main window";
  const std::string settings = both[0] == main[0] ? both[1] : both[0];
  const std::string cx = std::to_string(int((tab.left + tab.right) / 2));
  const std::string cy = std::to_string(int((tab.top + tab.bottom) / 2 + TitleBar{}.height));
  // The window may be mapped before its first frame is drawn: the person clicks again until it answers.
  PrefsStore store(prefs);
  std::string remembered;
  const auto clicking = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (remembered != "editor" && std::chrono::steady_clock::now() < clicking) {
    test::ChildResult clicked = test::runChild(
        {"/usr/bin/xdotool", "mousemove", "--window", settings, cx, cy, "click", "1"}, {{x.displayVariable()}});
    ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
    test::waitUntil([&] { return (remembered = store.read("settings.section")) == "editor"; }, 500);
  }
  EXPECT_EQ(remembered, "editor") << "the section the person picked is remembered";
  // xdotool may report the window gone under it once Escape has closed it: the windows tell.
  test::runChild({"/usr/bin/xdotool", "key", "--window", settings, "Escape"}, {{x.displayVariable()}});
  EXPECT_EQ(waitForWindows(x, 1).size(), 1u) << "Escape closes the Settings window, and only it";
  window.kill(SIGTERM);
  EXPECT_EQ(window.wait(20000), 0);
  window.pid = 0;
}

}  // namespace
}  // namespace klshell
