// The project's own script modules as the mechanics and tunes code reads
// them: every top-level, not hidden ".py" file.
#pragma once

#include <map>
#include <string>

namespace klu::game {
class Session;
}

namespace klu::mechanics {

// No "/", not starting with ".", ending in ".py".
bool isTopLevelScript(const std::string& path);

// Module name (the path without ".py") to script text, in name order.
std::map<std::string, std::string> projectModules(game::Session& session);

}  // namespace klu::mechanics
