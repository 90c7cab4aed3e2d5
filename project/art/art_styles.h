// The art styles a project's pictures are drawn in, the seeds the system
// suggests, and the 16 colour slots every picture is drawn in with their
// colours in each built-in palette.
#pragma once

#include <cstdint>

namespace klu::art {

// 0 pixel, 1 generated, 2 1bit, 3 flat, 4 placeholders; above 4 is no style.
using Style = unsigned;
inline constexpr Style kStylePixel = 0;
inline constexpr Style kStyleGenerated = 1;
inline constexpr Style kStyleOneBit = 2;
inline constexpr Style kStyleFlat = 3;
inline constexpr Style kStylePlaceholders = 4;
inline constexpr Style kStyleCount = 5;

// A slot value above 15 is a transparent pixel.
inline constexpr uint8_t kClearSlot = 16;

// "pixel", "generated", "1bit", "flat", "placeholders"; "" above 4.
const char* styleId(unsigned style);
// The display name in the current language; "" above 4.
const char* styleName(unsigned style);
// The style of exactly that id; -1 for null or any other text.
int styleFromId(const char* id);

// 4, 10, 15, 17, 20, 3, 13, 24; *count becomes 8.
const uint32_t* suggestedSeeds(int* count);
uint32_t defaultSeed();
// Along the suggested seeds, 24 then 51; any other seed + 1.
uint32_t nextSeed(uint32_t seed);

struct ArtPalette {
  const char* id;
  uint32_t colours[16];  // 0x00RRGGBB, one per slot
};

// The row of that palette id; the "kelto16" row for null or an unknown id.
const ArtPalette* findArtPalette(const char* id);
// The 16 colours of findArtPalette(id).
const uint32_t* paletteColours(const char* id);

// Sum of the squared differences of the red, green and blue bytes of two
// 0x00RRGGBB colours.
uint32_t colourDistanceSquared(uint32_t a, uint32_t b);

}  // namespace klu::art
