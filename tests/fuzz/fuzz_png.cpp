// decodePng on arbitrary bytes, as they are and with their chunks' CRCs made
// right: it may refuse, but what it accepts is within the side bound with
// one pixel per place, and small pictures it accepts encode and decode again
// to the same pixels.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/picture/png_image.h"
#include "tests/fuzz/png_crc_repair.h"

namespace {

void checkDecode(const uint8_t* data, size_t size) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (!klu::decodePng(data, static_cast<int>(size), pixels, &width, &height)) {
    if (pixels || width != 0 || height != 0) abort();  // a refusal leaves the outputs alone
    return;
  }
  if (!pixels || width <= 0 || height <= 0 || width > klu::kPngMaxSide || height > klu::kPngMaxSide)
    abort();
  if (pixels->size() != size_t(width) * size_t(height)) abort();
  for (uint32_t p : *pixels)
    if ((p & 0xFF) == 0 && p != 0) abort();  // fully transparent is always 0
  if (pixels->size() > 65536) return;
  const std::vector<uint8_t> encoded = klu::encodePng(pixels->data(), width, height);
  if (encoded.empty()) abort();
  std::shared_ptr<std::vector<uint32_t>> again;
  int w = 0, h = 0;
  if (!klu::decodePng(encoded.data(), static_cast<int>(encoded.size()), again, &w, &h)) abort();
  if (w != width || h != height || *again != *pixels) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  checkDecode(data, size);
  const std::vector<uint8_t> mended = kelto_fuzz::withRightPngCrcs(data, size);
  if (!std::equal(mended.begin(), mended.end(), data)) checkDecode(mended.data(), size);
  return 0;
}
