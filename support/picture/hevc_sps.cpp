// The start of seq_parameter_set_rbsp(), up to the bit depths.
#include "support/picture/hevc_sps.h"

#include "support/picture/heif_boxes.h"

namespace klu {
namespace {

// Bits of the payload, the emulation-prevention bytes (0x03 after two
// zero bytes) taken out; a read past the end sets `failed`.
struct Bits {
  std::vector<uint8_t> bytes;
  size_t at = 0;  // in bits
  bool failed = false;

  uint32_t bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      if (at >= bytes.size() * 8) return failed = true, 0;
      value = (value << 1) | ((bytes[at / 8] >> (7 - at % 8)) & 1u);
      ++at;
    }
    return value;
  }
  // ue(v): HEVC's values fit in 32 bits, so more than 31 leading zeros is
  // a fault.
  uint32_t exp() {
    int zeros = 0;
    while (!failed && bits(1) == 0) {
      if (++zeros > 31) return failed = true, 0;
    }
    if (failed) return 0;
    return uint32_t((uint64_t(1) << zeros) - 1 + bits(zeros));
  }
};

Bits payloadOf(const uint8_t* nal, size_t size) {
  Bits b;
  b.bytes.reserve(size);
  int zeros = 0;
  for (size_t i = 2; i < size; ++i) {
    if (zeros >= 2 && nal[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal[i] == 0 ? zeros + 1 : 0;
    b.bytes.push_back(nal[i]);
  }
  return b;
}

void skipProfileTierLevel(Bits& b, uint32_t subLayers) {
  b.bits(32), b.bits(32), b.bits(32);  // general profile, flags and level
  bool profile[8] = {}, level[8] = {};
  for (uint32_t i = 0; i < subLayers; ++i) profile[i] = b.bits(1) != 0, level[i] = b.bits(1) != 0;
  if (subLayers > 0)
    for (uint32_t i = subLayers; i < 8; ++i) b.bits(2);
  for (uint32_t i = 0; i < subLayers; ++i) {
    if (profile[i]) b.bits(32), b.bits(32), b.bits(24);
    if (level[i]) b.bits(8);
  }
}

}  // namespace

bool readHevcConfigurationNals(const uint8_t* hvcC, size_t size, std::vector<HevcConfigurationNal>& out) {
  out.clear();
  HeifBytes b{hvcC, size};
  b.skip(22);
  const uint64_t arrays = b.number(1);
  for (uint64_t a = 0; a < arrays && !b.failed; ++a) {
    const int type = int(b.number(1) & 0x3F);
    const uint64_t units = b.number(2);
    for (uint64_t u = 0; u < units && !b.failed; ++u) {
      const size_t length = size_t(b.number(2));
      if (b.skip(length)) out.push_back({type, b.at - length, length});
    }
  }
  return !b.failed;
}

int hevcNalType(const uint8_t* nal, size_t size) { return size < 2 ? -1 : (nal[0] >> 1) & 0x3F; }

bool readHevcSps(const uint8_t* nal, size_t size, HevcPictureFormat& out) {
  if (hevcNalType(nal, size) != kHevcSpsNal) return false;
  Bits b = payloadOf(nal, size);
  b.bits(4);  // sps_video_parameter_set_id
  const uint32_t subLayers = b.bits(3);
  b.bits(1);
  if (subLayers > 6) return false;
  skipProfileTierLevel(b, subLayers);
  const uint32_t id = b.exp();
  HevcPictureFormat format;
  const uint32_t chroma = b.exp();
  if (chroma == 3) b.bits(1);  // separate_colour_plane_flag
  format.width = b.exp();
  format.height = b.exp();
  if (b.bits(1)) b.exp(), b.exp(), b.exp(), b.exp();  // the conformance window
  const uint32_t lumaBits = b.exp(), chromaBits = b.exp();
  if (b.failed || id > 15 || chroma > 3 || format.width == 0 || format.height == 0 || lumaBits > 8 ||
      chromaBits > 8)
    return false;
  format.chromaFormat = int(chroma);
  format.lumaBits = int(lumaBits) + 8;
  format.chromaBits = int(chromaBits) + 8;
  out = format;
  return true;
}

uint64_t hevcPictureBytes(const HevcPictureFormat& format) {
  const uint64_t luma = uint64_t(format.width) * format.height;
  // Both chroma planes together, in quarters of the luma plane.
  static constexpr uint64_t kChromaQuarters[4] = {0, 2, 4, 8};
  const uint64_t chroma = luma * kChromaQuarters[format.chromaFormat & 3] / 4;
  return luma * (format.lumaBits > 8 ? 2 : 1) + chroma * (format.chromaBits > 8 ? 2 : 1);
}

}  // namespace klu
