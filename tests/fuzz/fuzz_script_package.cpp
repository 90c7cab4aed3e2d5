// A package of two Kelto Script modules, "main" and "util" (the input cut at
// its first NUL, or in half), through the whole front end, "util" checked
// with the mechanic rules.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/script_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [main, util] = kelto_fuzz::twoTexts(data, size);
  kelto_fuzz::compilePackage({{"util", util}, {"main", main}}, true);
  return 0;
}
