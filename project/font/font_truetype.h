// Bitmap fonts from TrueType and OpenType files: the characters a font's
// sets ask for, the outlines rasterised by FreeType at one pixel size, packed
// on shelves into a white atlas whose alpha is the coverage, with the glyph
// table and line metrics filled into a font document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/font/font_document.h"

namespace klu::font {

struct AtlasRequest {
  int32_t size = 8;  // the em square in pixels
  std::vector<uint32_t> codePoints;
  bool antialiasing = false;  // else coverage is cut at one half
  int32_t padding = 1;        // empty pixels around every glyph
};

// The widest atlas a build packs into; glyphs that do not fit are left out.
inline constexpr int32_t kAtlasMaxSide = 4096;

// False, with `out` untouched, when the font cannot be opened or the size is
// not positive. Fills the line metrics, atlas and glyph table.
bool buildGlyphAtlas(const uint8_t* font, size_t size, const AtlasRequest& request, FontContent& out);
// The font's full name (name id 4), "" when it has none.
std::string trueTypeFullName(const uint8_t* font, size_t size);
// The code points of `font`'s character sets, each once, sets in byte order;
// "from_scripts" reads `document`'s script texts.
std::vector<uint32_t> collectCharacters(const FontDocument& document, const FontContent& font);

}  // namespace klu::font
