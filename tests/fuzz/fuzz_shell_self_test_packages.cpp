// What the project self-tests read from bytes they did not make: the walk
// over a package's local headers (it ends on any bytes with a count or a
// problem, the same answer twice) and a value of a restarted program's report
// (never holding a line end, found again at the start of its line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::string walk = klshell::packageContainerWalk(bytes);
  if (walk.empty() || walk != klshell::packageContainerWalk(bytes)) abort();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"dark", "pref kelto.language", "words"}) {
    const std::string value = klshell::readbackValue(text, key);
    if (value.find_first_of("\r\n") != std::string::npos) abort();
    if (value != "(none)" && ("\n" + text).find("\n" + std::string(key) + " " + value) == std::string::npos) abort();
  }
  return 0;
}
