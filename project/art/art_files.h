// What the project's file edits and new assets ask of the art system: the
// art settings that list the pictures it made, and the drawing of a role
// list in a style. Projects carry no art settings and nothing is drawn yet,
// so every call answers that there is nothing to change or draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"

namespace klu::game {
class Session;
}

namespace klu::art {

// One drawn picture: 0xRRGGBBAA pixels row by row.
struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

struct RoleList {
  std::vector<std::string> roles;  // each role's JSON text
  // Draws every role in the style, palette and seed; false when it cannot.
  bool draw(unsigned style, const char* palette, int seed, std::vector<Picture>& out) const;
};

// When the art settings list the old file among their made files, renames it
// there and gives the settings change in `out`; false, with no change, when
// they do not name it.
bool renameArtFile(game::Session* session, const std::string& oldName, const std::string& newName,
                   game::AssetChange& out);
// Records a generated tileset picture in the art settings as a role of the
// set "kelto-tiles", giving the settings change in `out`; false when no
// change results.
bool addGeneratedTilesRole(game::Session* session, const std::string& file, const std::string& digest,
                           unsigned style, int seed, const std::string& palette, game::AssetChange& out);
// Reads an art list (an array of roles).
bool parseRoles(const char* json, size_t length, RoleList& out, std::string* error);
// "pixel", "generated", "1bit", "flat", "placeholders" for 0 to 4, "" above.
const char* styleId(unsigned style);
// {"role":...,"set":"kelto-tiles"} with "file" only when it is not the role's own ".png".
std::string tilesRoleJson(const std::string& role, const std::string& file);

}  // namespace klu::art
