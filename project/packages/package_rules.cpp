/*
 * Decides which paths and sizes a package may hold, and words every refusal in the current
 * language. Session's writer picks its entries with the two predicates at the end, then has
 * packageSaveProblem check the picked files against the same bounds openArchive reads with, so
 * what is written can be read back. The sentences are all filled in by sayWith. The functions keep
 * no state between calls, and where one returns a problem, an empty string means there is none.
 */
#include "project/packages/package_rules.h"

#include "support/zip/archive_path.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::game {
namespace {

constexpr const char* kOriginFolder = ".origin/";
// Must equal the length of the text above, slash included: it bounds the prefix comparison and is
// also where isDirectlyInside starts looking for a further slash.
constexpr size_t kOriginFolderLength = 8;
// The per-program SoundFonts of MIDI music: without them a project's MIDI
// tracks play silence, so they travel with the project.
constexpr const char* kInstrumentsFolder = "instruments/";
constexpr size_t kInstrumentsFolderLength = 12;

// The length must be that of the prefix. A text shorter than the prefix simply compares unequal.
bool startsWith(const std::string& text, const char* prefix, size_t length) {
  return text.compare(0, length, prefix) == 0;
}

// A plain file name directly inside the folder.
bool isDirectlyInside(const std::string& path, const char* folder, size_t length) {
  // "instruments/a.sf2" passes; "instruments/" fails for having nothing after the folder, and
  // "instruments/x/a.sf2" for the slash found after position 12.
  return startsWith(path, folder, length) && path.size() > length && path.find('/', length) == std::string::npos;
}

// The English template in the current language with {path}, {other} and
// {size} filled in.
std::string sayWith(const char* english, const std::string& path, const std::string& other = {},
                    uint64_t size = 0) {
  const char* templateText = l10n_text(english);
  // The arguments borrow the characters of path and other, which outlive both format calls.
  const L10nArg args[3] = {{"path", false, path.c_str(), 0},
                           {"other", false, other.c_str(), 0},
                           {"size", true, "", int64_t(size)}};
  std::string line(256, '\0');
  const unsigned length = l10n_format(line.data(), unsigned(line.size()), templateText, args, 3);
  // The returned length leaves out the closing NUL, so 255 characters fit the first buffer and 256
  // don't. A 300-character sentence is formatted again into 301 bytes, then cut to 300.
  if (length >= line.size()) {
    line.assign(length + 1, '\0');
    l10n_format(line.data(), unsigned(line.size()), templateText, args, 3);
  }
  line.resize(length);
  return line;
}

// Turns byte bounds into the figure shown: the entry bound of 512 << 20 bytes reads as 512.
constexpr uint64_t kMiB = uint64_t(1) << 20;

}  // namespace

std::string unsafePathProblem(const std::string& path) {
  // An empty path and one ending in "/" are refused here, because a project file needs a name and
  // a trailing slash marks a folder.
  if (!path.empty() && path.back() != '/' && isSafeArchiveEntryName(path)) return {};
  // A control byte (a NUL would end the text) is shown as "?".
  std::string shown = path;
  // Without the cast, bytes of UTF-8 letters would be negative where char is signed, fall below
  // 0x20 and turn into question marks.
  for (char& c : shown) c = static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return sayWith("\xE2\x80\x9C{path}\xE2\x80\x9D can't be a project file: a project path is relative, with / "
                 "between folders, and holds no .. part, no \\ or :, no control characters and no device name "
                 "(CON, NUL, COM1 ...).",
                 shown);
}

// Only words the clash; the caller has to find it.
std::string caseClashProblem(const std::string& path, const std::string& existing) {
  return sayWith("\"{other}\" and \"{path}\" differ only by case: one folder cannot hold both", path, existing);
}

std::string packageRefusalText(UnzipFailure failure) {
  switch (failure) {
    case kUnzipRead:
      return {};
    case kUnzipNotZip:
      return sayWith("This file isn't a Kelto package: it isn't a ZIP archive.", {});
    case kUnzipDamaged:
      return sayWith("The package is cut short or damaged, so none of its files could be read.", {});
    case kUnzipTooLarge:
      return sayWith("The package says it unpacks to more than {size} MiB, more than a project may hold, so it "
                     "wasn't opened.",
                     {}, {}, kPackageMaxTotalBytes / kMiB);
    // Failures without a sentence of their own still get a text, since openProjectPackage takes an
    // empty refusal to mean an archive with no project files.
    default:
      return sayWith("The package couldn't be read.", {});
  }
}

std::string emptyPackageText() {
  return sayWith("This ZIP archive holds no file a Kelto project could have, so it is no Kelto project.", {});
}

std::string skippedEntryText(const std::string& name, UnzipSkip why) {
  switch (why) {
    case kSkipTooLarge:
      return sayWith("\xE2\x80\x9C{path}\xE2\x80\x9D was left out: it is larger than {size} MiB, the most one "
                     "file of a package may hold.",
                     name, {}, kPackageMaxEntryBytes / kMiB);
    case kSkipDamaged:
      return sayWith("\xE2\x80\x9C{path}\xE2\x80\x9D was left out: it is damaged, its content doesn't match "
                     "the package's record of it.",
                     name);
    // Names no entry, because openArchive passes an empty name when the record gave none.
    default:
      return sayWith("An entry of the package was left out: its record couldn't be read.", {});
  }
}

// Stops at the first file with a problem, in the order given, so a bad path or an oversized file
// is reported before the total is judged.
std::string packageSaveProblem(const std::vector<PackagedFile>& files) {
  uint64_t total = 0;
  for (const PackagedFile& file : files) {
    const std::string path(file.path);
    if (std::string problem = unsafePathProblem(path); !problem.empty()) return problem;
    // A file of exactly 512 MiB is still accepted, and likewise a total that just equals its
    // bound.
    if (file.size > kPackageMaxEntryBytes)
      return sayWith("\xE2\x80\x9C{path}\xE2\x80\x9D is larger than {size} MiB, the most one file of a package "
                     "may hold, so the project can't be saved as a package. Make the file smaller or take it out "
                     "of the project.",
                     path, {}, kPackageMaxEntryBytes / kMiB);
    // Each size has passed the entry bound by now, so the 64-bit sum could only wrap after some
    // 2^35 files.
    total += file.size;
  }
  if (total <= kPackageMaxTotalBytes) return {};
  return sayWith("The project's files come to more than {size} MiB, the most a package may hold, so it can't be "
                 "saved as a package.",
                 {}, {}, kPackageMaxTotalBytes / kMiB);
}

// "art/hero.png" is kept only when fromPackageFolder is true, while ".origin/a/b.py" is kept at
// any depth, unlike in the reproducible package.
bool isCompressedPackageEntry(const std::string& path, bool fromPackageFolder) {
  return path.find('/') == std::string::npos || fromPackageFolder ||
         startsWith(path, kOriginFolder, kOriginFolderLength) ||
         isDirectlyInside(path, kInstrumentsFolder, kInstrumentsFolderLength);
}

bool isReproduciblePackageEntry(const std::string& path) {
  // Needs its own test, as the last line turns away top-level names that begin with a dot.
  if (path == ".credits.json") return true;
  if (isDirectlyInside(path, kOriginFolder, kOriginFolderLength) ||
      isDirectlyInside(path, kInstrumentsFolder, kInstrumentsFolderLength))
    return true;
  return !path.empty() && path[0] != '.' && path.find('/') == std::string::npos;
}

}  // namespace klu::game
