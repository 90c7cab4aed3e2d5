// Documents edited through every operation, shared by the round-trip and
// game tests and the benchmarks' checks.
#pragma once

#include <random>
#include <string>

#include "project/tilemap/tilemap_document.h"

namespace tilemap_test {

// A placed cell showing the tile at (column, row) of the sheet, with a tag.
inline klu::tilemap::TilemapCell tile(int column, int row, int tag = 0) {
  return klu::tilemap::TilemapCell{int16_t(column), int16_t(row), uint8_t(tag), 1};
}

// A 12 x 10 map over "tiles" edited by every tile, thing, kind and property
// operation, each its own undo step.
void editEverything(klu::tilemap::TilemapDocument& map);

// One operation picked by the generator, with arguments from it, as the
// editor would run it (painting inside an edit of its own).
void randomOperation(klu::tilemap::TilemapDocument& map, std::mt19937& random);

}  // namespace tilemap_test
