// A private X server (Xvfb) for tests that open windows in this process:
// DISPLAY pointed at it and SDL set to draw there with its software renderer,
// both put back and the server stopped when this goes away.
#pragma once

#include <string>

#include "tests/shells/test_support/child_process.h"

namespace klshell::test {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  bool ready() const { return server_.ok(); }

 private:
  XServer server_{"1600x1200x24"};
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace klshell::test
