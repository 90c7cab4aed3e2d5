// Thumbnails and covers of registered packs and mechanics.
#include <climits>
#include <memory>

#include "project/covers/cover_picture.h"
#include "project/packs/pack_registry.h"
#include "support/picture/png_image.h"

namespace klu::packs {

namespace {

// Pictures larger than this on a side get no thumbnail, which bounds the
// memory thumbnails take; they still count for the cover.
constexpr int kThumbnailMaxSide = 2048;

std::vector<uint8_t> rgbaBytes(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    out[i * 4] = uint8_t(p >> 24);
    out[i * 4 + 1] = uint8_t(p >> 16);
    out[i * 4 + 2] = uint8_t(p >> 8);
    out[i * 4 + 3] = uint8_t(p);
  }
  return out;
}

int32_t addCoverOf(const std::vector<uint32_t>& pixels, int width, int height) {
  home::CoverImage cover;
  if (!home::coverThumbnailOf(pixels, width, height, cover)) return 0;
  return addPicture(cover.width, cover.height, rgbaBytes(cover.pixels));
}

}  // namespace

int32_t addCoverPicture(const std::vector<uint8_t>& png) {
  home::CoverImage cover;
  if (!home::coverThumbnail(png.data(), png.size(), cover)) return 0;
  return addPicture(cover.width, cover.height, rgbaBytes(cover.pixels));
}

void makePictures(Pack& pack) {
  // The largest picture's decoded pixels are kept for the cover.
  std::shared_ptr<std::vector<uint32_t>> candidate;
  int candidateWidth = 0, candidateHeight = 0;
  int64_t candidateArea = 0;
  for (PackFile& file : pack.files) {
    if (file.kind != FileKind::Image || file.bytes.empty() || file.bytes.size() > size_t(INT_MAX)) continue;
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int width = 0, height = 0;
    if (!decodePng(file.bytes.data(), int(file.bytes.size()), pixels, &width, &height) || !pixels || width <= 0 ||
        height <= 0)
      continue;
    file.width = width;
    file.height = height;
    if (width <= kThumbnailMaxSide && height <= kThumbnailMaxSide)
      file.pictureId = addPicture(width, height, rgbaBytes(*pixels));
    const int64_t area = int64_t(width) * int64_t(height);
    if (area > candidateArea) {
      candidate = pixels;
      candidateWidth = width;
      candidateHeight = height;
      candidateArea = area;
    }
  }
  if (candidate) pack.coverId = addCoverOf(*candidate, candidateWidth, candidateHeight);
}

void releasePictures(Pack& pack) {
  removePicture(pack.coverId);
  for (PackFile& file : pack.files) removePicture(file.pictureId);
}

}  // namespace klu::packs
