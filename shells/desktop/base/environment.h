// The environment as the shell reads it: a lookup that tests replace with a
// table, so that options and looks are read the same way in both.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace klshell {

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
EnvLookup processEnvironment();
// The variable's value; empty when it is unset.
std::string envText(const EnvLookup& env, const char* name);
// Exactly "1", "on", "yes" or "true".
bool isTruthy(const std::string& value);

}  // namespace klshell
