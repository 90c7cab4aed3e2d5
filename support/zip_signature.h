// What the first bytes of a ZIP archive are, for the readers' refusals.
#pragma once

#include <cstddef>
#include <cstdint>

namespace klu {

// A ZIP archive opens with a local file header, or with the end record
// when it holds nothing; bytes that do are a damaged archive, not another
// kind of file.
inline bool looksLikeZip(const uint8_t* data, size_t size) {
  return size >= 4 && data[0] == 'P' && data[1] == 'K' &&
         ((data[2] == 3 && data[3] == 4) || (data[2] == 5 && data[3] == 6) || (data[2] == 7 && data[3] == 8));
}

}  // namespace klu
