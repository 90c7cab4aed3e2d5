// Files the export tests lay out in their scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shells/platform/files/file_posix.h"

namespace klshell::test {

// Writes the text to the path, making the folders above it.
inline void put(const std::string& path, const std::string& text) {
  ensureFolder(path.substr(0, path.find_last_of('/')));
  ASSERT_TRUE(writeFileSafely(path, text.data(), text.size(), nullptr));
}

}  // namespace klshell::test
