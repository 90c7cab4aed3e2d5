// The files that make up a project on disk, as a folder or a .kelto package:
// the flat set (top-level files that are not hidden, ".credits.json" and the
// provenance copies directly inside ".origin/"), the names every folder that
// holds them can take, and the set read out of package bytes or packed into
// them. The shell's unpacking and packing beside work from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {

struct PackageFile {
  std::string path;  // relative to the project, "/" between folders
  std::vector<uint8_t> bytes;
};

// What a pack, unpack or read of a file set did.
struct PackageResult {
  std::string path;                   // the folder or package made
  int fileCount = 0;                  // project files packed or unpacked
  std::vector<std::string> leftOut;   // names met that are no project files, in the order met
  std::vector<std::string> links;     // of those, the symbolic links, by their project path
  std::string error;                  // the failure in English words; empty on success
};

// A direct child of ".origin/": longer than 8 bytes, no further '/'.
bool isOriginEntry(const std::string& path);
// A path that belongs to the flat set (an origin entry, ".credits.json", or
// a top-level name that does not begin with '.').
bool isProjectFileSetEntry(const std::string& path);
// A name one folder of Linux or Windows can hold: not empty, "." or "..";
// no control byte or \ / : * ? " < > |; no trailing space or dot; no device
// name (CON, PRN, AUX, NUL, COM1-9, LPT1-9) before the first dot.
bool windowsFileName(const std::string& name);
// Checks every name of the set and that no two differ only by case, and
// that settings.keltoproj is among them; false with `result.error` set at
// the first failure.
bool checkPackageNames(const std::vector<PackageFile>& files, PackageResult& result);
// The project's files out of package bytes, in path order, settings.keltoproj
// as the session writes it back (with this program's version stamp); what is
// no project file goes to `leftOut`. A package the session would open without
// some of its entries (a name that could leave the folder, past the size
// bounds, damaged) is refused whole, so nothing is ever unpacked in part.
bool readPackageFiles(const std::vector<uint8_t>& package, std::vector<PackageFile>& files, PackageResult& result);
// Byte order of the paths, the order of a folder's set.
void sortPackageFiles(std::vector<PackageFile>& files);
// The reproducible package of these files (stored entries, fixed dates,
// names in byte order); empty when it could not be made.
std::vector<uint8_t> packageOf(const std::vector<PackageFile>& files);

}  // namespace klu::game
