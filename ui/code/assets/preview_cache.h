// The small pictures the code view shows of a project's pictures, fonts and
// tilemaps (and the checkerboard behind them), built on demand, kept under
// image ids from 256 up and handed to the shell by id. All of them are
// dropped when the project's assets change.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace klu::code {

inline constexpr unsigned kPreviewFirstId = 256;
inline constexpr size_t kPreviewCacheSize = 256;

struct PreviewCacheEntry {
  uint64_t key = 0;
  uint32_t serial = 0;
  int32_t width = 0;  // 0 when the build gave no picture
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row by row
  std::vector<uint8_t> rgba;     // the same as the shell reads them
};

// The key of a picture: FNV-1a over the builder's tag with its NUL, then its
// parameters (texts with their NUL, numbers as four little-endian bytes).
struct PreviewKey {
  uint64_t hash;
  explicit PreviewKey(const char* tag);
  PreviewKey& text(std::string_view text);
  PreviewKey& number(uint32_t value);
};

}  // namespace klu::code
