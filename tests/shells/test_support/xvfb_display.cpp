#include "tests/shells/test_support/xvfb_display.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace klshell::test {

XvfbDisplay::XvfbDisplay() {
  if (const char* d = std::getenv("DISPLAY")) {
    hadPrevious_ = true;
    previous_ = d;
  }
  for (int n = 90; n < 130 && !ready_; ++n) {
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    pidFile_ = std::filesystem::temp_directory_path() / ("kelto-xvfb-" + std::to_string(n) + ".pid");
    std::string command = "Xvfb :" + std::to_string(n) + " -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 & echo $! > '" +
                          pidFile_ + "'";
    if (std::system(command.c_str()) != 0) continue;
    for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!std::filesystem::exists(socket)) continue;
    setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
    // SDL on X11 with its software renderer, as on a machine without a GPU:
    // Xvfb's GL (Mesa) keeps allocations past its unloading, which the leak checker reports.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    ready_ = true;
  }
}

XvfbDisplay::~XvfbDisplay() {
  if (!pidFile_.empty()) {
    std::ifstream in(pidFile_);
    long pid = 0;
    if (in >> pid && pid > 0) std::system(("kill " + std::to_string(pid) + " 2>/dev/null").c_str());
    std::filesystem::remove(pidFile_);
  }
  if (hadPrevious_) {
    setenv("DISPLAY", previous_.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace klshell::test
