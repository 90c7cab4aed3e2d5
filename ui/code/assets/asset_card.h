// The card the code view shows while the person holds Ctrl and moves the
// pointer over a string that names a project asset: the asset's file, a
// detail line, its picture and how a Ctrl-click opens it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/code/assets/asset_refs.h"

namespace klu::code {

// The image id of the card's picture in the view's image slot.
inline constexpr unsigned kAssetCardImage = 1;

struct AssetCard {
  bool shown = false;
  AssetRef ref;
  std::string title;
  std::string detail;
  std::string hint;
  std::vector<uint8_t> pixels;  // RGBA; empty when there is no picture
  int32_t pictureWidth = 0, pictureHeight = 0;
  int32_t generation = 0;  // bumped by every rebuild
};

}  // namespace klu::code
