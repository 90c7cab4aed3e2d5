// Reading files back in the project session's tests.
#pragma once

#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"

namespace klshell::test {

// The file's bytes as text, "<missing>" when it cannot be read.
inline std::string textOf(const std::string& path) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : "<missing>";
}

}  // namespace klshell::test
