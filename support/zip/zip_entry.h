// One file of a ZIP archive as the project code passes it around: its path
// inside the archive ('/' separators, UTF-8 bytes kept as they are) and its
// content. A list of them is in the archive's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu {

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// An entry to be written whose name and bytes stay with their owner, so a
// large project is not copied before it is packed.
struct ZipEntryView {
  std::string_view name;
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool executable = false;  // unpacked with mode 0755 instead of 0644
};

}  // namespace klu
