// The output sizes that a HEIF file's grid items declare, read from its
// boxes without libheif: libheif allocates a grid's whole output from these
// numbers before it decodes a tile, whatever size the file declares for the
// image itself, so they are checked first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klu {

struct HeifGridSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Every 'grid' item's output size, in item order; false when the boxes that
// locate the items (meta, iinf, iloc, idat) cannot be read, or a grid's data
// lies outside the file.
bool readHeifGridSizes(const uint8_t* data, size_t size, std::vector<HeifGridSize>& out);
// The output size in one grid item's data; false when it is cut short.
bool readHeifGridHeader(const uint8_t* itemData, size_t size, HeifGridSize& out);

}  // namespace klu
