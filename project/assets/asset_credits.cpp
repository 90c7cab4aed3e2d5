#include "project/assets/asset_credits.h"

namespace klu::game {

// The credits model is not in the project yet: no entry to follow.
bool creditsRenameChange(AssetRegistry&, const std::string&, const std::string&, AssetChange&) { return false; }
bool creditsDuplicateChange(AssetRegistry&, const std::string&, const std::string&, const std::string&, AssetChange&) {
  return false;
}
bool creditsGeneratedTilesetChange(AssetRegistry&, const std::string&, const std::string&, const std::string&, uint32_t,
                                   uint32_t, AssetChange&) {
  return false;
}
bool creditsDeleteChange(AssetRegistry&, const std::vector<std::string>&, AssetChange&) { return false; }

}  // namespace klu::game
