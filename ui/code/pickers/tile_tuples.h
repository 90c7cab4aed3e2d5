// Tile arguments as text: the tuple of a sprite's tile rectangle or a grid
// map's tile cell read into parts, rectangles made from cells, written back
// as numbers, and the labels a person reads for a tile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/text_lines.h"
#include "ui/code/pickers/int_constants.h"

namespace klu::code {

// 0 a rectangle (x, y, w, h in picture pixels), 1 a cell (column, row).
using TileKind = uint8_t;
inline constexpr TileKind kTileRect = 0;
inline constexpr TileKind kTileCell = 1;

struct TileRect {
  int32_t x = 0, y = 0, width = 0, height = 0;

  bool onGrid(int tileSize) const;
  friend bool operator==(const TileRect&, const TileRect&) = default;
};

struct TileArgument {
  TileKind kind = kTileRect;
  TextPos callParen;  // the call's '(': the identity of a picker's binding
  TextPos valueStart, valueEnd;
  std::string text;
  std::string asset;
  int32_t tileSize = 0;  // from the grid map's making, 0 when not known
  bool animationGiven = false;
};

struct TuplePart {
  std::string text;
  bool literal = false;
  bool known = false;
  int32_t value = 0;
};

struct TileTuple {
  bool ok = false;
  bool empty = false;
  std::vector<TuplePart> parts;

  bool allLiteral() const;
  bool allKnown() const;
  int firstComputedPart() const;
};

TileTuple parseTileTuple(std::string_view text, TileKind kind, const IntConstants& constants);
TileRect tileRectOf(const TileTuple& tuple, TileKind kind, int tileSize);
TileRect tileRectFromCells(int anchorColumn, int anchorRow, int column, int row, int tileSize, int pictureWidth,
                           int pictureHeight);
int tileSizeOr16(int gridSize, const TileRect* rect);
std::string formatTileTuple(const TileRect& rect, TileKind kind, int tileSize);
std::string tileLabel(const TileRect& rect, int tileSize);
std::string tileChipLabel(std::string_view sprite, const TileRect& rect, int tileSize);

}  // namespace klu::code
