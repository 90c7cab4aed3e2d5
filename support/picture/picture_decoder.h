// Pictures from outside files (imports) in the core's layout: 0xRRGGBBAA
// values row by row from the top-left, a fully transparent pixel always 0.
// PNG, JPEG, GIF, BMP, PSD, TGA and the pictures of icons (ICO) go
// through stb_image, TIFF through
// libtiff, WebP through libwebp, HEIC and HEIF through libheif; every
// decoder only sees bytes whose signature names its format, and a header
// of more than kPictureMaxSide on a side is refused before decoding, as is
// a HEIF whose grids or coded pictures claim more than it declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu {

inline constexpr int kPictureMaxSide = 16384;
// The most one block of a decoder's working memory may take (one TIFF
// strip, one HEVC picture's samples).
inline constexpr uint64_t kPictureMaxAllocation = uint64_t(256) << 20;

enum class PictureFormat : uint8_t { Unknown, Png, Jpeg, Gif, Bmp, Psd, Tga, Tiff, WebP, Heif, Ico };

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The format the bytes' signature names; TGA, which has none, only when the
// file name ends in ".tga" (any case).
PictureFormat pictureFormatOf(const uint8_t* data, size_t size, const std::string& fileName);
// The width and height the header gives; false when it cannot be read.
bool pictureSize(PictureFormat format, const uint8_t* data, size_t size, int* width, int* height);
// False, with `out` untouched, for an unknown format, a header beyond the
// side limit, or bytes that do not decode whole.
bool decodePicture(PictureFormat format, const uint8_t* data, size_t size, DecodedPicture& out);
// Packs RGBA bytes into pixels, a zero alpha giving the pixel 0.
void packRgbaPixels(const uint8_t* rgba, size_t count, uint32_t* out);
// The other way: each pixel as its red, green, blue and alpha bytes.
void unpackRgbaPixels(const uint32_t* pixels, size_t count, uint8_t* rgba);

}  // namespace klu
