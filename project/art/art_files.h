// Keeping the pictures the art made in step with the art settings: one
// picture made again in another style, a made picture renamed, a new
// tileset picture recorded. Each gives or commits one undo group.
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

// The replace-bytes change of a registered, present file.
bool replaceBytesChange(game::Session& session, const std::string& file, std::vector<uint8_t>&& bytes,
                        game::AssetChange& out);
// Draws the made file again in the style and seed and commits its bytes
// with the art settings as one undo group; false when nothing changes.
bool remakeFile(game::Session& session, const std::string& file, int style, int seed);
// The settings change that follows a rename of a made picture; false when
// the art did not make it.
bool renameArtFile(game::Session& session, const std::string& oldName, const std::string& newName,
                   game::AssetChange& out);
// Records a new tileset picture, already made, with its digest and a role
// of the house tileset, starting the art settings when there are none.
bool addTileset(game::Session& session, const std::string& file, const std::string& digest, unsigned style,
                int seed, const std::string& palette, game::AssetChange& out);

}  // namespace klu::art
