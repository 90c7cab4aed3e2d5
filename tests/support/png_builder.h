// Builds PNG files chunk by chunk, so that tests can make colour types,
// headers and damage that the encoder never writes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace klu::testing {

struct PngBuilder {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> bytes{std::begin(kSignature), std::end(kSignature)};

  static void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
  }
  PngBuilder& chunk(const char type[5], const std::vector<uint8_t>& data) {
    be32(bytes, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    be32(bytes, uint32_t(crc32(0, body.data(), uInt(body.size()))));
    return *this;
  }
  PngBuilder& header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
    std::vector<uint8_t> data;
    be32(data, width);
    be32(data, height);
    data.insert(data.end(), {depth, colourType, 0, 0, 0});
    return chunk("IHDR", data);
  }
  // Rows of raw samples, each given the filter byte 0.
  PngBuilder& rows(const std::vector<std::vector<uint8_t>>& samples) {
    std::vector<uint8_t> raw;
    for (const auto& row : samples) {
      raw.push_back(0);
      raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    packed.resize(size);
    return chunk("IDAT", packed);
  }
  std::vector<uint8_t> end() {
    chunk("IEND", {});
    return bytes;
  }
};

}  // namespace klu::testing
