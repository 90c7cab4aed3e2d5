/*
 * Works out the user's folders from an environment lookup and the user-dirs.dirs file, and puts
 * paths into one canonical form for comparing. The lookups build on each other: homeFolder feeds
 * the XDG bases and the user-dirs entries, and these feed the library folder and the place labels.
 * An empty string means "unknown" and is passed up, so a suffix is joined only to a known base.
 * File times are turned into one tick scale, so that a file and a folder can be compared by age.
 */
#include "shells/desktop/base/paths.h"

#include <algorithm>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

// A variable that is unset or relative gives way to home + fallback: XDG_CACHE_HOME=cache yields
// <home>/.cache. The fallback must begin with '/', as it is joined on directly.
std::string underHome(const EnvLookup& env, const char* variable, const char* fallback) {
  std::string base = envText(env, variable);
  if (base.empty() || base[0] != '/') {
    std::string home = homeFolder(env);
    if (home.empty()) return std::string();
    base = home + fallback;
  }
  return normalPath(base);
}

// The user-dirs file of the configuration folder, read into userDirsEntry.
std::string userDirsFolder(const EnvLookup& env, const char* kind) {
  std::string config = underHome(env, "XDG_CONFIG_HOME", "/.config");
  std::vector<uint8_t> bytes;
  if (config.empty() || !readWholeFile(config + "/user-dirs.dirs", bytes)) return std::string();
  return userDirsEntry(std::string(bytes.begin(), bytes.end()), kind, homeFolder(env));
}

// Shifts the epoch from 1970 to 1601 and counts in 100 ns steps: 0 s and 250 ns give
// 116444736000000002. The remainder below 100 ns is dropped.
uint64_t fromUnix(int64_t seconds, int64_t nanoseconds) {
  return uint64_t(seconds + 11644473600LL) * 10000000ULL + uint64_t(nanoseconds / 100);
}

}  // namespace

// The first line that starts with the key decides, even when its value proves unusable. A
// commented or indented line does not match, because the key must stand at the line's first byte.
std::string userDirsEntry(const std::string& text, const char* kind, const std::string& home) {
  const std::string key = std::string("XDG_") + kind + "_DIR=\"";
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Stepping past the newline also ends the loop after a last line without one, as start is then
    // size + 1.
    start = end + 1;
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t close = line.find('"', key.size());
    if (close == std::string::npos) return std::string();
    std::string value = line.substr(key.size(), close - key.size());
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) return std::string();
      value = home + value.substr(5);
    }
    // A folder set to the home folder itself means the user has none of that kind.
    if (value.empty() || value[0] != '/' || normalPath(value) == normalPath(home)) return std::string();
    return normalPath(value);
  }
  return std::string();
}

// A relative HOME counts as unknown; normalPath would otherwise resolve it against the working
// folder.
std::string homeFolder(const EnvLookup& env) {
  std::string home = envText(env, "HOME");
  return home.empty() || home[0] != '/' ? std::string() : normalPath(home);
}

std::string configFolder(const EnvLookup& env) {
  std::string base = underHome(env, "XDG_CONFIG_HOME", "/.config");
  return base.empty() ? base : base + "/kelto";
}

std::string dataFolder(const EnvLookup& env) {
  std::string base = underHome(env, "XDG_DATA_HOME", "/.local/share");
  return base.empty() ? base : base + "/kelto";
}

std::string cacheFolder(const EnvLookup& env) {
  std::string base = underHome(env, "XDG_CACHE_HOME", "/.cache");
  return base.empty() ? base : base + "/kelto";
}

std::string userFolder(const EnvLookup& env, const char* kind, const char* fallback) {
  std::string chosen = userDirsFolder(env, kind);
  if (!chosen.empty()) return chosen;
  std::string home = homeFolder(env);
  return home.empty() ? home : home + fallback;
}

std::string documentsFolder(const EnvLookup& env) { return userFolder(env, "DOCUMENTS", "/Documents"); }

// The tests run from narrow to wide. The home folder comes last, since it usually contains the
// others and would claim their projects.
std::string placeLabel(const std::string& path, const std::string& library, const EnvLookup& env) {
  if (isInsideFolder(path, library)) return klu_tr("On This Computer");
  struct Place {
    const char* kind;
    const char* fallback;
    const char* words;
  };
  static constexpr Place kPlaces[] = {
      {"DESKTOP", "/Desktop", "Desktop"},
      {"DOWNLOAD", "/Downloads", "Downloads"},
      {"DOCUMENTS", "/Documents", "Documents"},
  };
  for (const Place& p : kPlaces) {
    if (isInsideFolder(path, userFolder(env, p.kind, p.fallback))) return klu_tr(p.words);
  }
  if (isInsideFolder(path, homeFolder(env))) return klu_tr("Home Folder");
  return std::string();
}

std::string libraryFolder(const EnvLookup& env) {
  std::string chosen = envText(env, "KELTO_LIBRARY_DIR");
  // A value of 4096 bytes or more is passed over as if it were unset.
  if (!chosen.empty() && chosen.size() < 4096) return normalPath(chosen);
  std::string documents = documentsFolder(env);
  return documents.empty() ? documents : documents + "/Kelto";
}

// Components are pushed and popped as on a stack: "/a/./b//../c/" pushes a and b, pops b, pushes c
// and gives "/a/c". A ".." at the root is dropped. An empty path stays empty, so "unknown" never
// turns into the working folder.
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
  // The closing '/' keeps "/a/bc" from counting as inside "/a/b"; the root already ends in one.
  // The folder itself is shorter than the prefix and so is not inside.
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
      // The recursion passes 0, so files at most one level down count, whatever depth was given. A
      // subfolder's own time is not looked at.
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
  // Rewriting a file in place leaves its folder's time alone, so the files' times are needed as
  // well.
  return e.isFolder ? std::max(own, newestWriteTime(path, 1)) : own;
}

}  // namespace klshell
