// What an X11 window shows, read with XGetImage: from the window itself, or
// from the screen over the window's place (other windows included).
#pragma once

#include <cstdint>
#include <vector>

namespace klshell {

// Blue, green, red, alpha bytes (alpha 255) of the window's pixels; false for
// no display, no such window, an unmapped one or a size of 0.
bool captureWindow(unsigned long window, std::vector<uint8_t>* bgra, int* width, int* height, bool fromScreen);

}  // namespace klshell
