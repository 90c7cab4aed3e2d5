// The reader of a project's .tilemap file: a tolerant single pass over a
// JsonScanner that fills TilemapFile with the map's size, tileset, cells,
// kinds of things and the things with their properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/json_scanner.h"

namespace klu::tilemap {

struct TilemapFileCell {
  int16_t row = 0;
  int16_t column = 0;
  int16_t tileColumn = 0;
  int16_t tileRow = 0;
  uint8_t tag = 0;
};

struct TilemapFileKind {
  std::string name;
  std::string sprite;
  int32_t frame = 0;
};

// Property types: 0 Text, 1 Number, 2 Yes / No, 3 link.
struct TilemapFileProperty {
  std::string key;
  uint8_t type = 0;
  std::string text;
  double number = 0;
  uint8_t integer = 1;  // the number's text held no ".", "e" or "E"
  uint8_t yes = 0;
  int32_t linkRow = 0;
  int32_t linkColumn = 0;
};

struct TilemapFileThing {
  std::string kind;
  int16_t row = 0;
  int16_t column = 0;
  std::vector<TilemapFileProperty> props;
};

// Bounds on what one file may hold; a file past them is refused.
inline constexpr size_t kTilemapMaxKinds = 4096;
inline constexpr size_t kTilemapMaxThings = 65536;
inline constexpr size_t kTilemapMaxProperties = 256;

struct TilemapFile {
  int32_t version = 0;
  std::string image;
  int16_t cellWidth = 16;
  int16_t cellHeight = 16;
  int16_t rows = 0;  // read as unsigned 16-bit by consumers
  int16_t columns = 0;
  std::vector<TilemapFileCell> cells;
  std::vector<TilemapFileKind> kinds;
  std::vector<TilemapFileThing> things;
  // Why the file cannot be used as a map, empty when it can: more cells
  // than its rows and columns hold, or more kinds, things or properties
  // than the bounds above. Reading stops at the first such excess.
  std::string refusal;
};

// Never fails: what it does not recognise is passed over, and a damaged
// text gives what was read before the damage.
TilemapFile parseTilemapFile(JsonScanner& scanner);

}  // namespace klu::tilemap
