// How the credits follow an asset's rename, duplicate and delete: the
// entry keyed by the asset's id gets the new name, is copied for a
// duplicate, or is dropped with the file; each gives the one change that
// writes ".credits.json", or nothing when the text would stay as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"

namespace klu::game {

class AssetRegistry;

bool creditsRenameChange(AssetRegistry& registry, const std::string& assetId, const std::string& newName,
                         AssetChange& out);
bool creditsDuplicateChange(AssetRegistry& registry, const std::string& sourceId, const std::string& copyId,
                            const std::string& copyName, AssetChange& out);
// A drawn tileset credited to the house art family under CC0-1.0.
bool creditsGeneratedTilesetChange(AssetRegistry& registry, const std::string& assetId, const std::string& path,
                                   const std::string& digest, uint32_t style, uint32_t seed, AssetChange& out);
bool creditsDeleteChange(AssetRegistry& registry, const std::vector<std::string>& removedIds, AssetChange& out);

}  // namespace klu::game
