// What the desktop says about its look, read from the freedesktop settings
// portal over the session bus: the colour scheme and the accent colour.
#pragma once

#include <cstdint>

namespace klshell {

struct DesktopAppearance {
  bool answered = false;  // a settings portal answered
  bool dark = false;      // color-scheme 1 (prefer dark)
  bool hasAccent = false;
  uint32_t accent = 0;  // 0xRRGGBBFF
};

// Asks the portal, waiting at most timeoutMs for each answer.
DesktopAppearance readDesktopAppearance(int timeoutMs);

}  // namespace klshell
