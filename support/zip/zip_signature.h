// What both ZIP readers (libzip's and the web build's) take alike: the
// first bytes of an archive, for their refusals, and which names are folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace klu {

// A ZIP archive opens with a local file header, or with the end record
// when it holds nothing; bytes that do are a damaged archive, not another
// kind of file.
inline bool looksLikeZip(const uint8_t* data, size_t size) {
  return size >= 4 && data[0] == 'P' && data[1] == 'K' &&
         ((data[2] == 3 && data[3] == 4) || (data[2] == 5 && data[3] == 6) || (data[2] == 7 && data[3] == 8));
}

// A name ending in a slash is a folder: it comes with no bytes, whatever
// its record says, whether read with the others or alone.
inline bool isZipDirectoryName(std::string_view name) { return !name.empty() && name.back() == '/'; }

}  // namespace klu
