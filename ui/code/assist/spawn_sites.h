// The entities a project's scripts spawn by name and the component names
// they pass to world.spawn, read from a script's raw text (the other
// scripts have no highlighting in the view), for the argument completions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace klu::code {

struct SpawnSite {
  std::string name;  // the string literal given as name
  std::string file;  // the module it was found in
  int32_t line = 0;  // of the literal's opening quote
};

// The keyword names world.spawn takes itself.
const std::unordered_set<std::string_view>& spawnParameterNames();

// In the order found, each name once.
std::vector<SpawnSite> findSpawnSites(std::string_view text, const std::string& file);
// The other keywords of the spawn calls, in the order found, each once.
std::vector<std::string> spawnComponentNames(std::string_view text);

}  // namespace klu::code
