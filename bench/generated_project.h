// The generated project the package and save benchmarks share: 2,000 files
// of random bytes (nothing to compress), 100 MB in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelto_bench {

constexpr size_t kFiles = 2000;
constexpr size_t kTotal = 100'000'000;

inline std::string fileName(size_t i) { return "asset" + std::to_string(i) + ".png"; }

inline std::vector<uint8_t> fileBytes(size_t i) {
  std::vector<uint8_t> bytes(kTotal / kFiles);
  uint64_t x = 0x9e3779b97f4a7c15ull * (i + 1);
  for (uint8_t& b : bytes) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    b = uint8_t(x);
  }
  return bytes;
}

}  // namespace kelto_bench
