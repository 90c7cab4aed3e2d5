// A new asset's first files, made from what the New Asset sheet or an AI
// app asked for, and their creation in the open project as one undo group
// that never overwrites a file. A new tilemap can bring a drawn tileset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"
#include "support/zip/zip_entry.h"

namespace klu::game {
class Session;
}

namespace klu {

struct NewAssetRequest {
  int32_t kind = 0;  // an index of assetKinds
  std::string name;  // the base name, as newAssetBaseName gives it
  int32_t width = 16;  // image
  int32_t height = 16;
  uint8_t background = 0;  // 0 transparent, 1 black, 2 white
  std::string palette = "pico8";
  std::string tileset;  // tilemap: the tileset image's name, without ".png"
  bool generateTileset = false;
  int32_t cellSize = 16;
  int32_t rows = 16;
  int32_t columns = 16;
  std::vector<uint8_t> fontSource;  // font: a TrueType or OpenType file, or none
  std::string fontSourceType;       // its extension
};

// The largest new picture side and the tilemap bounds.
inline constexpr int32_t kNewImageMaxSide = 1024;
inline constexpr int32_t kNewTilemapMaxSide = 256;

// The files of the request, main file first; none for an unknown kind or a
// font that cannot be made. Reads no project.
std::vector<ZipEntry> newAssetFiles(const NewAssetRequest& request);
// The main file's path, "" when nothing was made; the committed changes are
// appended to `changes` when it is given.
std::string createNewAsset(game::Session* session, const NewAssetRequest& request,
                           std::vector<game::AssetChange>* changes);

}  // namespace klu
