// How a fuzz target that takes two texts reads them from one input: the
// bytes before and after the first NUL, or the two halves without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace kelto_fuzz {

inline std::pair<std::string_view, std::string_view> twoTexts(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find('\0');
  if (cut == std::string_view::npos) return {all.substr(0, size / 2), all.substr(size / 2)};
  return {all.substr(0, cut), all.substr(cut + 1)};
}

}  // namespace kelto_fuzz
