// The glyph atlas builder on arbitrary font bytes: FreeType must refuse or
// read them without reading past their end, and a built atlas holds every
// glyph box it lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "project/font/font_truetype.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  klu::font::trueTypeFullName(data, size);
  klu::font::AtlasRequest request;
  request.size = 12;
  for (uint32_t c = 0x20; c <= 0x7E; ++c) request.codePoints.push_back(c);
  request.codePoints.push_back(0xE9);
  klu::font::FontContent out;
  if (!klu::font::buildGlyphAtlas(data, size, request, out)) return 0;
  if (!out.atlas || out.atlas->size() != size_t(out.imageWidth) * size_t(out.imageHeight)) abort();
  for (const auto& [code, g] : out.glyphs) {
    if (g.w == 0 || g.h == 0) continue;
    if (g.x < 0 || g.y < 0 || g.x + g.w > out.imageWidth || g.y + g.h > out.imageHeight) abort();
  }
  return 0;
}
