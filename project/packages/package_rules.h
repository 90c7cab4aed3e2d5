// Which project files a .kelto package carries and how much a package may
// unpack to. The session reads packages with these bounds (openArchive) and
// writes them by these rules (archive, reproduciblePackage); the shell's
// side of packing a folder follows the same rules.
#pragma once

#include <cstdint>
#include <string>

#include "support/zip_reader.h"

namespace klu::game {

// All files of one package together, and one file, at most.
inline constexpr uint64_t kPackageMaxTotalBytes = kUnzipDefaultMaxTotalBytes;
inline constexpr uint64_t kPackageMaxEntryBytes = uint64_t(512) << 20;

// The compressed package: top-level files (hidden ones too), files of
// folders that came from a package, everything under ".origin/" and the
// per-program SoundFonts directly inside "instruments/".
bool isCompressedPackageEntry(const std::string& path, bool fromPackageFolder);
// The reproducible package: top-level files that are not hidden,
// ".credits.json", and the plain files directly inside ".origin/" and
// "instruments/".
bool isReproduciblePackageEntry(const std::string& path);

// The path rule of every file that enters a session, the one packages are
// read by: "" when the path may name a project file, else why not. A path
// is relative, with "/" between folders, and holds no "..", ".", or empty
// part, no "\\", ":", control byte or name Windows keeps for a device (see
// isSafeArchiveEntryName).
std::string unsafePathProblem(const std::string& path);
// Two paths that differ only in the case of their letters are one file in
// a Windows folder, so the second is refused.
std::string caseClashProblem(const std::string& path, const std::string& existing);

}  // namespace klu::game
