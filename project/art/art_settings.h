// How a project's made pictures were made: the "art" object of its
// settings, read into a plain record and written back, with the state of
// each made file that follows from the digests it recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_roles.h"
#include "project/art/art_styles.h"
#include "project/assets/asset_change.h"
#include "support/json/json_value.h"

namespace klu::game {
class Session;
}

namespace klu::art {

// A picture made in another style or seed than the project's.
struct FileOverride {
  std::string file;
  int style = 0;
  uint32_t seed = 0;
};

// What fileState answers.
inline constexpr int kNotMade = 0;
inline constexpr int kUnchanged = 1;
inline constexpr int kEdited = 2;
inline constexpr int kMissing = 3;

struct ArtSettings {
  bool hasArt = false;
  int style = 0;
  uint32_t seed = 0;
  std::string palette = "kelto16";
  std::vector<std::pair<std::string, std::string>> files;  // (file, digest), sorted
  RoleList roles;
  std::vector<FileOverride> overrides;
  JsonValue art;  // the object as read, unknown members included

  // The first role that makes the file; for "", the first role without one.
  const Role* findRole(const std::string& file) const;
  int fileStyle(const std::string& file) const;
  uint32_t fileSeed(const std::string& file) const;
  // kNotMade, kUnchanged, kEdited or kMissing; `current` is null when the
  // project has no such file.
  int fileState(const std::string& file, const std::vector<uint8_t>* current) const;
  // The project has art, the file is in the placeholders style and unchanged.
  bool isUntouchedPlaceholder(const std::string& file, const std::vector<uint8_t>* current) const;
  void setDigest(const std::string& file, const std::string& digest);
  bool canDrawFile(const std::string& file, int style) const;
  // The file's picture again in the style and seed, in the record's palette.
  bool drawFile(const std::string& file, unsigned style, int seed, Picture& out) const;
};

// Reads the whole text of settings.keltoproj; false, with `out` at the
// defaults, when it holds no readable "art" object.
bool readArtSettings(const char* json, size_t length, ArtSettings& out);
// The "art" object as compact JSON.
std::string writeArtSettings(const ArtSettings& settings);
// The undoable settings change that stores the record as "art"; false, with
// `out` untouched, without a readable settings.keltoproj.
bool artSettingsChange(game::Session& session, const ArtSettings& settings, game::AssetChange& out);

}  // namespace klu::art
