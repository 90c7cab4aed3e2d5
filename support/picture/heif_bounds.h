// Whether libheif may be asked to decode a HEIF file: what it and libde265
// allocate comes from numbers inside the file (a grid's output size, the
// coded size in an HEVC sequence parameter set), not from the size the
// file declares for each image, so those numbers are read and bounded
// before libheif decodes anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace klu {

enum class HeifBound : uint8_t {
  Fits,
  Unreadable,          // the boxes, an image's properties or an SPS cannot be read whole
  LargerThanDeclared,  // a grid or a coded picture larger than its image's declared size
  BeyondMemory,        // one coded picture's samples take more than the memory limit
  NotBounded,          // an image coded or composed in a way this check does not read
};

// A coded picture may exceed its declared size by the rounding up to whole
// coding blocks that HEVC allows: 64 pixels at most.
inline constexpr uint32_t kHevcLargestBlock = 64;

// Checks every image item: a declared size (ispe) within `maxSide` on a
// side; a grid's output no larger than it; for an HEVC image, each SPS in
// its hvcC box and in its data coded no larger than the declared size
// rounded up to kHevcLargestBlock, with samples within `maxPictureBytes`.
HeifBound checkHeifBounds(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPictureBytes);

}  // namespace klu
