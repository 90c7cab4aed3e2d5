// Finds font files for a family, a weight and a slant, and the fallback file
// for a character the chosen face lacks, preferring fonts made for the UI
// language. The text system asks through this interface, so a test can
// replace the system's font configuration.
#pragma once

#include <memory>
#include <string>

namespace klshell {

struct FontFile {
  std::string path;
  int index = 0;  // face in a collection
};

class FontLookup {
 public:
  virtual ~FontLookup() = default;
  // The file that serves the family best; false when no font at all is known.
  virtual bool find(const char* family, int weight, bool italic, const char* language, FontFile* out) = 0;
  // A file that has the character, chosen for the language and near the family; false when none has it.
  virtual bool fallback(const char* family, char32_t character, int weight, bool italic, const char* language, FontFile* out) = 0;
};

// The system's fonts through fontconfig; null when fontconfig cannot start.
std::unique_ptr<FontLookup> makeSystemFontLookup();

}  // namespace klshell
