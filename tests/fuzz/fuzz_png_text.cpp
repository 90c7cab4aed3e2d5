// A PNG's text chunks from arbitrary bytes: reading never leaves the bytes,
// and words written after the header are the first read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/picture/png_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)klu::pngText(data, size, "Kelto");
  (void)klu::pngText(data, size, "");
  const std::vector<uint8_t> png(data, data + size);
  const std::vector<uint8_t> marked = klu::withPngText(png, "Kelto", "automatic cover of 0123456789abcdef");
  if (marked != png && klu::pngText(marked.data(), marked.size(), "Kelto") != "automatic cover of 0123456789abcdef")
    abort();
  return 0;
}
