// Where a script error stopped a game, as a person finds it in the project:
// "main.py line 12". The desktop player and the web page say it alike.
#pragma once

#include <cstdint>
#include <string>

namespace klu::game {

// "main.py line 12"; "line 12" without a module, "main.py" without a line, empty with neither.
std::string errorPlace(const std::string& module, int32_t line);

}  // namespace klu::game
