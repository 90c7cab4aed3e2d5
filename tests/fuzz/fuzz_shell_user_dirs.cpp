// The user-dirs.dirs reader on arbitrary bytes: a folder it names is always
// absolute and canonical.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/desktop/base/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* kind : {"DOCUMENTS", "DESKTOP", "DOWNLOAD"}) {
    for (const char* home : {"/home/me", ""}) {
      std::string folder = klshell::userDirsEntry(text, kind, home);
      if (folder.empty()) continue;
      if (folder[0] != '/' || klshell::normalPath(folder) != folder) abort();
    }
  }
  return 0;
}
