// Sprite export: one animation frame, the whole sheet or an animation's
// frames as a strip (PNG), or an animation as a looping GIF, each enlarged
// by a whole number, with the file name it is offered under.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

enum : uint8_t { kExportFrame = 0, kExportSheet = 1, kExportStrip = 2, kExportGif = 3 };

inline constexpr int32_t kExportMaxScale = 16;
inline constexpr int32_t kExportMaxSide = 8192;

struct SpriteExportOptions {
  uint8_t kind = kExportFrame;
  int32_t animation = 0;
  int32_t frame = 0;
  int32_t scale = 1;
};

bool exportSprite(SpriteDocument& document, const SpriteExportOptions& options, std::vector<uint8_t>& out);
std::string exportFileName(const std::string& baseName, const SpriteDocument& document,
                           const SpriteExportOptions& options);
// The g x g pixels of a grid cell of the flattened picture (transparent outside it).
std::vector<uint32_t> cellPixels(const SpriteDocument& document, const std::vector<uint32_t>& flat, int32_t cell);
// An animation's frames side by side, cell size high.
std::vector<uint32_t> stripPixels(const SpriteDocument& document, const std::vector<uint32_t>& flat,
                                  const SpriteAnimation& animation);
// Each pixel becomes a scale x scale block.
std::vector<uint32_t> scalePixels(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t scale);

}  // namespace klu::sprite
