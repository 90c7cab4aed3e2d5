/*
 * Settles which picture a new tilemap uses and draws one when the project has nothing suitable.
 * defaultTileset looks through the session's maps and images and either names a picture or asks
 * for a generated one. For that case generatedTilesetPlan fixes style, seed, palette and a free
 * name, and drawGeneratedTileset turns the plan into pixels without reading the session. No state
 * is kept between the calls, so the plan carries everything from one to the next.
 */
#include "project/assets/new_tileset.h"

#include "project/art/art_drawing.h"
#include "project/art/art_files.h"
#include "project/art/art_settings.h"
#include "project/assets/asset_kinds.h"
#include "project/assets/asset_names.h"
#include "project/session/session.h"
#include "project/tilemap/tilemap_document.h"

namespace klu {
namespace {

// Only the name is folded, so the suffix must be passed in folded form already, as ".tilemap" is.
bool endsWithFolded(const std::string& name, const char* suffix) {
  const std::string folded = game::foldedName(name);
  const std::string end = suffix;
  return folded.size() >= end.size() && folded.compare(folded.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TilesetChoice defaultTileset(game::Session* session) {
  const std::vector<std::string> paths = session ? session->filePaths() : std::vector<std::string>();
  const std::vector<std::string> images = imageNames(paths);
  // Compares names exactly. A map whose picture is no longer in the project is passed over, so its
  // tileset is not offered again.
  auto isImage = [&](const std::string& name) {
    for (const std::string& image : images) {
      if (image == name) return true;
    }
    return false;
  };
  for (const std::string& path : paths) {
    if (path.find('/') != std::string::npos || !endsWithFolded(path, ".tilemap")) continue;
    const std::vector<uint8_t>* bytes = session->fileBytes(path);
    // The loader takes its length as an unsigned int, so a larger file is skipped instead of
    // having its size cut short.
    if (!bytes || bytes->size() > UINT32_MAX) continue;
    tilemap::TilemapDocument map;
    if (map.load(reinterpret_cast<const char*>(bytes->data()), unsigned(bytes->size())) && !map.image.empty() &&
        isImage(map.image))
      return {map.image, false};
  }
  // "tile" may stand anywhere in the folded name, so "Reptile" matches as well as "tiles". The
  // first match in list order wins.
  for (const std::string& image : images) {
    if (game::foldedName(image).find("tile") != std::string::npos) return {image, false};
  }
  return {"", true};
}

TilesetPlan generatedTilesetPlan(game::Session* session) {
  TilesetPlan plan;
  // In the project's art look; without art settings in the pixel style with
  // the project's own default palette.
  art::ArtSettings look;
  if (session && session->artSettings(look)) {
    plan.style = uint32_t(look.style);
    plan.seed = look.seed;
    plan.palette = look.palette;
  } else {
    // Style and seed keep their default of 0 here.
    plan.palette = projectDefaultPalette(session);
  }
  const std::vector<std::string> paths = session ? session->filePaths() : std::vector<std::string>();
  // The name is free only among the paths read just now, so the plan should be used before other
  // files are added.
  plan.name = freeAssetName(3, "tiles", paths);
  return plan;
}

std::vector<uint32_t> drawGeneratedTileset(const TilesetPlan& plan) {
  const std::string list = "[" + art::tilesetRoleJson("tiles", "tiles.png") + "]";
  art::RoleList roles;
  if (!art::parseRoles(list.data(), list.size(), roles, nullptr)) return {};
  std::vector<art::Picture> pictures;
  // One role was asked for, so anything but exactly one picture counts as a failure.
  if (!roles.draw(plan.style, plan.palette.c_str(), plan.seed, pictures) || pictures.size() != 1) return {};
  return pictures[0].rgba;
}

}  // namespace klu
