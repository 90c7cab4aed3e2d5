#include "project/art/art_files.h"

#include "support/json_text.h"

namespace klu::art {

// Until the art system is part of the project, no settings name a file and
// no role can be drawn.
bool renameArtFile(game::Session*, const std::string&, const std::string&, game::AssetChange&) { return false; }

bool addGeneratedTilesRole(game::Session*, const std::string&, const std::string&, unsigned, int, const std::string&,
                           game::AssetChange&) {
  return false;
}

bool parseRoles(const char*, size_t, RoleList& out, std::string* error) {
  out.roles.clear();
  if (error) *error = "art styles are not available";
  return false;
}

bool RoleList::draw(unsigned, const char*, int, std::vector<Picture>& out) const {
  out.clear();
  return false;
}

const char* styleId(unsigned style) {
  static const char* const kIds[] = {"pixel", "generated", "1bit", "flat", "placeholders"};
  return style < 5 ? kIds[style] : "";
}

std::string tilesRoleJson(const std::string& role, const std::string& file) {
  std::string out = "{\"role\":" + jsonQuote(role) + ",\"set\":\"kelto-tiles\"";
  if (file != role + ".png") out += ",\"file\":" + jsonQuote(file);
  return out + "}";
}

}  // namespace klu::art
