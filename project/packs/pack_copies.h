// Copying a file of a linked pack into the project as an asset of its own:
// the whole file or one frame of its picture, with its credits entry and, on
// request, the project's scripts and tilemaps pointed at the copy; one undo
// step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/assets/asset_change.h"

namespace klu::game {
class Session;
}

namespace klu::packs {

struct CopyRequest {
  std::string path;  // the pack file's project path, in a linked pack's folder
  bool oneFrame = false;
  int32_t frame[4] = {0, 0, 0, 0};  // x, y, width, height; read only for oneFrame
  std::string name;                 // empty asks for a free name
  bool repoint = false;             // point scripts and tilemaps at the copy
};

// One line that pointing at the copy changes.
struct CopyPlace {
  std::string file;
  int32_t line = 0;  // from 1
  std::string before;
  std::string after;
};

struct RepointPlan {
  game::AssetChangeList changes;  // one replace per changed file, in asset order
  std::vector<CopyPlace> places;
};

// The copy's name; empty on refusal, with the reason in `message` when given.
std::string copyFromPack(game::Session& session, const CopyRequest& request, std::string* message);
// The lines that `repoint` would change, without changing anything.
std::vector<CopyPlace> copyPlaces(game::Session& session, const CopyRequest& request);
// The free name an empty `name` stands for; empty when there is none.
std::string copyName(game::Session& session, const CopyRequest& request);
void planRepoint(game::Session& session, const CopyRequest& request, const std::string& copyName,
                 RepointPlan& plan);

}  // namespace klu::packs
