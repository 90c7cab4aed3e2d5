/*
 * Reads variables through a replaceable lookup, where an unset variable is nullopt and one set to
 * nothing is an empty string; envText gives empty text for both.
 */
#include "shells/desktop/base/environment.h"

#include <cstdlib>

namespace klshell {

EnvLookup processEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
}

std::string envText(const EnvLookup& env, const char* name) { return env(name).value_or(std::string()); }

bool isTruthy(const std::string& value) { return value == "1" || value == "on" || value == "yes" || value == "true"; }

}  // namespace klshell
