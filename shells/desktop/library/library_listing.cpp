/*
 * Lists the projects directly in the library folder and works out the names and paths they may
 * have. Typed names go through fileSafeName and then usableName before a path is built from them.
 * A folder project and a package share one set of names, so freeProjectPath and renameProject
 * treat "Maze" and "Maze.kelto" as the same name. Nothing is remembered between calls: each one
 * looks at the disk again.
 */
#include "shells/desktop/library/library_listing.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/base/paths.h"
#include "shells/platform/files/file_moves.h"
#include "shells/platform/files/file_posix.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/text/utf8.h"

namespace klshell {

namespace {

constexpr size_t kSuffixLength = 6;  // ".kelto"

// Case is ignored, so "Maze.KELTO" is a package too.
bool endsInKelto(const std::string& name) {
  if (name.size() < kSuffixLength) return false;
  const char* tail = name.c_str() + name.size() - kSuffixLength;
  return strncasecmp(tail, ".kelto", kSuffixLength) == 0;
}

// A package's name: at least one byte before ".kelto".
bool isPackageName(const std::string& name) { return name.size() > kSuffixLength && endsInKelto(name); }

std::string lastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string asciiLower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The whole name must match, in either case: "con" is reserved, "console" is not.
bool isReservedDeviceName(const std::string& name) {
  static const char* const kReserved[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                          "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                          "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  for (const char* r : kReserved)
    if (strcasecmp(name.c_str(), r) == 0) return true;
  return false;
}

// What the project model accepts as a project's file or folder name.
bool usableName(const std::string& name) { return klu::isValidUtf8(name) && klu::game::windowsFileName(name); }

}  // namespace

std::vector<LibraryEntry> listLibrary(const std::string& libraryFolder) {
  std::vector<LibraryEntry> out;
  if (libraryFolder.empty()) return out;
  for (const FolderEntry& e : listFolder(libraryFolder)) {
    if (e.name.empty() || e.name[0] == '.') continue;
    const std::string path = libraryFolder + "/" + e.name;
    // Folders are judged by their content alone, so one named "x.kelto" is listed only when it is
    // a folder project, and then under its full name.
    if (e.isFolder) {
      if (!isFolderProject(path)) continue;
      out.push_back({path, klu::toValidUtf8(e.name), modifiedTime(path), true});
    } else if (isPackageName(e.name)) {
      const uint64_t modified = modifiedTime(path);
      // A file that went away between the listing and now is left out.
      if (modified == 0 && !pathExists(path)) continue;
      out.push_back({path, klu::toValidUtf8(e.name.substr(0, e.name.size() - kSuffixLength)), modified, false});
    }
  }
  // The name settles equal times, so the order does not depend on how the folder was read.
  std::sort(out.begin(), out.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name > b.name;
  });
  return out;
}

// Trims, replaces, then strips the ends, in that order. " a:b. " is trimmed to "a:b.", becomes
// "a-b." and ends as "a-b".
std::string fileSafeName(const std::string& name) {
  size_t first = 0, last = name.size();
  while (first < last && std::isspace(static_cast<unsigned char>(name[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(name[last - 1]))) --last;
  std::string out = name.substr(first, last - first);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:*?\"<>|", c)) c = '-';
  // Runs after the replacement, so a dash that stands for a leading bad character goes too:
  // "?Quiz" becomes "-Quiz", then "Quiz". A name of only spaces, dashes and dots, such as "...",
  // gives an empty string.
  const size_t start = out.find_first_not_of(" -.");
  if (start == std::string::npos) return std::string();
  out.erase(0, start);
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  // Comes last because stripping can uncover a reserved name: ".nul" becomes "nul", then "nul
  // Game".
  if (isReservedDeviceName(out)) out += " Game";
  return out;
}

// Only picks a path; creating the project there is left to the caller.
std::string freeProjectPath(const std::string& libraryFolder, const std::string& name, bool asFolder) {
  std::string base = fileSafeName(klu::toValidUtf8(name));
  // An empty or refused name falls back to the translated default, which passes through the same
  // cleaning.
  if (!usableName(base)) base = fileSafeName(l10n_text("My Game"));
  // Names are compared without case, so a project carried to a file system
  // that ignores case never meets a twin there.
  std::set<std::string> taken;
  for (const FolderEntry& e : listFolder(libraryFolder)) {
    std::string n = e.name;
    // Only files lose the suffix, so "Maze.kelto" blocks a new folder "Maze" as well as a new
    // package.
    if (!e.isFolder && isPackageName(n)) n.resize(n.size() - kSuffixLength);
    taken.insert(asciiLower(n));
  }
  std::string candidate = base;
  // With "maze.kelto" and a folder "Maze 2" present, "Maze" and "Maze 2" are both taken and the
  // result is "Maze 3".
  for (uint64_t n = 2; taken.count(asciiLower(candidate)); ++n) candidate = base + " " + std::to_string(n);
  return libraryFolder + "/" + candidate + (asFolder ? "" : ".kelto");
}

// The target always lies in the library folder, so a project from elsewhere is moved into it. The
// kind is read from the disk and decides whether ".kelto" is added.
std::string renameProject(const std::string& libraryFolder, const std::string& path, const std::string& newName) {
  const std::string safe = fileSafeName(newName);
  const bool folder = isDirectory(path);
  if (!usableName(safe) || libraryFolder.empty() || !usableName(safe + (folder ? "" : ".kelto"))) return std::string();
  const std::string target = libraryFolder + "/" + safe + (folder ? "" : ".kelto");
  // Must come before the test for taken names, which would find the project itself and refuse.
  if (samePath(path, target)) return target;
  // Either form of the name counts as taken, whichever kind holds it.
  const std::string plain = libraryFolder + "/" + safe;
  if (pathExists(plain) || pathExists(plain + ".kelto")) return std::string();
  // The move refuses to replace as well, which covers a target that appears after the test above.
  return moveWithoutReplacing(path, target) ? target : std::string();
}

// Only direct children count: the parent of the normalised path must be the library folder itself.
bool isLibraryProject(const std::string& libraryFolder, const std::string& path) {
  if (libraryFolder.empty() || path.empty()) return false;
  const std::string absolute = normalPath(path);
  const size_t slash = absolute.find_last_of('/');
  // For a path such as "/x.kelto" the slash is at 0, and one character is kept so that the parent
  // is "/" and not empty.
  if (slash == std::string::npos || !samePath(absolute.substr(0, slash == 0 ? 1 : slash), libraryFolder))
    return false;
  if (isFolderProject(absolute)) return true;
  return isPackageName(lastComponent(absolute)) && pathExists(absolute) && !isDirectory(absolute);
}

}  // namespace klshell
