// The saved content of one tilemap as the project rewrites it: the grid of
// cells, the kinds of things and the placed things, with every member it
// does not model kept as raw text, read from a ".tilemap" file and written
// back in its one sorted layout. New tilemaps start from `reset`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::tilemap {

// A member not modelled: its value exactly as the file had it.
struct RawMember {
  std::string key;
  std::string json;
};

// -1 for no tile; `present` marks a cell that has content and is written.
struct TilemapCell {
  int16_t tileColumn = -1;
  int16_t tileRow = -1;
  uint8_t tag = 0;
  uint8_t present = 0;
};

struct ThingKind {
  std::string name;    // never empty
  std::string sprite;  // the sprite picture it shows
  int32_t frame = 0;
  std::vector<RawMember> extra;
};

// A thing's properties travel in `extra` as the raw "props" member.
struct Thing {
  int32_t row = 0;
  int32_t column = 0;
  std::string kind;  // "name" in the file; never empty
  std::vector<RawMember> extra;
};

// The largest side a loaded map keeps.
inline constexpr int32_t kTilemapMaxSide = 256;

class TilemapDocument {
 public:
  TilemapDocument() { reset(16, 16, 16); revision = 1; }

  // A blank map: version 1, no tileset, rows x columns empty cells.
  void reset(int rows, int columns, int cellSize);
  // False, leaving the blank 16 x 16 map, for a text that is no map.
  bool load(const char* text, unsigned length);
  std::string toJson() const;

  // Things whose kind is that name, byte for byte.
  int countThingsNamed(const std::string& name) const;
  // Things of the old kind name take the new one and kinds showing the old
  // sprite show the new; false when nothing used the old name.
  bool renameSpriteReferences(const std::string& oldName, const std::string& newName);

  int32_t version = 1;
  std::string image;  // the tileset picture's name, "" for none
  int32_t cellWidth = 16;
  int32_t cellHeight = 16;
  int32_t rows = 16;
  int32_t columns = 16;
  std::vector<TilemapCell> cells;  // row by row
  std::vector<RawMember> extra;
  std::vector<Thing> things;  // by row, then column; one per position
  std::vector<ThingKind> kinds;
  int32_t revision = 1;
};

}  // namespace klu::tilemap
