// The colour literal under a text position and the small swatches and tile
// thumbnails the code view draws in gaps before literals.
#pragma once

#include <cstdint>
#include <string>

#include "support/text/text_lines.h"
#include "ui/code/pickers/tile_tuples.h"

namespace klu::code {

struct ColourSite {
  TextPos key;     // identity while a picker edits it: the tuple's '(' or the call's
  TextPos start;   // what writing a colour replaces, from here
  TextPos end;     // to here, exclusive
  std::string text;
  TextPos chipAt;  // where the swatch sits
  std::string name;
  bool afterName = false;  // written after a name and '='
};

struct ColourChip {
  int32_t line = 0;
  int32_t column = 0;
  uint32_t colour = 0;
};

struct TileChip {
  int32_t line = 0;
  int32_t column = 0;  // of the tuple's '(', where the gap sits
  TileKind kind = kTileRect;
  TileRect rect;       // the tile in picture pixels
  std::string asset;   // may be empty
};

}  // namespace klu::code
