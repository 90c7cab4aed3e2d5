// The rows of the files pane: the project's Read Me, its scripts, the
// mechanics it uses, its assets and one section per pack or pack folder,
// as one flat list of section headers and file rows rebuilt whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {
class Session;
}

namespace klu {

struct FilesRow {
  uint8_t kind = 0;  // 0 file row, 1 section header
  int32_t section = 0;
  std::string key;    // section key or project path
  std::string label;
  uint8_t icon = 26;
  std::string mechanicId;
  std::string detail;
  bool changed = false;
  std::string packId;
  bool hasCredits = false;
  bool readMe = false;
  bool placeholder = false;
  uint8_t artState = 0;
};

// True for a top-level README.md or README.<code>.md of a known language
// code (compared exactly); the code goes to `language` when given.
bool readMeLanguage(const char* name, std::string* language);
// The toolkit icon of a file by its asset kind.
uint8_t fileIconOf(const char* path);

struct FilesTree {
  std::vector<FilesRow> rows;
  std::vector<std::string> readMes;  // in language order
};

// Rebuilds the rows of the session's files; sections whose keys are in
// `collapsed` get their header only. No session: no rows.
void buildFilesTree(game::Session* session, const std::vector<std::string>& collapsed, FilesTree& tree);

}  // namespace klu
