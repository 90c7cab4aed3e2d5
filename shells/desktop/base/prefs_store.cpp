/*
 * Maps each key to a JSON file under one folder and reads or replaces that file whole. Both
 * directions go through pathFor, and an empty folder turns reads into empty text and writes into
 * nothing. Files that cannot be read or parsed are renamed before the caller falls back to
 * defaults, so a later write starts a new file.
 */
#include "shells/desktop/base/prefs_store.h"

#include <vector>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {

std::string prefsFileName(const std::string& key) {
  std::string name;
  for (char c : key) {
    bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    name += kept ? c : '_';
  }
  return name.empty() ? "untitled" : name;
}

void setAsideDamaged(const std::string& path) { renameFile(path, path + ".damaged"); }

PrefsStore::PrefsStore(const std::string& folder, const EnvLookup& env)
    : folder_(folder.empty() ? configFolder(env) : folder) {}

PrefsStore::~PrefsStore() = default;

// The prefix picks the subfolder and is cut from the name: "layout.main window" becomes
// layouts/main_window.json.
std::string PrefsStore::pathFor(const std::string& key) const {
  if (folder_.empty()) return std::string();
  if (key.compare(0, 7, "layout.") == 0) return folder_ + "/layouts/" + prefsFileName(key.substr(7)) + ".json";
  if (key.compare(0, 6, "guide.") == 0) return folder_ + "/guides/" + prefsFileName(key.substr(6)) + ".json";
  return folder_ + "/" + prefsFileName(key) + ".json";
}

std::string PrefsStore::read(const std::string& key) {
  std::string path = pathFor(key);
  if (path.empty()) return std::string();
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) {
    // A file that exists but cannot be read whole is kept aside, so that the
    // defaults used for this run are never written over it.
    if (pathExists(path)) setAsideDamaged(path);
    return std::string();
  }
  return std::string(bytes.begin(), bytes.end());
}

void PrefsStore::write(const std::string& key, const std::string& text) {
  std::string path = pathFor(key);
  if (path.empty()) return;
  // The path always holds a '/', as pathFor puts one before the name.
  ensureFolder(path.substr(0, path.find_last_of('/')));
  writeFileSafely(path, text.data(), text.size(), nullptr);
}

bool PrefsStore::readJson(const std::string& key, JsonValue& out) {
  out = JsonValue();
  // Goes through the virtual read, so a subclass that overrides it also supplies the JSON.
  std::string text = read(key);
  if (text.empty()) return false;
  if (parseJson(text.data(), text.size(), out)) return true;
  setAsideDamaged(pathFor(key));
  return false;
}

}  // namespace klshell
