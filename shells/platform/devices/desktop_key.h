// A key as the X server told it: its code, symbol and modifier state, which
// a screen reader hears the key by.
#pragma once

#include <cstdint>
#include <string>

namespace klshell {

struct DesktopKey {
  uint32_t code = 0;       // the X key code; 0 when the desktop told none
  uint32_t symbol = 0;     // the X key symbol
  uint32_t modifiers = 0;  // the X modifier state as the key went down or up
  uint32_t time = 0;       // the X server's milliseconds
  std::string text;        // what the key types, else the symbol's name ("Down")
  bool typesText = false;
};

}  // namespace klshell
