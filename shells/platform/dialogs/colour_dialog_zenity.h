// The desktop's colour chooser through zenity --color-selection, for the
// code editor's "Custom…" colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klshell {

// zenity's arguments for a chooser starting at 0xRRGGBB, the program first.
std::vector<std::string> zenityColourArguments(uint32_t startRgb);
// zenity's answer ("rgb(r,g,b)", "rgba(r,g,b,a)" or "#rrggbb") as 0xRRGGBBFF.
bool parseZenityColour(std::string_view answer, uint32_t& rgba);
// false when cancelled or zenity is missing.
bool askZenityColour(uint32_t startRgb, uint32_t& rgba);

}  // namespace klshell
