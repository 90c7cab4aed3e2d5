// The tileset a new tilemap is offered: a picture the project's maps already
// use, else one named like a tileset, else a picture the art system draws in
// the project's style, named and drawn by a plan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {
class Session;
}

namespace klu {

struct TilesetChoice {
  std::string name;  // an image name without ".png"; "" for none
  bool generate = false;
};

struct TilesetPlan {
  uint32_t style = 0;
  uint32_t seed = 0;
  std::string palette;
  std::string name;  // the new picture's base name
};

// The drawn tileset: 8 x 5 tiles of 16 pixels.
inline constexpr int kGeneratedTilesetWidth = 128;
inline constexpr int kGeneratedTilesetHeight = 80;

TilesetChoice defaultTileset(game::Session* session);
TilesetPlan generatedTilesetPlan(game::Session* session);
// The picture's pixels row by row, empty when nothing could be drawn.
std::vector<uint32_t> drawGeneratedTileset(const TilesetPlan& plan);

}  // namespace klu
