// Whether a copy a save left behind reads back whole, from arbitrary bytes,
// as each kind it may be named: the answer never crashes, and no empty copy
// is ever whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shells/desktop/session/cut_short_writes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  for (const char* name : {"Game.kelto", "hero.png", "settings.keltoproj", ".credits.json", "main.py"}) {
    const bool whole = klshell::readsBackWhole(name, bytes);
    if (whole && bytes.empty()) std::abort();
  }
  return 0;
}
