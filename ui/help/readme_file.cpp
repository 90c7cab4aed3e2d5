// The project's Read Me by its candidate names.
#include "ui/help/readme_file.h"

#include "ui/c_interface/game/klu_game_files.h"
#include "ui/help/doc_store.h"

namespace klu {

std::vector<std::string> readmeCandidates(std::string_view language) {
  std::vector<std::string> names;
  if (!language.empty() && language != "en") names.push_back("README." + std::string(language) + ".md");
  names.emplace_back("README.md");
  return names;
}

std::string findProjectFileNoCase(KLUGame* game, std::string_view name) {
  if (!game) return {};
  const std::string wanted = help::lowerAscii(name.data(), name.size());
  const int count = klu_game_file_count(game);
  for (int i = 0; i < count; ++i) {
    const char* path = klu_game_file_path(game, static_cast<unsigned>(i));
    if (!path) continue;
    const std::string_view candidate(path);
    if (candidate.size() == wanted.size() && help::lowerAscii(path, candidate.size()) == wanted)
      return std::string(candidate);
  }
  return {};
}

std::string findReadme(KLUGame* game, std::string_view language) {
  for (const std::string& name : readmeCandidates(language))
    if (std::string found = findProjectFileNoCase(game, name); !found.empty()) return found;
  return {};
}

}  // namespace klu
