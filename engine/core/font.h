// Bitmap fonts as the Engine caches them: the glyphs of a ".font.json"
// description with its atlas image, and the whole parse of such a file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct FontGlyph {
  int16_t x = 0;  // top-left in the atlas, pixels
  int16_t y = 0;
  int16_t w = 0;
  int16_t h = 0;
  int16_t xoff = 0;  // where its top-left goes relative to the pen
  int16_t yoff = 0;
  int16_t advance = 0;
};

// Image id 0: no usable font, texts in it draw nothing.
struct Font {
  uint64_t nameId = 0;
  uint32_t imageId = 0;
  int16_t lineHeight = 0;
  std::unordered_map<uint32_t, FontGlyph> glyphs;  // by code point
};

struct FontFile {
  std::string name;
  std::string source;
  int16_t size = 0;
  int16_t lineHeight = 0;
  int16_t baseline = 0;
  int16_t atlasWidth = 0;
  int16_t atlasHeight = 0;
  std::unordered_map<uint32_t, FontGlyph> glyphs;
};
