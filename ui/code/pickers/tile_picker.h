// The tile picker's state: the tile argument of one call it is bound to, the
// text it had at the opening, the picture's grid and the chosen tiles.
#pragma once

#include <cstdint>
#include <string>

#include "support/text/text_lines.h"
#include "ui/code/pickers/picker_edit.h"
#include "ui/code/pickers/tile_tuples.h"

namespace klu::code {

struct TilePicker {
  bool open = false;
  uint8_t flags = 0;  // bit 0: opened from the keyboard; the arrows move its cursor
  TileKind kind = kTileRect;
  std::string asset;
  TextPos caret;
  TextPos valueStart;
  TextPos callParen;
  std::string textAtOpen;
  PickerEdit edit;
  int tileSize = 16;
  int pictureWidth = 0, pictureHeight = 0;
  TileRect selection;
  bool hasSelection = false;
  bool stale = false;
  bool computedPart = false;
  std::string note;
  std::string conflictNote;
  int hoverColumn = -1, hoverRow = -1;
  bool dragging = false;
  int anchorColumn = 0, anchorRow = 0;
  int cursorColumn = 0, cursorRow = 0;

  int step() const { return tileSize < 2 ? 1 : tileSize; }
  int columns() const { return pictureWidth / step() > 1 ? pictureWidth / step() : 1; }
  int rows() const { return pictureHeight / step() > 1 ? pictureHeight / step() : 1; }
};

// Display pixels per picture pixel: shrunk to fit, or grown by a whole factor up to 8.
float fitTileScale(float width, float height, float maxWidth, float maxHeight);

}  // namespace klu::code
