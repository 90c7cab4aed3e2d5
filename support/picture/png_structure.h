// A cheap look at a PNG file's structure before the decoder sees it, so that
// a damaged or hostile file cannot make the decoder reserve memory for data
// the file does not hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace klu {

struct PngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colourType = 0;
};

// True when the bytes open with the PNG signature and an IHDR chunk, every
// chunk up to IEND lies inside them, every critical chunk (IHDR, PLTE, IDAT,
// IEND) has its right CRC, and the compressed picture data could hold the
// pixels the header claims (deflate shrinks at most 1032 to 1). Fills the
// header on success. Pixel data is left to the decoder.
bool scanPngStructure(const uint8_t* data, size_t size, PngHeader* header);

}  // namespace klu
