// The script lines that name a project file's asset: the name a script uses
// for a picture, sound, sound bank, music, font or tilemap file, and the
// lines that pass it as a plain string literal to an engine API parameter of
// the matching kind. The chrome's "Used in Code" list shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/session/file_map.h"

namespace klu::code {

struct AssetUse {
  std::string module;  // the script's path less ".py"
  int32_t line = 0;    // 0-based
  std::string text;    // the line, trimmed
};

// Empty for a file scripts cannot name; for a sound bank the name is a
// prefix ending in "/" that every sound of the bank starts with.
std::string assetNameOfFile(std::string_view path, bool& isSoundBank);

// In the order of the scripts' paths, then of their lines; a line counts once.
std::vector<AssetUse> findAssetUses(const game::FileMap& files, std::string_view path);

}  // namespace klu::code
