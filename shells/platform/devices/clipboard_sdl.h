// The clipboard: text through SDL (line ends as LF, a CR never kept), PNG
// pictures through xclip's image/png target when xclip is installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klshell {

// SDL's video must be running (the window's). True when the text was placed.
bool setClipboardText(std::string_view utf8);
// True when text was read; every CR is left out.
bool getClipboardText(std::string& utf8);
// An empty picture is refused and leaves the clipboard alone.
bool setClipboardData(const std::vector<uint8_t>& png);
// Only a PNG picture is taken; true when bytes were read.
bool getClipboardData(std::vector<uint8_t>& png);

}  // namespace klshell
