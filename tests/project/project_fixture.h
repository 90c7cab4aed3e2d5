// Fixture projects of tests/project/fixtures/ loaded into a session the way
// the shell's folder reader does it (putFile per file), and small helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/session/session.h"

namespace project_test {

// The fixture folder's path.
std::string fixturePath(std::string_view name);
// Puts every file below the folder into the session; false when the folder
// is missing.
bool loadFixture(klu::game::Session& session, std::string_view name);
// Bytes of a text.
std::vector<uint8_t> bytesOf(std::string_view text);
std::string textOf(const std::vector<uint8_t>* bytes);
void putText(klu::game::Session& session, const std::string& path, std::string_view text);
// Every path the session holds, in order.
std::vector<std::string> pathsOf(klu::game::Session& session);
// The number value of a global of the running program; NaN, which equals
// nothing, when it cannot be read.
double globalNumber(klu::game::Session& session, const char* name);

}  // namespace project_test
