// The cover of a project the program ships: its game run headless by a game
// session until the session takes its own cover (as it does for a person's
// project at the same frame), drawn by the game renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// The package's "cover.png": the one it carries, else the one its game's run
// makes. Empty when the package does not open, the game stops with an error
// before the cover is taken, or no picture could be drawn; `error` then says why.
std::vector<uint8_t> resourceCover(const std::vector<uint8_t>& package, std::string* error);

}  // namespace klshell
