// A private X server (Xvfb) for tests that open windows: started on a free
// display number, DISPLAY pointed at it and SDL set to draw there with its
// software renderer, stopped when this goes away.
#pragma once

#include <string>

namespace klshell::test {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
  std::string pidFile_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace klshell::test
