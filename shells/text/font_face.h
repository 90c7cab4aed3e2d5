// The faces the text system shapes with: each font file opened once with
// FreeType (for rasterising) and HarfBuzz (for shaping, in font units), kept
// for the text system's life so glyph placements may point at them.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shells/platform/services/font_lookup.h"

namespace klshell {

struct FontFace {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  int unitsPerEm = 1000;
  bool colour = false;  // glyphs are colour bitmaps (emoji)
  uint16_t id = 0;      // font id once met in shaping; 0 before
  std::string family;
  std::string path;
  int index = 0;
};

class FaceSet {
 public:
  FaceSet();
  ~FaceSet();
  FaceSet(const FaceSet&) = delete;
  FaceSet& operator=(const FaceSet&) = delete;

  bool ready() const { return library_ != nullptr; }
  // The face of a file, opened on first use; null when the file is no font.
  FontFace* open(const FontFile& file);
  FT_Library library() const { return library_; }

 private:
  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::unordered_map<std::string, FontFace*> byFile_;
};

}  // namespace klshell
