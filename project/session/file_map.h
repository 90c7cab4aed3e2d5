// The project's files as the session holds them: relative paths with "/"
// between folders, in plain byte order, each with its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace klu::game {

using FileMap = std::map<std::string, std::vector<uint8_t>>;

// A script module of the run: a ".py" file at the project's top, not hidden.
bool isTopLevelScript(const std::string& path);
// Whether a MIDI music file is among them, which the run plays through the
// General MIDI bank.
bool hasMidiMusic(const FileMap& files);
// The module a script file names: the path without its ".py".
std::string moduleOfFile(std::string file);

}  // namespace klu::game
