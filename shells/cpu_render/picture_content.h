// What a game picture shows, kept from one picture to the next: a still game
// makes a new picture every step that shows just what the last one showed,
// and a window that kept what it showed need not draw it again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_draw_command.h"
#include "project/session/picture/game_picture_record.h"
#include "support/picture/klu_image.h"

namespace klshell {

// (user data, image id) -> the image, or null.
using GameImageLookup = const KLUImage* (*)(void* user, int id);

// A batch's image as the picture drew it: its pixels and their generation.
struct ShownImage {
  int32_t id = 0, generation = 0, width = 0, height = 0;
  const uint8_t* pixels = nullptr;
  bool operator==(const ShownImage&) const = default;
};

struct PictureContent {
  bool kept = false;
  KLUGamePicture header{};  // without its arrays
  std::vector<EngineDrawBatch> batches;
  std::vector<EngineDrawCommand> commands;
  std::vector<ShownImage> images;  // one a batch
};

// Keeps what the picture shows.
void keepContent(PictureContent* kept, const KLUGamePicture& picture, GameImageLookup lookup, void* user);
// Whether the picture shows just what was kept: the same size, matrices,
// effects and flash, the same quads in the same batches, the same images.
bool sameContent(const PictureContent& kept, const KLUGamePicture& picture, GameImageLookup lookup, void* user);

}  // namespace klshell
