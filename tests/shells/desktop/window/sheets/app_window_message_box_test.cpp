// The system's message boxes: a hidden window only keeps what it would tell;
// a shown window's box is zenity, a program of its own started without
// forking Kelto, which the desktop's SIGTERM takes down with the window, and
// no box outlives the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using namespace std::chrono_literals;

// A zenity of our own first on PATH: it writes its process id and arguments
// to its log and waits, as a box waits for the person.
struct FakeZenity {
  klu::testing::TempDir folder;
  std::string log = folder.path() + "/zenity.log";
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

  FakeZenity() {
    const std::string script = folder.write(
        "zenity", "#!/bin/sh\nprintf '%s' \"$$\" >>\"" + log + "\"\nfor a in \"$@\"; do printf ' %s' \"$a\" >>\"" +
                      log + "\"; done\necho >>\"" + log + "\"\nexec sleep 60\n");
    chmod(script.c_str(), 0755);
  }
  std::string path() const { return folder.path() + ":" + oldPath; }
  void putFirst() const { setenv("PATH", path().c_str(), 1); }
  void putBack() const { setenv("PATH", oldPath.c_str(), 1); }
  // The first box's line, once there is one (up to 30 s).
  std::string waitForBox() const {
    for (int i = 0; i < 600; ++i) {
      const std::vector<std::string> lines = test::linesOf(test::readText(log));
      if (!lines.empty()) return lines[0];
      std::this_thread::sleep_for(50ms);
    }
    return {};
  }
};

int boxPid(const std::string& line) { return std::atoi(line.c_str()); }

// Gone, or ended and waiting for a parent that is no more to collect it.
bool processGone(int pid) {
  return test::waitUntil(
      [&] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string id, name, state;
        return !(stat >> id >> name >> state) || state == "Z";
      },
      20000);
}

// Threads that allocate without pause, as the window's own helpers do while a box is asked for.
struct BusyAllocators {
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  BusyAllocators() {
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([this] {
        while (!done.load()) {
          std::vector<std::unique_ptr<std::string>> kept;
          for (int i = 0; i < 64; ++i) kept.push_back(std::make_unique<std::string>(size_t(100 + i), 'x'));
        }
      });
  }
  ~BusyAllocators() {
    done = true;
    for (std::thread& t : threads) t.join();
  }
};

TEST(MessageBoxes, AnUnopenableProjectIsToldInAHiddenWindowWithoutABoxWhileOtherThreadsAllocate) {
  klu::testing::TempDir prefs;
  FakeZenity zenity;
  zenity.putFirst();
  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  BusyAllocators busy;
  for (uint32_t i = 0; i < 50; ++i) {
    std::string error;
    ASSERT_FALSE(window->openProject(prefs.path() + "/no such project", &error));
    ASSERT_EQ(window->messagesShown, i + 1);
    ASSERT_EQ(window->lastMessage, error);
    ASSERT_NE(error.find("could not be opened"), std::string::npos) << error;
  }
  zenity.putBack();
  EXPECT_EQ(test::readText(zenity.log), "") << "a hidden window put up a box";
  window->close();
}

TEST(MessageBoxes, AShownWindowsBoxIsAProgramOfItsOwnThatTheDesktopsEndTakesDownWithTheWindow) {
  klu::testing::TempDir prefs;
  FakeZenity zenity;
  zenity.putFirst();
  // Shown, as a person's window is (on the offscreen driver, where nothing shows).
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = test::hiddenWindowOptions(true, prefs.path());
  o.show = true;
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  ASSERT_TRUE(window->create(&error)) << error;
  // The desktop's session ends while the box is up.
  std::string box;
  BusyAllocators busy;
  std::thread desktop([&] {
    box = zenity.waitForBox();
    if (!box.empty()) kill(getpid(), SIGTERM);
  });
  const bool opened = window->openProject(prefs.path() + "/no such project", &error);
  desktop.join();
  zenity.putBack();
  EXPECT_FALSE(opened);
  ASSERT_FALSE(box.empty()) << "no zenity box was started";
  EXPECT_NE(box.find(" --warning --no-markup --title=Kelto --text=" + error), std::string::npos) << box;
  EXPECT_TRUE(processGone(boxPid(box))) << "the box outlived its window";
  EXPECT_FALSE(window->hasHandle()) << "the window stayed open after SIGTERM";
}

TEST(MessageBoxes, ABoxOverADamagedPackageEndsWithKeltoOnSigterm) {
  test::XServer x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  klu::testing::TempDir home;
  FakeZenity zenity;
  const std::string damaged = home.write("damaged.kelto", "PK\x03\x04 not a package");
  mkdir((home.path() + "/run").c_str(), 0700);
  test::Child kelto = test::startChild(
      {test::keltoProgram(), "--new-instance", damaged},
      {x.displayVariable(), "PATH=" + zenity.path(), "HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/config",
       "XDG_DATA_HOME=" + home.path() + "/data", "XDG_RUNTIME_DIR=" + home.path() + "/run",
       "KELTO_LIBRARY_DIR=" + home.path() + "/library", "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER"});
  const std::string box = zenity.waitForBox();
  ASSERT_FALSE(box.empty()) << "no zenity box was started";
  EXPECT_NE(box.find("--title=Kelto --text="), std::string::npos) << box;
  EXPECT_NE(box.find("could not be opened"), std::string::npos) << box;
  kelto.kill(SIGTERM);
  const int code = kelto.wait(20000);
  if (code == -1) kelto.kill(SIGKILL);
  EXPECT_NE(code, -1) << "SIGTERM did not end Kelto while its box was up";
  EXPECT_TRUE(processGone(boxPid(box))) << "the box outlived Kelto";
}

}  // namespace
}  // namespace klshell
