// Sample text drawn in a font document, for the font editor's preview and
// code assistance: glyphs copied from the atlas, later ones winning.
#include <algorithm>
#include <cstring>

#include "project/font/font_document.h"
#include "support/text/utf8.h"

namespace klu::font {
namespace {

// Bounds the picture at 4096 by 4096 words, 64 MiB, however long the text is.
constexpr int kLayoutMaxSide = 4096;

// Points into `glyphs`, which does not change during the layout. The position is relative to the
// first pen position, before the shift by `left`.
struct Placed {
  const FontGlyph* glyph;
  int64_t x, y;
};

}  // namespace

// The first pass moves the pen, collects boxes and finds the extent; the second copies pixels once
// the size is known.
int FontDocument::layoutText(const char* text, std::vector<uint32_t>& pixels, int* width, int* height) const {
  const char* p = text ? text : "";
  const char* end = p + std::strlen(p);
  const auto space = glyphs.find(32);
  std::vector<Placed> placed;
  int64_t pen = 0, top = 0, lines = 1, left = 0, right = 0;
  while (p < end) {
    const uint32_t code = uint32_t(decodeLenientUtf8(p, end, nullptr));
    if (code == 10) {
      top += lineHeight;
      ++lines;
      pen = 0;
      continue;
    }
    auto found = code <= uint32_t(INT32_MAX) ? glyphs.find(int32_t(code)) : glyphs.end();
    // A character without a glyph borrows the space's; if that is missing too, it is skipped and
    // the pen stays put.
    if (found == glyphs.end()) found = space;
    if (found == glyphs.end()) continue;
    const FontGlyph& glyph = found->second;
    if (glyph.w > 0 && glyph.h > 0) {
      placed.push_back({&glyph, pen + glyph.xoff, top + glyph.yoff});
      // `left` never rises above 0. A lone glyph with xoff -2, w 8 and advance 7 gives left -2 and
      // right 7, so the picture is 9 wide and everything shifts right by 2.
      left = std::min(left, pen + glyph.xoff);
      right = std::max(right, pen + glyph.xoff + glyph.w);
    }
    pen += glyph.advance;
    right = std::max(right, pen);
  }
  int64_t tall = std::max<int64_t>(lineHeight, 1) * lines;
  for (const Placed& at : placed) tall = std::max(tall, at.y + at.glyph->h);
  const int w = int(std::clamp<int64_t>(right - left, 1, kLayoutMaxSide));
  const int h = int(std::clamp<int64_t>(tall, 1, kLayoutMaxSide));
  pixels.assign(size_t(w) * size_t(h), 0u);
  for (const Placed& at : placed) {
    const FontGlyph& g = *at.glyph;
    // Only the part of the box inside the image is walked: a damaged file's
    // box may be billions of pixels wide.
    const int64_t firstRow = std::max<int64_t>(0, -at.y), lastRow = std::min<int64_t>(g.h, h - at.y);
    const int64_t firstColumn = std::max<int64_t>(0, left - at.x), lastColumn = std::min<int64_t>(g.w, w + left - at.x);
    for (int64_t i = firstRow; i < lastRow; ++i) {
      for (int64_t j = firstColumn; j < lastColumn; ++j) {
        const int64_t tx = at.x - left + j, ty = at.y + i;
        const int64_t sx = int64_t(g.x) + j, sy = int64_t(g.y) + i;
        // A glyph's box may reach outside the atlas, so the source position is tested before
        // pixel() is called.
        if (tx < 0 || ty < 0 || tx >= w || ty >= h || sx < 0 || sy < 0 || sx >= imageWidth || sy >= imageHeight)
          continue;
        const uint32_t word = pixel(int(sx), int(sy));
        // The low byte is alpha. Transparent pixels leave earlier glyphs visible; others replace
        // what is there without blending.
        if (word & 0xFFu) pixels[size_t(ty) * size_t(w) + size_t(tx)] = word;
      }
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return w;
}

}  // namespace klu::font
