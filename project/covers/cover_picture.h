// Cover pictures: any PNG cut about its centre to a fixed aspect and scaled
// down by alpha-weighted area averaging, for the home's items and for the
// covers of packs and mechanics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klu::home {

inline constexpr int kCoverAspectWidth = 16;
inline constexpr int kCoverAspectHeight = 9;
inline constexpr int kCoverMaxWidth = 480;

struct CoverImage {
  int32_t id = 0;
  int32_t generation = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row after row; transparent is 0
};

// Fills width, height and pixels of `out` (id and generation untouched);
// false, leaving `out` alone, when the bytes do not decode or the crop is empty.
bool cropPicture(const uint8_t* png, size_t size, int aspectWidth, int aspectHeight, int maxWidth,
                 CoverImage& out);
// cropPicture of pixels already decoded (0xRRGGBBAA, row after row).
bool cropPixels(const std::vector<uint32_t>& pixels, int width, int height, int aspectWidth, int aspectHeight,
                int maxWidth, CoverImage& out);
// The size cropPixels gives a picture of that size, without its pixels;
// false where cropPixels would be.
bool cropSize(int width, int height, int aspectWidth, int aspectHeight, int maxWidth, int* outWidth, int* outHeight);
// cropPicture at 16:9 and at most 480 pixels wide, of a PNG or of its decoded pixels.
bool coverThumbnail(const uint8_t* png, size_t size, CoverImage& out);
bool coverThumbnailOf(const std::vector<uint32_t>& pixels, int width, int height, CoverImage& out);
bool coverThumbnailSize(int width, int height, int* outWidth, int* outHeight);

}  // namespace klu::home
