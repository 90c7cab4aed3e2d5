// What the self-tests read from the files a run saves: a side file's JSON
// key paths (every path of a text must be found again in the same text, and
// none is missing from itself) and a PNG's size from its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "shells/desktop/selftest/preview_self_test.h"
#include "shells/desktop/selftest/self_test_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::set<std::string> paths, again;
  bool parsed = false, parsedAgain = false;
  klshell::jsonKeyPaths(paths, text, parsed);
  if (!parsed && !paths.empty()) abort();
  klshell::jsonKeyPaths(again, text, parsedAgain);
  if (parsed != parsedAgain || paths != again || !klshell::missingKeys(paths, again).empty()) abort();
  int width = -1, height = -1;
  klshell::pngSize(std::vector<uint8_t>(data, data + size), &width, &height);
  if (size < 24 && (width != 0 || height != 0)) abort();
  return 0;
}
