/*
 * Copies the project's top-level scripts out of the session into a map keyed by module name, so
 * the result does not depend on the session's later changes.
 */
#include "project/mechanics/project_scripts.h"

#include "project/session/session.h"

namespace klu::mechanics {

std::map<std::string, std::string> projectModules(game::Session& session) {
  std::map<std::string, std::string> modules;
  for (const std::string& path : session.filePaths()) {
    if (!game::isTopLevelScript(path)) continue;
    const std::vector<uint8_t>* bytes = session.fileBytes(path);
    modules[game::moduleOfFile(path)] = std::string(bytes->begin(), bytes->end());
  }
  return modules;
}

}  // namespace klu::mechanics
