// The picture decoder on arbitrary bytes, in the format their signature
// names (TGA for bytes without one): it may refuse, but never crash, and
// what it gives has the size its header gave. Headers of more than four
// million pixels are only sized, not decoded, to stay within the fuzzer's
// memory limit. A PNG is also tried with its chunks' CRCs made right, so
// that the decoder past the CRC check is reached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/picture/heif_bounds.h"
#include "support/picture/picture_decoder.h"
#include "tests/fuzz/png_crc_repair.h"

namespace {

void checkDecode(klu::PictureFormat format, const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  if (!klu::pictureSize(format, data, size, &width, &height)) return;
  if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 22)) return;
  klu::DecodedPicture picture;
  if (!klu::decodePicture(format, data, size, picture)) return;
  if (picture.width != width || picture.height != height ||
      picture.pixels.size() != size_t(width) * size_t(height))
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const klu::PictureFormat format = klu::pictureFormatOf(data, size, "input.tga");
  // The box and parameter-set reader that bounds libheif, on every HEIF
  // input, also those libheif itself refuses.
  if (format == klu::PictureFormat::Heif)
    (void)klu::checkHeifBounds(data, size, uint32_t(klu::kPictureMaxSide), klu::kPictureMaxAllocation);
  checkDecode(format, data, size);
  if (format != klu::PictureFormat::Png) return 0;
  const std::vector<uint8_t> mended = kelto_fuzz::withRightPngCrcs(data, size);
  if (!std::equal(mended.begin(), mended.end(), data)) checkDecode(format, mended.data(), size);
  return 0;
}
