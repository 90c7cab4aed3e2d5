// Reading a project folder's file set, and unpacking and packing beside
// through a working folder and the safe file replacement.
#include "shells/desktop/session/session_package_disk.h"

#include <cerrno>

#include "shells/desktop/base/paths.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Reads one file of the set into `files`; false with the error when it cannot be read.
bool takeFile(const std::string& diskPath, const std::string& projectPath, std::vector<PackageFile>& files,
              PackageResult& result) {
  PackageFile file{projectPath, {}};
  if (!readProjectFile(diskPath, file.bytes)) {
    result.error = quoted(projectPath) + " cannot be read";
    return false;
  }
  files.push_back(std::move(file));
  return true;
}

// The name less its ending, matched in any case (".KELTO" is a package as the listing sees it).
std::string endingRemoved(const std::string& name, const std::string& ending) {
  // A name no longer than the ending comes back whole, so ".kelto" keeps its name and the result
  // is empty only for an empty name. Only the name's letters are lowered, so the ending must be
  // passed in lower case: "Game.KELTO" has 10 characters, at is 4, and "Game" is left.
  if (name.size() <= ending.size()) return name;
  const size_t at = name.size() - ending.size();
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = name[at + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != ending[i]) return name;
  }
  return name.substr(0, at);
}

// A symbolic link may lead anywhere (another project, the person's own files):
// it stays out of the file set, named with the reason.
void leaveOutLink(PackageResult& result, const std::string& projectPath) {
  // The same entry goes into two lists: leftOut carries the path with its reason, links the bare
  // path.
  result.leftOut.push_back(projectPath + " (a symbolic link, never followed)");
  result.links.push_back(projectPath);
}

std::string lastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool readFolderProject(const std::string& folder, std::vector<PackageFile>& files, PackageResult& result) {
  files.clear();
  if (!isDirectory(folder)) {
    result.error = "the folder is not there";
    return false;
  }
  const std::vector<FolderEntry> entries = listFolder(folder);
  // An empty listing can mean an empty folder or one that could not be read, and this second look
  // tells the two apart.
  if (entries.empty() && !pathExists(folder + "/.")) {
    result.error = "the folder cannot be read";
    return false;
  }
  for (const FolderEntry& entry : entries) {
    const std::string disk = folder + "/" + entry.name;
    // The link test comes before the folder tests, so a link named ".origin" is left out too and
    // its target is never listed.
    if (entry.isLink) {
      leaveOutLink(result, entry.name);
    } else if (entry.isFolder && entry.name == kOriginFolder) {
      // Only one level is read here, and each path gets the ".origin/" prefix. Names beginning
      // with '.' are taken here, unlike at the top level.
      for (const FolderEntry& inner : listFolder(disk)) {
        const std::string path = std::string(kOriginFolder) + "/" + inner.name;
        if (inner.isLink) {
          leaveOutLink(result, path);
        } else if (inner.isFolder) {
          result.leftOut.push_back(path + "/");
        } else if (!takeFile(disk + "/" + inner.name, path, files, result)) {
          return false;
        }
      }
    } else if (entry.isFolder) {
      result.leftOut.push_back(entry.name + "/");
    } else if (entry.name[0] != '.' || entry.name == ".credits.json") {
      // A file that belongs to the set but cannot be read fails the whole read, so a package is
      // never made with that file silently missing. On failure, files still holds what was read
      // before it.
      if (!takeFile(disk, entry.name, files, result)) return false;
    } else {
      result.leftOut.push_back(entry.name);
    }
  }
  // Sorting makes the order independent of how the folder was listed, so makePackage hands on the
  // same sequence for the same files.
  klu::game::sortPackageFiles(files);
  return klu::game::checkPackageNames(files, result);
}

bool makePackage(const std::string& folder, std::vector<uint8_t>& out, PackageResult& result) {
  out.clear();
  std::vector<PackageFile> files;
  if (!readFolderProject(folder, files, result)) return false;
  out = klu::game::packageOf(files);
  result.fileCount = int(files.size());
  if (out.empty()) {
    result.error = "the package could not be made";
    return false;
  }
  return true;
}

void removeUnpackedFolder(const std::string& folder) {
  // The recursion goes one level down: for "Game" it first empties and removes "Game/.origin",
  // whose own last component stops it there. The inner folder must go first, because the outer one
  // is removed only as an empty folder.
  if (lastComponent(folder) != kOriginFolder) removeUnpackedFolder(folder + "/" + kOriginFolder);
  for (const FolderEntry& entry : listFolder(folder))
    if (!entry.isFolder) removeFile(folder + "/" + entry.name);
  removeEmptyFolder(folder);
}

bool unpackPackage(const std::vector<uint8_t>& package, const std::string& target, PackageResult& result) {
  std::vector<PackageFile> files;
  // The package is read in full before the disk is touched, so one that cannot be read leaves no
  // folder behind.
  if (!klu::game::readPackageFiles(package, files, result)) return false;
  if (pathExists(target)) {
    result.error = "something is already there";
    return false;
  }
  // A name beginning with '.' keeps the working folder out of file managers' views.
  const std::string working = parentFolder(target) + "/." + projectNameFromPath(target) + ".unpacking";
  // The working name follows from the target alone ("/p/Game" gives "/p/.Game.unpacking"), so an
  // unpack that was cut short leaves the same name behind. It is cleared first, or its old files
  // could end up in the new project.
  if (pathExists(working)) removeUnpackedFolder(working);
  if (!makeNewFolder(working)) {
    result.error = "the folder cannot be made (error " + std::to_string(errno) + ")";
    return false;
  }
  for (const PackageFile& file : files) {
    std::string disk = working + "/" + file.path;
    // This must come before the write into that folder. The result is ignored because the second
    // and later ".origin" files find the folder already made; if it is really missing, the write
    // below fails and reports it.
    if (klu::game::isOriginEntry(file.path)) makeNewFolder(working + "/" + kOriginFolder);
    std::string why;
    if (!writeFileSafely(disk, file.bytes.data(), file.bytes.size(), &why)) {
      removeUnpackedFolder(working);
      result.error = quoted(file.path) + ": " + why;
      return false;
    }
  }
  // rename(2) would replace an empty folder that appeared meanwhile; an unpack never does.
  if (pathExists(target) || !renameFile(working, target)) {
    // The message is put together before the clean-up, whose own file calls could change errno. A
    // target that has appeared is reported as EEXIST.
    result.error = "the folder cannot be named (error " + std::to_string(pathExists(target) ? EEXIST : errno) + ")";
    removeUnpackedFolder(working);
    return false;
  }
  result.path = target;
  result.fileCount = int(files.size());
  return true;
}

std::string parentFolder(const std::string& path) {
  const std::string whole = absolutePath(path);
  const size_t slash = whole.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at position 0 means the parent is the root: "/Game" gives "/", while "/p/Game" gives
  // "/p".
  return slash == 0 ? "/" : whole.substr(0, slash);
}

std::string projectNameFromPath(const std::string& path) { return endingRemoved(lastComponent(path), ".kelto"); }

std::string freeNameBeside(const std::string& folder, const std::string& stem, const std::string& suffix) {
  // The root is turned into an empty prefix, so the candidate is "/Game" and not "//Game".
  const std::string base = (folder == "/" ? std::string() : folder) + "/" + stem;
  for (int n = 1; n <= 9999; ++n) {
    // The first try has no number and the next has 2: "Game.kelto", then "Game 2.kelto". The name
    // is only free at the moment of the look, so unpackPackage checks its target again.
    const std::string candidate = base + (n == 1 ? std::string() : " " + std::to_string(n)) + suffix;
    if (!pathExists(candidate)) return candidate;
  }
  return {};
}

bool unpackBeside(const std::string& keltoFile, PackageResult& result) {
  std::vector<uint8_t> package;
  if (!readWholeFile(keltoFile, package)) {
    result.error = "the .kelto cannot be read";
    return false;
  }
  const std::string target = freeNameBeside(parentFolder(keltoFile), projectNameFromPath(keltoFile), "");
  if (target.empty()) {
    result.error = "no free name beside it";
    return false;
  }
  return unpackPackage(package, target, result);
}

bool packageBeside(const std::string& folder, PackageResult& result) {
  if (!isFolderProject(folder)) {
    result.error = "it has no settings.keltoproj: it is not a Kelto project";
    return false;
  }
  std::vector<uint8_t> bytes;
  // The package is complete in memory before a name is chosen, so a folder that cannot be packed
  // writes nothing.
  if (!makePackage(folder, bytes, result)) return false;
  const std::string target = freeNameBeside(parentFolder(folder), projectNameFromPath(folder), ".kelto");
  if (target.empty()) {
    result.error = "no free name beside it";
    return false;
  }
  // On failure the reason is written straight into result.error, and result.path is set only once
  // the file is in place.
  if (!writeFileSafely(target, bytes.data(), bytes.size(), &result.error)) return false;
  result.path = target;
  return true;
}

}  // namespace klshell
