// A package opened as the window opens a project: its files read into a
// session with the reader's bounds, and when none could be read, why not in
// the person's words. The window's refusal and `kelto --export` say it alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {

class Session;

// "" when the session now holds the package's files (entries the reader
// left out are in its last opening), else the sentence that says why it holds none.
std::string openProjectPackage(Session& session, const std::vector<uint8_t>& package);

}  // namespace klu::game
