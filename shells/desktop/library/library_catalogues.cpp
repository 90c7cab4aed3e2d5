/*
 * Reads the project catalogues and finds pictures for their entries and for projects on disk.
 * Catalogue files are JSON arrays turned into entries, with the games spread over several files
 * named by an index. Covers are tried from the cheapest source to the dearest, ending with the one
 * packed in the project itself. CoverCache keeps covers of projects by path and reads one again
 * when the file's time stamp changes.
 */
#include "shells/desktop/library/library_catalogues.h"

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "project/packages/package_rules.h"
#include "support/zip/zip_reader.h"

namespace klshell {

namespace {

// A cover is a small picture; anything larger is not read for the home.
constexpr uint64_t kMaxCoverBytes = uint64_t(32) << 20;

// A file that can't be read gives the same empty result as an empty one; callers here treat both
// as missing.
std::vector<uint8_t> fileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) bytes.clear();
  return bytes;
}

std::string stringMember(const JsonValue& item, const char* key) {
  const JsonValue* v = jsonMember(item, key);
  return v && v->type == JsonValue::kString ? v->text : std::string();
}

// An item that isn't an object, or has no text id, comes back with an empty id, which
// readCatalogueFile takes as the sign to drop it.
CatalogueEntry readEntry(const JsonValue& item) {
  CatalogueEntry e;
  if (item.type != JsonValue::kObject) return e;
  e.id = stringMember(item, "id");
  e.title = stringMember(item, "title");
  e.description = stringMember(item, "description");
  e.category = stringMember(item, "category");
  e.version = stringMember(item, "version");
  // The "license" spelling wins whenever it is present, even if its value isn't text.
  e.licence = jsonMember(item, "license") ? stringMember(item, "license") : stringMember(item, "licence");
  if (const JsonValue* covers = jsonMember(item, "covers"))
    if (covers->type == JsonValue::kArray && !covers->items.empty())
      e.cover = stringMember(covers->items[0], "resourceName");
  return e;
}

// The asset catalogue's picture: the set's .png whose name sorts first.
std::vector<uint8_t> assetCataloguePicture(const std::string& resources, const std::string& cover) {
  const size_t slash = resources.find_last_of('/');
  // The asset catalogue lies beside the resources folder, not in it: for "/app/res" the search
  // goes to "/app/Assets.xcassets". A path without a slash has "." as its parent.
  const std::string parent = slash == std::string::npos ? "." : resources.substr(0, slash);
  const std::string set = parent + "/Assets.xcassets/" + cover + ".imageset";
  std::string first;
  for (const FolderEntry& e : listFolder(set)) {
    const bool png = e.name.size() >= 4 && e.name.compare(e.name.size() - 4, 4, ".png") == 0;
    if (!e.isFolder && png && (first.empty() || e.name < first)) first = e.name;
  }
  return first.empty() ? std::vector<uint8_t>() : fileBytes(set + "/" + first);
}

}  // namespace

// An unreadable file, broken JSON or a root that isn't an array gives an empty list without an
// error. Entries keep the file's order, and repeated ids are not merged.
std::vector<CatalogueEntry> readCatalogueFile(const std::string& resources, const std::string& fileName) {
  std::vector<CatalogueEntry> out;
  if (resources.empty()) return out;
  const std::vector<uint8_t> bytes = fileBytes(resources + "/" + fileName);
  JsonValue root;
  if (bytes.empty() || !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root) ||
      root.type != JsonValue::kArray)
    return out;
  for (const JsonValue& item : root.items) {
    CatalogueEntry e = readEntry(item);
    if (!e.id.empty()) out.push_back(std::move(e));
  }
  return out;
}

Catalogues loadCatalogues(const std::string& resources) {
  Catalogues c;
  c.starters = readCatalogueFile(resources, "Starters.json");
  if (!resources.empty()) c.startersJson = fileBytes(resources + "/Starters.json");
  // Games.json only names other files: an entry with the id "a" leads to a.json, whose entries are
  // the games. The index's own titles are not used.
  for (const CatalogueEntry& index : readCatalogueFile(resources, "Games.json"))
    for (CatalogueEntry& game : readCatalogueFile(resources, index.id + ".json")) c.games.push_back(std::move(game));
  c.snippets = readCatalogueFile(resources, "Snippets.json");
  return c;
}

std::string catalogueProjectPath(const std::string& resources, int kind, const std::string& id) {
  // Snippets have a folder of their own, so "a" is Snippets/a.kelto as a snippet and a.kelto for
  // the other kinds.
  return resources + (kind == kCatalogueSnippet ? "/Snippets/" : "/") + id + ".kelto";
}

// Tries covers/<id>.png, then the asset catalogue if the entry names a cover, then the cover
// inside the project package. The result is empty when none of them has one.
std::vector<uint8_t> coverBytes(const std::string& resources, const CatalogueEntry& entry, int list) {
  std::vector<uint8_t> bytes = fileBytes(resources + "/covers/" + entry.id + ".png");
  if (bytes.empty() && !entry.cover.empty()) bytes = assetCataloguePicture(resources, entry.cover);
  if (bytes.empty())
    bytes = readPackageCover(
        catalogueProjectPath(resources, list == kCatalogueSnippet ? kCatalogueSnippet : kCatalogueGame, entry.id));
  return bytes;
}

// A folder, and a file that yields no bytes, leave damaged false; only a package with content is
// judged.
std::vector<uint8_t> readPackageCover(const std::string& path, bool* damaged) {
  if (damaged) *damaged = false;
  if (isDirectory(path)) return fileBytes(path + "/cover.png");
  const std::vector<uint8_t> package = fileBytes(path);
  std::vector<uint8_t> cover, settings;
  if (package.empty()) return cover;
  // Only the cover is unpacked; a package without its settings is no project.
  const int found = klu::unzipOne(package.data(), package.size(), "cover.png", kMaxCoverBytes, cover);
  // A missing cover alone is not damage. The settings are unpacked only when the caller wants the
  // mark and the cover lookup didn't already fail.
  if (damaged)
    *damaged = found < 0 || klu::unzipOne(package.data(), package.size(), "settings.keltoproj",
                                          klu::game::kPackageMaxEntryBytes, settings) != 1;
  if (found != 1) cover.clear();
  return cover;
}

CoverCache::Bytes CoverCache::coverFor(const std::string& path) { return coverFor(path, modifiedTime(path)); }

CoverCache::Bytes CoverCache::coverFor(const std::string& path, uint64_t stamp) {
  Entry& entry = entries_[normalPath(path)];
  // A stamp of 0 never matches, so such a file is read each time. An empty cover is kept like any
  // other, which spares a project without one from being read again.
  if (stamp != 0 && stamp == entry.stamp && entry.bytes) return entry.bytes;
  entry.stamp = stamp;
  // A new vector replaces the old one instead of changing it, so rows still holding the earlier
  // cover keep valid bytes.
  entry.bytes = std::make_shared<const std::vector<uint8_t>>(readPackageCover(path, &entry.damaged));
  return entry.bytes;
}

// Answers from the last coverFor call for this path; a path never looked up counts as undamaged.
bool CoverCache::damaged(const std::string& path) const {
  auto at = entries_.find(normalPath(path));
  return at != entries_.end() && at->second.damaged;
}

// For paths whose project was renamed or removed, so a later project at the same path can't be
// given the old cover.
void CoverCache::forget(const std::string& path) { entries_.erase(normalPath(path)); }

}  // namespace klshell
