// Keeping the pictures the art made in step with the art settings: one
// picture made again in another style, every untouched picture made again
// in the project's new style, a made picture renamed, a new tileset picture
// recorded. Each gives or commits one undo group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_roles.h"
#include "project/art/art_settings.h"
#include "project/art/art_styles.h"
#include "project/assets/asset_change.h"

namespace klu::game {
class Session;
}

namespace klu::art {

// One picture a change of style would make again.
struct RestyleItem {
  std::string file;
  int style = 0;         // the style it is in now
  bool ownStyle = false;  // that style is not the project's
  bool ownFile = false;   // its file is not the role's name + ".png"
  std::string role;
};

// What changing the project's style and seed would make again, keep and miss.
struct RestylePlan {
  std::vector<RestyleItem> remake;   // in the order of the record's files
  std::vector<std::string> kept;     // edited, or a style that cannot draw them
  std::vector<std::string> missing;  // made files the project no longer has
};

// The replace-bytes change of a registered, present file.
bool replaceBytesChange(game::Session& session, const std::string& file, std::vector<uint8_t>&& bytes,
                        game::AssetChange& out);
// Draws the made file again in the style and seed and commits its bytes
// with the art settings as one undo group; false when nothing changes.
bool remakeFile(game::Session& session, const std::string& file, int style, int seed);
// The plan for changing `art` (the record as it is now) to the style and seed.
RestylePlan planRestyle(game::Session& session, const ArtSettings& art, int style, int seed);
// Changes the project's art style and seed and makes every untouched picture
// again, as one undo group; false when nothing changes.
bool changeStyle(game::Session& session, unsigned style, int seed);
// The settings change that follows a rename of a made picture; false when
// the art did not make it.
bool renameArtFile(game::Session& session, const std::string& oldName, const std::string& newName,
                   game::AssetChange& out);
// Records a new tileset picture, already made, with its digest and a role
// of the house tileset, starting the art settings when there are none.
bool addTileset(game::Session& session, const std::string& file, const std::string& digest, unsigned style,
                int seed, const std::string& palette, game::AssetChange& out);

}  // namespace klu::art
