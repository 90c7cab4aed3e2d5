// The project's files as the session holds them: relative paths with "/"
// between folders, in plain byte order, each with its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace klu::game {

using FileMap = std::map<std::string, std::vector<uint8_t>>;

}  // namespace klu::game
