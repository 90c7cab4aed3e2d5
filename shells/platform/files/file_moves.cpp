#include "shells/platform/files/file_moves.h"

#include <fcntl.h>
#include <stdio.h>

namespace klshell {

bool moveWithoutReplacing(const std::string& from, const std::string& to) {
  // The kernel checks and renames in one step, so no other program's file
  // that appears in between can be overwritten.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace klshell
