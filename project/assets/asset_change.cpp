/*
 * Makes and reverses change records for project files, derives file ids and checks file names. A
 * record of a file change carries what its reversal needs, so inverted works on the record alone,
 * without the project.
 */
#include "project/assets/asset_change.h"

#include <cstdio>
#include <utility>

#include "project/settings/project_settings.h"
#include "project/settings/settings_change.h"
#include "support/zip/archive_path.h"
#include "support/fnv1a.h"

namespace klu::game {
namespace {

constexpr uint64_t kIdBasis = 0x6b193fc9c8633f62ull;

// FNV-1a over the text and one zero byte after it.
uint64_t fnvWithZero(uint64_t h, std::string_view text) {
  // The zero byte marks where a text ends, so hashing "ab" then "c" feeds other bytes than "a"
  // then "bc".
  return fnv1a64(std::string_view("\0", 1), fnv1a64(text, h));
}

}  // namespace

AssetChange AssetChange::settings(const std::string& changeText) {
  AssetChange c;
  c.kind = kSettingsChange;
  c.id = kSettingsFileName;
  c.name = kSettingsFileName;
  c.bytes.assign(changeText.begin(), changeText.end());
  return c;
}

AssetChange AssetChange::inverted() const {
  AssetChange c = *this;
  switch (kind) {
    case kAddFile: c.kind = kRemoveFile; break;
    case kRemoveFile: c.kind = kAddFile; break;
    case kRenameFile: std::swap(c.name, c.newName); break;
    case kReplaceFile: std::swap(c.bytes, c.oldBytes); break;
    case kSettingsChange: {
      SettingsChange change;
      // Text that does not parse is left alone, and the result then equals its source.
      if (SettingsChange::parse(std::string(bytes.begin(), bytes.end()), change)) {
        const std::string text = change.inverted().toText();
        c.bytes.assign(text.begin(), text.end());
      }
      break;
    }
    default: break;
  }
  return c;
}

std::string assetIdForPath(const std::string& name) {
  const uint64_t a = fnvWithZero(kIdBasis, name);
  uint64_t b = fnvWithZero(kFnv1aOffsetBasis, name);
  b = fnvWithZero(b, "kelto-file");
  char text[40];
  // The id depends on the name alone, so the same path gets the same id again. The masks give it
  // the UUID form: 0x5000 sets version 5 and 0x8000 the variant.
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", unsigned(a >> 32), unsigned((a >> 16) & 0xFFFF),
                unsigned((a & 0xFFF) | 0x5000), unsigned(((b >> 48) & 0x3FFF) | 0x8000),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

bool isValidFileName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name == kSettingsFileName) return false;
  return name.find_first_of("/:\\") == std::string::npos && isSafeArchiveEntryName(name);
}

}  // namespace klu::game
