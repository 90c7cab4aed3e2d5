#include "project/mechanics/project_scripts.h"

#include <string_view>

#include "project/session/session.h"

namespace klu::mechanics {

bool isTopLevelScript(const std::string& path) {
  return std::string_view(path).ends_with(".py") && path.find('/') == std::string::npos && path[0] != '.';
}

std::map<std::string, std::string> projectModules(game::Session& session) {
  std::map<std::string, std::string> modules;
  for (const std::string& path : session.filePaths()) {
    if (!isTopLevelScript(path)) continue;
    const std::vector<uint8_t>* bytes = session.fileBytes(path);
    modules[path.substr(0, path.size() - 3)] = std::string(bytes->begin(), bytes->end());
  }
  return modules;
}

}  // namespace klu::mechanics
