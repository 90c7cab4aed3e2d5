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

// The styles whose painters are built: "flat" and "placeholders". The
// pixel styles wait for the house's pixel art, "generated" for its generator.
bool isStyleDrawn(unsigned style);

// The labelled boxes of the "placeholders" style.
void drawPlaceholders(const Role& role, IndexedImage& out);
// The flat shapes of the "flat" style.
void drawFlat(const Role& role, IndexedImage& out);

// 8-bit RGBA PNG bytes of the picture.
std::vector<uint8_t> encodePicture(const Picture& picture);

}  // namespace klu::art
