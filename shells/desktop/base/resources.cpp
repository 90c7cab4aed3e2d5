/*
 * Finds the resources folder beside the executable and serves one SoundFont from it. A caller can
 * ask twice: first with a null buffer for the size, then with a buffer of that capacity for the
 * bytes.
 */
#include "shells/desktop/base/resources.h"

#include <cstring>

#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {

std::string resourcesFolder() {
  std::string program = executablePath();
  size_t slash = program.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  std::string folder = program.substr(0, slash) + "/resources";
  return pathExists(folder + "/StarterPlatformer.kelto") ? folder : std::string();
}

unsigned resourceFileSource(void* user, const char* name, void* buffer, unsigned capacity) {
  if (name == nullptr || std::strcmp(name, "GeneralUser_GS.sf2") != 0) return 0;
  std::string folder = user != nullptr ? *static_cast<const std::string*>(user) : resourcesFolder();
  if (folder.empty()) return 0;
  std::string path = folder + "/GeneralUser_GS.sf2";
  int64_t size = fileSize(path);
  // 0 is the answer for "no such file", so an empty file counts as missing, as does one above
  // 0x7FFFFFFF bytes.
  if (size < 1 || size > 0x7FFFFFFF) return 0;
  if (buffer != nullptr && uint64_t(size) <= capacity) {
    return readFileInto(path, buffer, size_t(size)) ? unsigned(size) : 0;
  }
  return unsigned(size);
}

}  // namespace klshell
