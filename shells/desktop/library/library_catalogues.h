// The catalogues the home offers beside the person's projects: the starters,
// the games and the snippets, read from the resources folder, with each
// entry's project file and cover; and the covers of library projects, read
// from disk only when a project's modification time changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace klshell {

struct CatalogueEntry {
  std::string id;
  std::string title;
  std::string description;
  std::string category;  // a snippet's script module
  std::string version;
  std::string licence;
  std::string cover;  // the picture set's name in the asset catalogue
};

enum CatalogueKind : int { kCatalogueStarter = 0, kCatalogueGame = 1, kCatalogueSnippet = 2 };

struct Catalogues {
  std::vector<uint8_t> startersJson;  // handed whole to the home's starter reader
  std::vector<CatalogueEntry> starters;
  std::vector<CatalogueEntry> games;
  std::vector<CatalogueEntry> snippets;
};

// A JSON array of entries in the folder; empty for a file that is missing,
// not JSON or not an array. Entries without a string id are dropped.
std::vector<CatalogueEntry> readCatalogueFile(const std::string& resources, const std::string& fileName);
// Starters.json, the games of every catalogue Games.json names, Snippets.json.
Catalogues loadCatalogues(const std::string& resources);
// resources/Snippets/<id>.kelto for snippets, resources/<id>.kelto otherwise.
std::string catalogueProjectPath(const std::string& resources, int kind, const std::string& id);
// covers/<id>.png, else the asset catalogue's picture, else the project's own cover.
std::vector<uint8_t> coverBytes(const std::string& resources, const CatalogueEntry& entry, int list);
// A folder project's cover.png, or the "cover.png" inside a package.
// `damaged` (may be null) tells a package that would not open.
std::vector<uint8_t> readPackageCover(const std::string& path, bool* damaged = nullptr);

// Project covers by absolute path, read again when the modification time moves.
class CoverCache {
 public:
  // The bytes are shared with the cache, so a refresh copies no picture.
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  Bytes coverFor(const std::string& path);
  // With the modification time the caller already read (0: not known).
  Bytes coverFor(const std::string& path, uint64_t stamp);
  // Whether the package at the path would not open, as its last cover read found.
  bool damaged(const std::string& path) const;
  void forget(const std::string& path);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t stamp = 0;
    bool damaged = false;
    Bytes bytes;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace klshell
