// A tilemap pane of a fixed size with a map and a tileset of 16-pixel tiles,
// and helpers that press, drag and release over map cells and tiles.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "project/tilemap/tilemap_document.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap::testing {

// A tileset picture of columns x rows 16-pixel tiles, each its own colour.
std::vector<uint8_t> tilesetPng(int columns, int rows);

// The tile and thing clipboards are one per process: a pane puts back what
// it found, so no test sees an earlier test's copy.
struct KeptClipboards {
  TileClipboard tiles = tileClipboard();
  ThingClipboard things = thingClipboard();
  ~KeptClipboards() {
    tileClipboard() = std::move(tiles);
    thingClipboard() = std::move(things);
  }
};

class MapPane {
  KeptClipboards kept_;  // first, so it is put back after the view goes

 public:
  explicit MapPane(float width = 900, float height = 640, bool touch = false, bool dark = false);

  // A rows x columns map of 16-pixel cells over a tileset of tc x tr tiles.
  void load(int rows, int columns, int tc = 4, int tr = 6);
  // The point at the centre of a map cell.
  KLUEvent atCell(int32_t type, int row, int column, uint32_t modifiers = 0) const;
  bool sendCell(int32_t type, int row, int column, uint32_t modifiers = 0);
  // A press at the first cell, a move to each further one and a release.
  void drag(const std::vector<std::pair<int, int>>& cells);
  // The same over tiles of the Tiles panel's tileset (column, row pairs).
  bool sendTile(int32_t type, int tileColumn, int tileRow);
  bool key(int32_t keyCode, int character = 0, uint32_t modifiers = 0);
  const KLUFrame* frame();
  // "column,row" of each cell's tile, "." for an empty cell, rows split by "/".
  std::string cells() const;

  TilemapView view;
  double clock = 0;
};

}  // namespace klu::tilemap::testing
