#include "tests/shells/test_support/xvfb_display.h"

#include <cstdlib>

namespace klshell::test {

XvfbDisplay::XvfbDisplay() {
  if (const char* d = std::getenv("DISPLAY")) {
    hadPrevious_ = true;
    previous_ = d;
  }
  if (!server_.ok()) return;
  setenv("DISPLAY", server_.display().c_str(), 1);
  // SDL on X11 with its software renderer, as on a machine without a GPU:
  // Xvfb's GL (Mesa) keeps allocations past its unloading, which the leak checker reports.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (hadPrevious_) {
    setenv("DISPLAY", previous_.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace klshell::test
