// The project's tilemaps as an asset rename sees them: maps whose tileset is
// the renamed picture, and things and kinds that show its sprite, each
// rewritten map one replace change built from the files as they are now.
#pragma once

#include <string>

#include "project/assets/asset_change.h"

namespace klu::game {

class AssetRegistry;

// Replaces of every map whose tileset image is the old stem.
AssetChangeList tilesetRenameChanges(AssetRegistry& registry, const std::string& oldStem, const std::string& newStem);
// Things named after the stem, and things of every kind that shows it.
int countTilemapThingUses(AssetRegistry& registry, const std::string& stem);
// Replaces of every map whose things or kinds used the old stem.
AssetChangeList thingRenameChanges(AssetRegistry& registry, const std::string& oldStem, const std::string& newStem);

}  // namespace klu::game
