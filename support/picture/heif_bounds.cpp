/*
 * Walks the image items of a HEIF file and stops at the first one whose sizes cannot be accepted.
 * Each item's declared size and the memory limit form the limits for that item. A grid is judged
 * by the output size in its header, while an HEVC item has the units of its configuration and of
 * its coded data sent through the same SPS check. The first answer other than Fits becomes the
 * answer for the whole file.
 */
#include "support/picture/heif_bounds.h"

#include <vector>

#include "support/picture/heif_boxes.h"
#include "support/picture/heif_grid.h"
#include "support/picture/hevc_sps.h"

namespace klu {
namespace {

struct Declared {
  uint32_t width = 0;
  uint32_t height = 0;
};

bool readDeclaredSize(const uint8_t* data, const HeifProperty& ispe, Declared& out) {
  HeifBytes b{data, ispe.end, ispe.body};
  // Passes over the version and flags that stand before the two sides.
  b.number(4);
  out.width = uint32_t(b.number(4));
  out.height = uint32_t(b.number(4));
  return !b.failed;
}

// A side of 1000 becomes 1024, and 64 stays 64. The 64-bit sum keeps a side near the 32-bit limit
// from wrapping to a small one.
uint64_t roundedUp(uint32_t side) { return (uint64_t(side) + kHevcLargestBlock - 1) / kHevcLargestBlock * kHevcLargestBlock; }

struct Limits {
  Declared declared;
  uint64_t maxPictureBytes = 0;
};

HeifBound checkSps(const uint8_t* nal, size_t size, const Limits& limits) {
  // Only an SPS carries the picture size, so other units pass, as does one too short to have a
  // header.
  if (hevcNalType(nal, size) != kHevcSpsNal) return HeifBound::Fits;
  HevcPictureFormat format;
  if (!readHevcSps(nal, size, format)) return HeifBound::Unreadable;
  if (format.width > roundedUp(limits.declared.width) || format.height > roundedUp(limits.declared.height))
    return HeifBound::LargerThanDeclared;
  return hevcPictureBytes(format) > limits.maxPictureBytes ? HeifBound::BeyondMemory : HeifBound::Fits;
}

HeifBound checkConfiguration(const uint8_t* data, const HeifProperty& hvcC, const Limits& limits) {
  std::vector<HevcConfigurationNal> nals;
  if (!readHevcConfigurationNals(data + hvcC.body, hvcC.end - hvcC.body, nals)) return HeifBound::Unreadable;
  for (const HevcConfigurationNal& nal : nals) {
    // The unit's place counts from the box's contents, so the body's offset is added to reach it
    // in the file.
    const HeifBound bound = checkSps(data + hvcC.body + nal.at, nal.length, limits);
    if (bound != HeifBound::Fits) return bound;
  }
  return HeifBound::Fits;
}

// The item's data as libheif hands it to libde265: NAL units, each after a
// 4-byte length.
HeifBound checkCodedData(const std::vector<uint8_t>& coded, const Limits& limits) {
  HeifBytes b{coded.data(), coded.size()};
  while (b.at < coded.size()) {
    const uint64_t length = b.number(4);
    const size_t at = b.at;
    // The length is compared with the bytes left before it is added to the position, so the
    // addition cannot run past the data.
    if (b.failed || length > coded.size() - at) return HeifBound::Unreadable;
    b.at += size_t(length);
    const HeifBound bound = checkSps(coded.data() + at, size_t(length), limits);
    if (bound != HeifBound::Fits) return bound;
  }
  return HeifBound::Fits;
}

}  // namespace

HeifBound checkHeifBounds(const uint8_t* data, size_t size, uint32_t maxSide, uint64_t maxPictureBytes) {
  HeifBoxes boxes;
  if (!readHeifBoxes(data, size, boxes)) return HeifBound::Unreadable;
  // Each item's data is copied once; items that share bytes could
  // otherwise make the copies far larger than the file.
  size_t copied = 0;
  std::vector<uint8_t> itemData;
  for (const HeifItem& item : boxes.items) {
    // libheif composes overlays on a canvas of their own size and decodes
    // AV1 with a decoder whose sizes are not read here.
    if (item.type == "iovl" || item.type == "av01") return HeifBound::NotBounded;
    // Items of other types are passed over and need no declared size.
    if (item.type != "hvc1" && item.type != "grid") continue;
    const HeifProperty* ispe = heifItemProperty(boxes, item, "ispe");
    Limits limits{{}, maxPictureBytes};
    if (!ispe || !readDeclaredSize(data, *ispe, limits.declared)) return HeifBound::Unreadable;
    // A side of zero is refused here too, under the same result as one that is too large.
    if (limits.declared.width == 0 || limits.declared.height == 0 || limits.declared.width > maxSide ||
        limits.declared.height > maxSide)
      return HeifBound::LargerThanDeclared;
    if (!heifItemData(data, size, boxes, item, itemData)) return HeifBound::Unreadable;
    copied += itemData.size();
    if (copied > size) return HeifBound::Unreadable;
    if (item.type == "grid") {
      HeifGridSize grid;
      if (!readHeifGridHeader(itemData.data(), itemData.size(), grid)) return HeifBound::Unreadable;
      if (grid.width > limits.declared.width || grid.height > limits.declared.height)
        return HeifBound::LargerThanDeclared;
      // The tiles are items of their own, so this loop reaches them separately.
      continue;
    }
    if (!heifItemProperty(boxes, item, "hvcC")) return HeifBound::Unreadable;
    // The lookup above finds just the first hvcC, but an item may be given several, so each is
    // checked. Places count from 1, and 0 names no property.
    for (uint16_t place : item.properties) {
      if (place < 1 || place > boxes.properties.size() || boxes.properties[place - 1].type != "hvcC") continue;
      const HeifBound bound = checkConfiguration(data, boxes.properties[place - 1], limits);
      if (bound != HeifBound::Fits) return bound;
    }
    const HeifBound bound = checkCodedData(itemData, limits);
    if (bound != HeifBound::Fits) return bound;
  }
  return HeifBound::Fits;
}

}  // namespace klu
