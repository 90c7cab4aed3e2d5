// The project's own script modules as the mechanics code reads them: every
// top-level, not hidden ".py" file (klu::game::isTopLevelScript).
#pragma once

#include <map>
#include <string>

namespace klu::game {
class Session;
}

namespace klu::mechanics {

// Module name (the path without ".py") to script text, in name order.
std::map<std::string, std::string> projectModules(game::Session& session);

}  // namespace klu::mechanics
