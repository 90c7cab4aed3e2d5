// The mechanics a new project asks for in its request's "include": each
// added with what it requires, then the lines their manifests ask for wired
// into main.py's start() and update(), each block checked by the checker
// before it goes in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/mechanics/mechanic_record.h"

namespace klu::game {

class Session;

// One added mechanic's lines for main.py, without indentation.
struct WireLines {
  std::string title;
  std::vector<std::string> start;   // for the end of start()
  std::vector<std::string> update;  // for the top of update()
};

// Adds the mechanics in order (one already in the project is skipped, and
// so are its lines), then wires main.py as one more undo step. False at the
// first mechanic that cannot be added, with its refusal in `error`; false
// too when a mechanic's lines could not be wired, with why in `error`.
bool addStarterMechanics(Session& session, const std::vector<std::string>& ids, std::string* error);

// The manifest's "wire" lines of a mechanic.
WireLines mechanicWireLines(const mechanics::Mechanic& mechanic);

// main.py with each mechanic's start block at the end of start()'s body
// (before a final return) and its update block at the top of update()'s,
// indented as the body is. A function main.py lacks gets no block.
std::string addWireLines(const std::string& mainText, const std::vector<WireLines>& lines);

// The line that defines `name` ("def name(" at its first byte) and the
// index after the last line of its body; both -1 when there is none.
void findDefBody(const std::vector<std::string>& lines, const std::string& name, int32_t& defLine,
                 int32_t& bodyEnd);

// "<indent># Added by New Project: <title>", then each line after the indent.
std::vector<std::string> wireBlock(const std::string& title, const std::vector<std::string>& lines,
                                   const std::string& indent = "    ");

}  // namespace klu::game
