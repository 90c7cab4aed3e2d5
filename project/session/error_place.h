// Where a script error stopped a game, as a person finds it in the project:
// "main.py line 12", and the text shown over the game's last picture. The
// desktop player and the web page say them alike.
#pragma once

#include <cstdint>
#include <string>

namespace klu::game {

// "main.py line 12"; "line 12" without a module, "main.py" without a line, empty with neither.
std::string errorPlace(const std::string& module, int32_t line);

// The text shown over the game's last picture: the error's message, then
// where it stopped the game, "main.py line 12, frame 45".
std::string errorShownText(const std::string& message, const std::string& module, int32_t line, uint32_t frame);

// The line a log or console gives: "the game stopped at frame 45: main.py line 12: message".
std::string errorLogLine(const std::string& message, const std::string& module, int32_t line, uint32_t frame);

}  // namespace klu::game
