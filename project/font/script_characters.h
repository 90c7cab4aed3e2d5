// The characters a font's "from_scripts" set stands for: every character
// above '~' inside a string literal of the project's scripts, found with the
// code highlighter so the font shows what the game will print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::font {

// Sorted, each once.
std::vector<uint32_t> scriptCharacters(const std::vector<std::string>& scripts);

}  // namespace klu::font
