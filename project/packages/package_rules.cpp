#include "project/packages/package_rules.h"

namespace klu::game {
namespace {

constexpr const char* kOriginFolder = ".origin/";
constexpr size_t kOriginFolderLength = 8;
// The per-program SoundFonts of MIDI music: without them a project's MIDI
// tracks play silence, so they travel with the project.
constexpr const char* kInstrumentsFolder = "instruments/";
constexpr size_t kInstrumentsFolderLength = 12;

bool startsWith(const std::string& text, const char* prefix, size_t length) {
  return text.compare(0, length, prefix) == 0;
}

// A plain file name directly inside the folder.
bool isDirectlyInside(const std::string& path, const char* folder, size_t length) {
  return startsWith(path, folder, length) && path.size() > length && path.find('/', length) == std::string::npos;
}

}  // namespace

bool isCompressedPackageEntry(const std::string& path, bool fromPackageFolder) {
  return path.find('/') == std::string::npos || fromPackageFolder ||
         startsWith(path, kOriginFolder, kOriginFolderLength) ||
         isDirectlyInside(path, kInstrumentsFolder, kInstrumentsFolderLength);
}

bool isReproduciblePackageEntry(const std::string& path) {
  if (path == ".credits.json") return true;
  if (isDirectlyInside(path, kOriginFolder, kOriginFolderLength) ||
      isDirectlyInside(path, kInstrumentsFolder, kInstrumentsFolderLength))
    return true;
  return !path.empty() && path[0] != '.' && path.find('/') == std::string::npos;
}

}  // namespace klu::game
