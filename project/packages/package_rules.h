// Which project files a .kelto package carries and how much a package may
// unpack to. The session reads packages with these bounds (openArchive) and
// writes them by these rules (archive, reproduciblePackage); the shell's
// side of packing a folder follows the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/zip/zip_reader.h"

namespace klu::game {

// One entry a package was opened without, and why in the person's words.
struct DroppedEntry {
  std::string name;    // as the package holds it, under the prefix
  std::string reason;  // a whole sentence naming the entry
};

// What the last openArchive did: why nothing was read (empty when the
// package was read) and each entry it left out: first those the archive
// could not give (damaged, or above the entry bound), then those the path
// rule refused, each group in package order.
struct PackageOpening {
  std::string refusal;
  std::vector<DroppedEntry> dropped;
};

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
// many folders (on Windows, on a Mac, on a shared drive), so the second is
// refused, with the sentence the file set gives: the existing name first.
std::string caseClashProblem(const std::string& path, const std::string& existing);

// Why a package could not be opened (the unzip failure), in the person's words.
std::string packageRefusalText(UnzipFailure failure);
// The sentence for a ZIP archive that holds no file a project could have.
std::string emptyPackageText();
// The sentence for an entry the reader left out.
std::string skippedEntryText(const std::string& name, UnzipSkip why);

// One file going into a package.
struct PackagedFile {
  std::string_view path;
  uint64_t size = 0;
};
// Why openArchive could not read these files back in full from a package,
// so saving them as one is refused: a path the path rule refuses, a file
// above the entry bound, files that add up past the total bound. "" when it
// could.
std::string packageSaveProblem(const std::vector<PackagedFile>& files);

}  // namespace klu::game
