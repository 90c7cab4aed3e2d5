#include "project/session/error_place.h"

namespace klu::game {

std::string errorPlace(const std::string& module, int32_t line) {
  const std::string at = line > 0 ? "line " + std::to_string(line) : std::string();
  if (module.empty()) return at;
  return module + ".py" + (at.empty() ? std::string() : " " + at);
}

}  // namespace klu::game
