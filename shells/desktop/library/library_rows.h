// The home's first list: the unsaved project open in the window, the kept
// unsaved projects, the recent projects wherever they are and the projects
// of the projects folder, each with a lasting row id and its cover.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/base/environment.h"

namespace klshell {

class CoverCache;
class PrefsStore;

enum LibraryRowFlag : uint32_t {
  kRowInLibrary = 1,
  kRowRecent = 2,
  kRowMissing = 4,
  kRowUnsaved = 8,
  kRowWorthKeeping = 32,
  kRowDamaged = 64,  // a package that does not open; listed all the same
};

struct LibraryRow {
  std::string id;
  std::string title;
  std::string subtitle;
  uint32_t flags = 0;
  std::string path;  // empty for the unsaved project open in the window
  std::shared_ptr<const std::vector<uint8_t>> cover;  // null or empty for none
};

// The project open in the window, when it was never saved.
struct OpenUnsavedProject {
  std::string projectId;
  std::string name;
  bool changed = false;
  std::shared_ptr<const std::vector<uint8_t>> cover;
};

struct RowSources {
  std::string libraryFolder;
  std::string unsavedFolder;
  PrefsStore* prefs = nullptr;
  const OpenUnsavedProject* open = nullptr;
};

// "p" and 16 hexadecimal digits of the FNV-1a hash of the absolute path.
std::string rowIdFor(const std::string& path);
// The rows in the home's order; every row with a path is entered in
// `rowPaths` (entries are never removed). Covers come through the cache.
std::vector<LibraryRow> libraryRows(const RowSources& sources, CoverCache& covers,
                                    std::map<std::string, std::string>& rowPaths,
                                    const EnvLookup& env = processEnvironment());

}  // namespace klshell
