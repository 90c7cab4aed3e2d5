// Helpers of the sprite document tests: plain colours, pictures as PNG bytes,
// and the whole state of a document as one text, to compare documents byte
// for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite::testing {

// Opaque colours as the document keeps them, 0xRRGGBBAA.
inline constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0x00FF00FFu, kBlue = 0x0000FFFFu;

std::vector<uint8_t> pngOf(const std::vector<uint32_t>& pixels, int width, int height);
// Loads a w x h picture of the given pixels (transparent when empty) with metadata text.
void loadPicture(SpriteDocument& d, int width, int height, const std::vector<uint32_t>& pixels = {},
                 const std::string& meta = {});
// Size, layers with properties and pixels, selection, floating pixels,
// reference, animations, settings and both files.
std::string documentState(SpriteDocument& d);
// Pixels as 8 hex digits each, no separators.
std::string hexOf(const std::vector<uint32_t>& pixels);
// What python3's PIL reads of a picture file: "format width height frames",
// then one line of RGBA hex per frame (transparent pixels as 00000000).
std::string pilReadBack(const std::vector<uint8_t>& bytes);

}  // namespace klu::sprite::testing
