// Drawing role lists into pictures: the slot picture of each role in its
// style, then its colours in the art palette, and the PNG of a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/art/art_roles.h"
#include "project/art/indexed_image.h"

namespace klu::art {

struct Picture {
  std::string role;
  std::string file;
  int32_t width = 0;
  int32_t height = 0;
  IndexedImage slots;
  std::vector<uint32_t> rgba;  // 0xRRGGBBAA; transparent is 0
};

struct ArtPalette;

// The role's house sprite has pixel art of its own to copy.
bool keepsHouseArt(const Role& role);
// The house sprite's own pixel art ("pixel"), and the same reduced to the
// light slot 5 and the dark slot 0 ("1bit"); both need the role's house sprite.
void drawHousePixels(const Role& role, IndexedImage& out);
void drawOneBit(const Role& role, IndexedImage& out);
// The "generated" style, drawn from the seed in the slots of the "kelto16"
// art palette row.
void drawGenerated(const Role& role, const ArtPalette* kelto16, uint32_t seed, IndexedImage& out);
// All frames of one sprite of a character or foe, drawn as 16x16.
void drawCreature(const Role& role, const ArtPalette* kelto16, uint32_t seed, int sprite, IndexedImage& out);
// The labelled boxes of the "placeholders" style.
void drawPlaceholders(const Role& role, IndexedImage& out);
// The flat shapes of the "flat" style.
void drawFlat(const Role& role, IndexedImage& out);

// 8-bit RGBA PNG bytes of the picture.
std::vector<uint8_t> encodePicture(const Picture& picture);

}  // namespace klu::art
