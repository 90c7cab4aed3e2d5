// Where a piece of module source lies: the position record that tokens,
// syntax tree nodes and diagnostics carry.
#pragma once

#include <cstdint>

namespace kelto_script {

// Lines and columns count from 1; a column counts characters (every byte that
// is not a UTF-8 continuation byte), a tab counting one.
struct SourceSpan {
  std::uint32_t offset = 0;  // byte offset of the first byte
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t length = 0;  // bytes covered
};

}  // namespace kelto_script
