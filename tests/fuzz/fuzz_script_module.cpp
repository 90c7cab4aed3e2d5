// One Kelto Script module from arbitrary bytes through the whole front end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/script_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  kelto_fuzz::compilePackage({{"main", source}}, false);
  return 0;
}
