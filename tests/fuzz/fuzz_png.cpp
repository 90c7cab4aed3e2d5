// decodePng on arbitrary bytes: it may refuse, but what it accepts is within
// the side bound with one pixel per place, and small pictures it accepts
// encode and decode again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (!klu::decodePng(data, static_cast<int>(size), pixels, &width, &height)) {
    if (pixels || width != 0 || height != 0) abort();  // a refusal leaves the outputs alone
    return 0;
  }
  if (!pixels || width <= 0 || height <= 0 || width > klu::kPngMaxSide || height > klu::kPngMaxSide)
    abort();
  if (pixels->size() != size_t(width) * size_t(height)) abort();
  for (uint32_t p : *pixels)
    if ((p & 0xFF) == 0 && p != 0) abort();  // fully transparent is always 0
  if (pixels->size() > 65536) return 0;
  const std::vector<uint8_t> encoded = klu::encodePng(pixels->data(), width, height);
  if (encoded.empty()) abort();
  std::shared_ptr<std::vector<uint32_t>> again;
  int w = 0, h = 0;
  if (!klu::decodePng(encoded.data(), static_cast<int>(encoded.size()), again, &w, &h)) abort();
  if (w != width || h != height || *again != *pixels) abort();
  return 0;
}
