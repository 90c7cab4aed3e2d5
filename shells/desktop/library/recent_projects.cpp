/*
 * Keeps the list of opened projects as JSON text in the preferences store. Each change loads the
 * whole list, edits it in memory and saves it again, so no copy outlives a call. Entries are
 * matched with samePath, not by their text, and without a store the changes do nothing.
 */
#include "shells/desktop/library/recent_projects.h"

#include <algorithm>
#include <cstdio>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_json.h"

namespace klshell {

namespace {

constexpr const char* kRecentsKey = "recents";

void appendPathString(std::string& out, const std::string& path) {
  out += '"';
  for (char c : path) {
    // Where char is signed, UTF-8 bytes are negative and would pass for control bytes without this
    // cast.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(b));
      out += escape;
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  out += '"';
}

// The count returned lets forgetRecent skip the write when nothing matched.
size_t removeAll(std::vector<std::string>& paths, const std::string& path) {
  const size_t before = paths.size();
  paths.erase(std::remove_if(paths.begin(), paths.end(), [&](const std::string& p) { return samePath(p, path); }),
              paths.end());
  return before - paths.size();
}

}  // namespace

std::vector<std::string> loadRecents(PrefsStore* prefs) {
  std::vector<std::string> out;
  if (!prefs) return out;
  const std::string text = prefs->read(kRecentsKey);
  JsonValue root;
  if (text.empty() || !parseJson(text.data(), text.size(), root) || root.type != JsonValue::kArray) return out;
  for (const JsonValue& item : root.items)
    if (item.type == JsonValue::kString && !item.text.empty()) out.push_back(item.text);
  return out;
}

std::string recentsText(const std::vector<std::string>& paths) {
  std::string out = "[";
  // The limit acts on writing: adding a new path to a full list of 60 drops the last one.
  const size_t count = std::min(paths.size(), kMaxStoredRecents);
  for (size_t i = 0; i < count; ++i) {
    out += i ? ",\n " : "\n ";
    appendPathString(out, paths[i]);
  }
  out += "\n]\n";
  return out;
}

void saveRecents(PrefsStore* prefs, const std::vector<std::string>& paths) {
  if (prefs) prefs->write(kRecentsKey, recentsText(paths));
}

void addRecent(PrefsStore* prefs, const std::string& path) {
  if (!prefs) return;
  std::vector<std::string> paths = loadRecents(prefs);
  // Removing before inserting moves a known project to the front instead of listing it twice.
  removeAll(paths, path);
  paths.insert(paths.begin(), normalPath(path));
  saveRecents(prefs, paths);
}

void forgetRecent(PrefsStore* prefs, const std::string& path) {
  if (!prefs) return;
  std::vector<std::string> paths = loadRecents(prefs);
  if (removeAll(paths, path)) saveRecents(prefs, paths);
}

void renameRecent(PrefsStore* prefs, const std::string& from, const std::string& to) {
  if (!prefs) return;
  std::vector<std::string> paths = loadRecents(prefs);
  auto at = std::find_if(paths.begin(), paths.end(), [&](const std::string& p) { return samePath(p, from); });
  if (at == paths.end()) return;
  *at = normalPath(to);
  // Keep the earliest of entries that name one place.
  for (size_t i = paths.size(); i-- > 1;)
    for (size_t j = 0; j < i; ++j)
      if (samePath(paths[i], paths[j])) {
        // Going from the back keeps the lower indexes valid after an erase. Renaming B to A in A,
        // B, C gives A, A, C, and the second A goes.
        paths.erase(paths.begin() + std::ptrdiff_t(i));
        break;
      }
  saveRecents(prefs, paths);
}

}  // namespace klshell
