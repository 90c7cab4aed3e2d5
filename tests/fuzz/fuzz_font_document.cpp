// FontDocument::load on a description and an atlas picture taken from one
// input: what it writes must read back to the same text, and sample text
// drawn in it stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/font/font_document.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [json, png] = kelto_fuzz::twoTexts(data, size);
  klu::font::FontDocument font;
  font.load(json.data(), json.size(), reinterpret_cast<const uint8_t*>(png.data()), png.size(), nullptr, 0, nullptr);
  const std::string text = font.toJson();
  klu::font::FontDocument again;
  if (!again.load(text.data(), text.size(), nullptr, 0, nullptr, 0, nullptr)) abort();
  if (again.toJson() != text) abort();
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  font.layoutText("Ag\n\xC3\xA9 !", pixels, &width, &height);
  if (width < 1 || height < 1 || width > 4096 || height > 4096 || pixels.size() != size_t(width) * size_t(height))
    abort();
  font.atlasPng();
  return 0;
}
