/*
 * Makes new projects out of existing ones and describes where they came from. The duplicate path
 * first makes sure the projects folder exists, then branches: a source folder is copied file by
 * file and its settings are stamped with a new id, while a package file is read whole and rebuilt
 * in memory before it is written. Both branches ask for a free path, so a copy lands beside the
 * projects already there. The other functions turn catalogue entries into titles and a small JSON
 * origin record, and reduce a settings file's path to its folder.
 */
#include "shells/desktop/library/home_catalogue_projects.h"

#include <strings.h>

#include <vector>

#include "shells/desktop/base/error_text.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/base/paths.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/home/klu_home.h"

namespace klshell {

namespace {

// A kind that is neither game nor snippet gets the starters, so a caller that must refuse unknown
// kinds has to check the range itself, as catalogueOrigin does.
const std::vector<CatalogueEntry>& listOf(const Catalogues& c, int kind) {
  return kind == kCatalogueGame ? c.games : kind == kCatalogueSnippet ? c.snippets : c.starters;
}

// Never over a file that is there.
void copyNew(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (pathExists(to) || !readWholeFile(from, bytes)) return;
  writeFileSafely(to, bytes.data(), bytes.size(), nullptr);
}

// Returns the settings text with a fresh project id and the current UTC time put in.
std::string stampedSettings(const std::vector<uint8_t>& settings) {
  const std::string id = newGuidText(), time = utcTimestamp();
  const char* text = reinterpret_cast<const char*>(settings.data());
  const int length = int(settings.size());
  // Called without a buffer to learn the length, then again to fill one. The buffer has one byte
  // more for the terminator, which the last resize cuts off.
  const uint32_t size = klu_home_project_settings(text, length, nullptr, id.c_str(), time.c_str(), nullptr, 0);
  std::string out(size_t(size) + 1, '\0');
  klu_home_project_settings(text, length, nullptr, id.c_str(), time.c_str(), out.data(), size + 1);
  out.resize(size);
  return out;
}

// Copies the source's top-level files, except those whose names begin with a dot, and the files
// directly inside .origin; other subfolders are left out. When the target folder can't be made,
// error stays untouched and the caller supplies a general message.
bool duplicateFolder(const std::string& libraryFolder, const std::string& source, const std::string& name,
                     std::string* error) {
  const std::string target = freeProjectPath(libraryFolder, name, true);
  if (!makeNewFolder(target)) return false;
  for (const FolderEntry& e : listFolder(source)) {
    if (e.isFolder && e.name == ".origin") {
      makeNewFolder(target + "/.origin");
      for (const FolderEntry& o : listFolder(source + "/.origin"))
        if (!o.isFolder) copyNew(source + "/.origin/" + o.name, target + "/.origin/" + o.name);
    } else if (!e.isFolder && e.name[0] != '.') {
      copyNew(source + "/" + e.name, target + "/" + e.name);
    }
  }
  // The settings file was copied with the source's id, so it is written over last with the stamped
  // text; otherwise two projects would share one id.
  std::vector<uint8_t> settings;
  readWholeFile(target + "/settings.keltoproj", settings);
  const std::string stamped = stampedSettings(settings);
  return writeFileSafely(target + "/settings.keltoproj", stamped.data(), stamped.size(), error);
}

}  // namespace

std::string quoteJsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
    // count as control characters and be dropped.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string catalogueTitle(const Catalogues& catalogues, int kind, const std::string& id) {
  for (const CatalogueEntry& e : listOf(catalogues, kind))
    if (e.id == id) return e.title;
  return id;
}

std::string catalogueOrigin(const Catalogues& catalogues, int kind, const std::string& id) {
  static const char* const kKindNames[] = {"starter", "sample", "snippet"};
  // The kind indexes kKindNames below, so it must be 0, 1 or 2 before going on.
  if (kind < 0 || kind > 2) return std::string();
  const CatalogueEntry* entry = nullptr;
  for (const CatalogueEntry& e : listOf(catalogues, kind))
    if (e.id == id) entry = &e;
  // An id "a" of kind 0 without an entry gives {"id":"a","kind":"starter","title":"a"}: the title
  // falls back to the id, while licence and version are left out when empty.
  std::string out = "{\"id\":" + quoteJsonString(id) + ",\"kind\":" + quoteJsonString(kKindNames[kind]);
  if (entry && !entry->licence.empty()) out += ",\"licence\":" + quoteJsonString(entry->licence);
  out += ",\"title\":" + quoteJsonString(entry && !entry->title.empty() ? entry->title : id);
  if (entry && !entry->version.empty()) out += ",\"version\":" + quoteJsonString(entry->version);
  return out + "}";
}

std::string projectPlaceOf(const std::string& path) {
  std::string p = normalPath(path);
  const char kTail[] = "/settings.keltoproj";
  const size_t n = sizeof kTail - 1;
  // The tail is 19 characters and at least one must stand before it: "/p/Foo/Settings.keltoproj"
  // becomes "/p/Foo", but "/settings.keltoproj" alone is kept rather than cut to nothing.
  if (p.size() >= n + 1 && strcasecmp(p.c_str() + p.size() - n, kTail) == 0) p.resize(p.size() - n);
  return p;
}

bool duplicateProject(const std::string& libraryFolder, const std::string& source, const std::string& name,
                      std::string* error) {
  if (!ensureFolder(libraryFolder)) {
    setError(error, "The projects folder could not be made.");
    return false;
  }
  if (isDirectory(source)) return duplicateFolder(libraryFolder, source, name, error);
  std::vector<uint8_t> package;
  if (!readWholeFile(source, package)) {
    setError(error, "That project could not be read.");
    return false;
  }
  // An empty result means the bytes could not be made into a project, so nothing has been written
  // by the time that is reported.
  const std::vector<uint8_t> copy = newProjectPackage(package, std::string(), nullptr, std::string());
  if (copy.empty()) {
    setError(error, "That is not a Kelto project.");
    return false;
  }
  return writeFileSafely(freeProjectPath(libraryFolder, name, false), copy.data(), copy.size(), error);
}

}  // namespace klshell
