// What the project's file edits ask of the art settings, which list the
// pictures the art system made. Projects do not carry art settings yet, so
// every call finds nothing to change.
#pragma once

#include <string>

#include "project/assets/asset_change.h"

namespace klu::game {
class Session;
}

namespace klu::art {

// When the art settings list the old file among their made files, renames it
// there and gives the settings change in `out`; false, with no change, when
// they do not name it.
bool renameArtFile(game::Session* session, const std::string& oldName, const std::string& newName,
                   game::AssetChange& out);

}  // namespace klu::art
