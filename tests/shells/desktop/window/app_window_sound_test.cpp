// The sound effect maker in a window without a sound output, as a person
// meets it: Play turns into Stop while the sound would play, and back into
// Play once it would have ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/sound/sfx_view.h"

namespace klshell {
namespace {

TEST(AppWindowSound, ThePlayButtonComesBackWhenThereIsNoSoundOutput) {
  klu::testing::TempDir prefs, folder, library;
  folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"s1\"}}");
  folder.write("main.py", "def update():\n    pass\n");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
  WindowOptions o;
  o.scale = 1;
  o.width = 1200;
  o.height = 800;
  o.show = false;
  o.theme = 1;
  o.home = true;
  o.audio = false;  // no sound output, as --no-audio or a machine without a device
  o.prefsFolder = prefs.path();
  AppWindow window(o);
  std::string error;
  ASSERT_TRUE(window.create(&error)) << error;
  unsetenv("KELTO_LIBRARY_DIR");
  ASSERT_TRUE(window.openProject(folder.path(), &error)) << error;
  window.project()->runWorkspaceCommand("workspace.sound");
  test::frameAndPump(window);
  PaneSpot sfx, pane;
  bool found = false;
  for (int i = 0; !found && window.project()->paneAt(i, &pane); ++i) {
    found = pane.viewKind == kViewSoundEffect && pane.view;
    if (found) sfx = pane;
  }
  ASSERT_TRUE(found) << "the Sound workspace shows the sound effect maker";
  auto& view = *static_cast<klu::sound::SfxView*>(klu::capi::viewOf(sfx.view));
  auto playLabel = [&]() -> std::string {
    const int at = view.elements.indexOf(klu::elementId("sfx.play"));
    return at < 0 ? "(none)" : view.elements.text(view.elements[uint32_t(at)].label);
  };
  auto click = [&](const char* id) {
    test::frameAndPump(window);
    const int at = view.elements.indexOf(klu::elementId(id));
    if (at < 0) return false;
    const klu::Rect r = view.elements.screenRect(view.elements[uint32_t(at)], view.scrollY);
    test::clickAt(window, int(sfx.x + (r.left + r.right) / 2), int(sfx.y + (r.top + r.bottom) / 2));
    window.requestFrame();
    window.renderFrame();
    return true;
  };
  auto waitForPlay = [&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(view.durationSeconds * 1000) + 1500);
    while (playLabel() != "Play" && std::chrono::steady_clock::now() < end) {
      test::frameAndPump(window);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return playLabel() == "Play";
  };
  // The bank's pane offers to make a sound; the maker plays it as it makes it.
  ASSERT_TRUE(click("sfx.make"));
  ASSERT_TRUE(waitForPlay()) << "the new sound ended, heard or not";
  ASSERT_TRUE(click("sfx.play"));
  EXPECT_EQ(playLabel(), "Stop");
  EXPECT_TRUE(waitForPlay()) << "the sound ended, heard or not";
  window.close();
}

}  // namespace
}  // namespace klshell
