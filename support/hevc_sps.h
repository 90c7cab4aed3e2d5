// The picture format an HEVC sequence parameter set gives: the coded size
// and sample layout that libde265 allocates each picture from.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Reads an SPS NAL unit (header included, emulation-prevention bytes still
// in); false when it is cut short or a value lies outside what HEVC allows.
bool readHevcSps(const uint8_t* nal, size_t size, HevcPictureFormat& out);
// The bytes of one decoded picture's sample planes, 16 bits a sample above
// 8 bits.
uint64_t hevcPictureBytes(const HevcPictureFormat& format);

}  // namespace klu
