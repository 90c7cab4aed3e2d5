/*
 * Works out where the program keeps its settings, data and projects, and compares and dates paths.
 * Each folder look-up tries an environment variable or the user-dirs file first and falls back to
 * a place under the home folder; an empty string means "unknown" and is passed on, so callers have
 * to test for it. Comparisons go through normalPath, so that two spellings of one path count as
 * equal.
 */
#include "shells/desktop/paths.h"

#include <algorithm>
#include <vector>

#include "shells/platform/file_posix.h"
#include "shells/platform/process_facts.h"

namespace klshell {
namespace {

std::string underHome(const EnvLookup& env, const char* variable, const char* fallback) {
  std::string base = envText(env, variable);
  // A relative value is ignored like an unset one: XDG_CONFIG_HOME=conf still leads to "/.config"
  // under the home folder.
  if (base.empty() || base[0] != '/') {
    std::string home = homeFolder(env);
    if (home.empty()) return std::string();
    base = home + fallback;
  }
  return normalPath(base);
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from the user-dirs file, with $HOME expanded.
std::string userDirsDocuments(const EnvLookup& env) {
  std::string config = underHome(env, "XDG_CONFIG_HOME", "/.config");
  std::vector<uint8_t> bytes;
  if (config.empty() || !readWholeFile(config + "/user-dirs.dirs", bytes)) return std::string();
  std::string text(bytes.begin(), bytes.end());
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // The last line may lack its line end; it then runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // The key includes the opening quote and must stand at the very start, so commented or
    // indented lines do not match.
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t close = line.find('"', key.size());
    if (close == std::string::npos) return std::string();
    std::string value = line.substr(key.size(), close - key.size());
    if (value.compare(0, 5, "$HOME") == 0) value = homeFolder(env) + value.substr(5);
    // A documents folder set to the home folder itself means the user has none.
    if (value.empty() || value[0] != '/' || normalPath(value) == normalPath(homeFolder(env))) return std::string();
    return normalPath(value);
  }
  return std::string();
}

// Counts in steps of 100 nanoseconds from a start 11644473600 seconds before Unix time 0. One
// second and 250 nanoseconds give 11644473601 * 10000000 + 2.
uint64_t fromUnix(int64_t seconds, int64_t nanoseconds) {
  return uint64_t(seconds + 11644473600LL) * 10000000ULL + uint64_t(nanoseconds / 100);
}

}  // namespace

std::string homeFolder(const EnvLookup& env) {
  std::string home = envText(env, "HOME");
  return home.empty() || home[0] != '/' ? std::string() : normalPath(home);
}

std::string configFolder(const EnvLookup& env) {
  std::string base = underHome(env, "XDG_CONFIG_HOME", "/.config");
  // The suffix is added only to a known base; otherwise an unknown home would turn into "/kelto"
  // at the root.
  return base.empty() ? base : base + "/kelto";
}

std::string dataFolder(const EnvLookup& env) {
  std::string base = underHome(env, "XDG_DATA_HOME", "/.local/share");
  return base.empty() ? base : base + "/kelto";
}

std::string documentsFolder(const EnvLookup& env) {
  std::string documents = userDirsDocuments(env);
  if (!documents.empty()) return documents;
  std::string home = homeFolder(env);
  return home.empty() ? home : home + "/Documents";
}

std::string libraryFolder(const EnvLookup& env) {
  std::string chosen = envText(env, "KELTO_LIBRARY_DIR");
  if (!chosen.empty() && chosen.size() < 4096) return normalPath(chosen);
  std::string documents = documentsFolder(env);
  return documents.empty() ? documents : documents + "/Kelto";
}

// Cleans the path as text, part by part: "/a/./b//../c" keeps a, adds b, drops it at ".." and ends
// as "/a/c". A ".." at the root has nothing to drop, so "/.." gives "/". An empty path stays
// empty.
std::string normalPath(const std::string& path) {
  if (path.empty()) return path;
  std::string whole = absolutePath(path);
  std::vector<std::string> parts;
  for (size_t start = 0; start <= whole.size();) {
    size_t slash = whole.find('/', start);
    if (slash == std::string::npos) slash = whole.size();
    std::string part = whole.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

bool samePath(const std::string& a, const std::string& b) { return normalPath(a) == normalPath(b); }

bool isInsideFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::string prefix = normalPath(folder);
  // The closing slash keeps "/a/bc" from counting as inside "/a/b". The folder itself is not
  // inside either, as its path is shorter than the prefix.
  if (prefix != "/") prefix += '/';
  std::string whole = normalPath(path);
  return whole.size() > prefix.size() && whole.compare(0, prefix.size(), prefix) == 0;
}

bool isFolderProject(const std::string& folder) {
  return isDirectory(folder) && pathExists(folder + "/settings.keltoproj");
}

uint64_t newestWriteTime(const std::string& folder, int depth) {
  uint64_t newest = 0;
  for (const FolderEntry& e : listFolder(folder)) {
    std::string path = folder + "/" + e.name;
    if (e.isFolder) {
      // The nested call gets depth 0, so a positive depth, however large, reaches just one level
      // of subfolders. The subfolders' own times are not counted.
      if (depth > 0) newest = std::max(newest, newestWriteTime(path, 0));
    } else {
      newest = std::max(newest, fromUnix(e.modifiedSeconds, e.modifiedNanoseconds));
    }
  }
  return newest;
}

uint64_t modifiedTime(const std::string& path) {
  FolderEntry e;
  if (!statPath(path, &e)) return 0;
  uint64_t own = fromUnix(e.modifiedSeconds, e.modifiedNanoseconds);
  // A folder's own time moves when entries are added or removed, but not when a file in it is
  // rewritten, so both times are needed.
  return e.isFolder ? std::max(own, newestWriteTime(path, 1)) : own;
}

std::string folderCaption(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  std::string last = path.substr(slash + 1), parent = path.substr(0, slash);
  size_t parentSlash = parent.find_last_of('/');
  std::string parentName = parentSlash == std::string::npos ? parent : parent.substr(parentSlash + 1);
  return parentName + " \xE2\x80\xBA " + last;
}

}  // namespace klshell
