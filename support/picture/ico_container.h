// Windows icon files (.ico): a directory of pictures, each a PNG or a
// headerless BMP whose height counts its colour rows and its transparency
// mask together. The largest picture is taken out as a file stb_image reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klu {

struct IcoPicture {
  std::vector<uint8_t> file;  // a PNG or a BMP file with its header
  // For a BMP below 32 bits a pixel: the mask, one bit a pixel (1 is
  // transparent), rows of maskStride bytes from the bottom up.
  std::vector<uint8_t> mask;
  size_t maskStride = 0;
};

// True for bytes that begin like an icon directory with at least one entry.
bool looksLikeIco(const uint8_t* data, size_t size);
// The entry with the most pixels (the later one on a tie); false when the
// directory or that entry's bytes are not whole.
bool largestIcoPicture(const uint8_t* data, size_t size, IcoPicture& out);

}  // namespace klu
