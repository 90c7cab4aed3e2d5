// Colour measures of the placeholder art on palette colours 0x00RRGGBB:
// distances between colours and how much a drawing's outline stands out.
#pragma once

#include <cstdint>

#include "project/art/art_styles.h"

namespace klu::art {

// A palette-index picture: a byte of 15 or less is a colour, more is empty.
struct IndexGrid {
  uint32_t width = 0;
  int32_t height = 0;
  const uint8_t* cells = nullptr;  // width x height
};

// Percent (0..100) of the outline pixels of the block whose colour lies at a
// distance of 48 or more from the background; 100 for a block with none.
// `palette` holds the colours after the palette record's two header words.
int outlineContrastPercent(const IndexGrid& grid, int32_t column, int32_t row, int32_t blockWidth,
                           int32_t blockHeight, const uint32_t* palette, uint8_t backgroundIndex);

}  // namespace klu::art
