// The picture format an HEVC sequence parameter set gives: the coded size
// and sample layout that libde265 allocates each picture from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klu {

struct HevcPictureFormat {
  uint32_t width = 0;   // pic_width_in_luma_samples
  uint32_t height = 0;  // pic_height_in_luma_samples
  int chromaFormat = 0;  // 0 monochrome, 1 4:2:0, 2 4:2:2, 3 4:4:4
  int lumaBits = 8;
  int chromaBits = 8;
};

// The NAL unit's type (its header's bits 1-6); -1 when it has no header.
int hevcNalType(const uint8_t* nal, size_t size);
inline constexpr int kHevcSpsNal = 33;

// One NAL unit of an hvcC box's arrays, its place counted from the box's
// contents.
struct HevcConfigurationNal {
  int arrayType = 0;  // the NAL unit type its array names
  size_t at = 0;
  size_t length = 0;
};

// The NAL units of hvcC's contents (22 bytes of profile and layout, then
// arrays of units, each after a 16-bit length); false when one runs past
// the end.
bool readHevcConfigurationNals(const uint8_t* hvcC, size_t size, std::vector<HevcConfigurationNal>& out);

// Reads an SPS NAL unit (header included, emulation-prevention bytes still
// in); false when it is cut short or a value lies outside what HEVC allows.
bool readHevcSps(const uint8_t* nal, size_t size, HevcPictureFormat& out);
// The bytes of one decoded picture's sample planes, 16 bits a sample above
// 8 bits.
uint64_t hevcPictureBytes(const HevcPictureFormat& format);

}  // namespace klu
