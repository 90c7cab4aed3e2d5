// Blank trimming of one line of text, as the Markdown reader and the script
// docstring and comment readers take their lines.
#pragma once

#include <string_view>

namespace klu {

// Without leading spaces and tabs and trailing tabs, carriage returns and spaces.
std::string_view trimLine(std::string_view line);
// Without any of `bytes` at the end.
std::string_view trimTrailing(std::string_view text, std::string_view bytes);

}  // namespace klu
