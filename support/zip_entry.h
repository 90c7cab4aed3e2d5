// One file of a ZIP archive as the project code passes it around: its path
// inside the archive ('/' separators, UTF-8 bytes kept as they are) and its
// content. A list of them is in the archive's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu {

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

}  // namespace klu
