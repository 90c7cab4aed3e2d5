/*
 * Puts a message onto a picture of floats in three stages. load() fills the glyph table and the
 * atlas, which wrap() and draw() then only read. draw() has wrap() turn the UTF-8 into code points
 * and break them into lines, darkens a band across the picture and blends the glyphs over it.
 * Widths are measured in the font's own pixels and multiplied by the scale only when drawing, so
 * both stages use the same advances.
 */
#include "shells/player/error_text.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "project/session/default_font.h"
#include "support/picture/png_image.h"

namespace klshell {
namespace {

// The page's #message: #ddd text, its top at 40% of the window.
constexpr float kTextLevel = 0xdd / 255.0f;
constexpr float kTop = 0.4f;
// Over white the band is (64, 64, 64): the text stands out 7.6 to 1.
constexpr float kBandAlpha = 0.75f;
constexpr int kMargin = 16;
constexpr int kPadding = 8;

// The code points of UTF-8 text; a byte that starts no character reads as "?".
std::u32string codePoints(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + size_t(length) > text.size()) {
      out += U'?';
      ++i;
      continue;
    }
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t point = length == 1 ? c : c & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
      valid = valid && (next >> 6) == 2;
      point = (point << 6) | (next & 0x3F);
    }
    out += valid ? point : U'?';
    // After a broken sequence only the lead byte is passed over, so a good character behind it
    // survives: C3 41 reads as "?A".
    i += valid ? size_t(length) : 1;
  }
  return out;
}

// Source-over on premultiplied values, hence level * alpha. The index is unchecked: callers must
// keep x and y inside the picture.
void blend(std::vector<float>& picture, int width, int x, int y, float level, float alpha) {
  float* p = &picture[(size_t(y) * size_t(width) + size_t(x)) * 4];
  for (int k = 0; k < 3; ++k) p[k] = p[k] * (1 - alpha) + level * alpha;
  p[3] = p[3] * (1 - alpha) + alpha;
}

}  // namespace

bool ErrorText::load() {
  const char* json = nullptr;
  const uint8_t* png = nullptr;
  int jsonSize = 0, pngSize = 0;
  klu::game::defaultFontFiles(&json, &jsonSize, &png, &pngSize);
  if (!json || !png) return false;
  font_ = Engine::readFontJson(json, json + jsonSize);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  if (!klu::decodePng(png, pngSize, pixels, &atlasWidth_, &atlasHeight_) || !pixels) return false;
  atlas_ = std::move(*pixels);
  return !font_.glyphs.empty() && font_.lineHeight > 0;
}

// Falls back to "?" and then to 0, the same lookup draw() makes, so a line's measured width
// matches the pen's path.
int ErrorText::advanceOf(char32_t c) const {
  auto it = font_.glyphs.find(uint32_t(c));
  if (it == font_.glyphs.end()) it = font_.glyphs.find(uint32_t(U'?'));
  return it == font_.glyphs.end() ? 0 : it->second.advance;
}

std::vector<std::u32string> ErrorText::wrap(const std::string& message, int width) const {
  std::vector<std::u32string> lines;
  const std::u32string text = codePoints(message);
  size_t start = 0;
  // The <= lets empty text, or text ending in a line break, still give a last empty line.
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    // One paragraph, broken at the last space that keeps a line within the width.
    std::u32string line;
    int used = 0;
    size_t lastSpace = std::u32string::npos;
    for (size_t i = start; i < end; ++i) {
      const int advance = advanceOf(text[i]);
      // A glyph wider than the whole width still goes onto an empty line, so no empty line is
      // pushed for it.
      if (used + advance > width && !line.empty()) {
        if (lastSpace != std::u32string::npos) {
          // The space itself is dropped. With advances of 6 and width 24, "ab cd" overflows at
          // "d": "ab" is pushed, "c" stays with used = 6, and "d" joins it.
          lines.push_back(line.substr(0, lastSpace));
          line = line.substr(lastSpace + 1);
        } else {
          lines.push_back(line);
          line.clear();
        }
        used = 0;
        for (char32_t c : line) used += advanceOf(c);
        lastSpace = std::u32string::npos;
      }
      if (text[i] == U' ') lastSpace = line.size();
      line += text[i];
      used += advance;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void ErrorText::draw(const std::string& message, std::vector<float>& picture, int width, int height) const {
  // The size check is what makes blend()'s unchecked index valid for every pixel inside width x
  // height.
  if (message.empty() || width <= 0 || height <= 0 || picture.size() < size_t(width) * size_t(height) * 4) return;
  // Twice the font's own size, as the page's 16-pixel text, unless the window is small.
  const int scale = width >= 480 && height >= 270 ? 2 : 1;
  const int lineHeight = font_.lineHeight * scale;
  // Wrapping works in unscaled pixels: a 640-pixel window at scale 2 gives (640 - 32) / 2 = 304.
  // The minimum of 1 covers windows narrower than the margins.
  const std::vector<std::u32string> lines = wrap(message, std::max(1, (width - 2 * kMargin) / scale));
  const int top = int(float(height) * kTop);
  const int bandTop = std::max(0, top - kPadding);
  const int bandBottom = std::min(height, top + int(lines.size()) * lineHeight + kPadding);
  for (int y = bandTop; y < bandBottom; ++y)
    for (int x = 0; x < width; ++x) blend(picture, width, x, y, 0, kBandAlpha);
  for (size_t n = 0; n < lines.size(); ++n) {
    int lineWidth = 0;
    for (char32_t c : lines[n]) lineWidth += advanceOf(c) * scale;
    int pen = (width - lineWidth) / 2;
    const int baseTop = top + int(n) * lineHeight;
    for (char32_t c : lines[n]) {
      auto it = font_.glyphs.find(uint32_t(c));
      if (it == font_.glyphs.end()) it = font_.glyphs.find(uint32_t(U'?'));
      if (it == font_.glyphs.end()) continue;
      const FontGlyph& g = it->second;
      for (int gy = 0; gy < g.h; ++gy)
        for (int gx = 0; gx < g.w; ++gx) {
          const int ax = g.x + gx, ay = g.y + gy;
          if (ax < 0 || ay < 0 || ax >= atlasWidth_ || ay >= atlasHeight_) continue;
          // Only the atlas's lowest byte, its alpha, is used; the grey comes from kTextLevel.
          const float alpha = float(atlas_[size_t(ay) * size_t(atlasWidth_) + size_t(ax)] & 0xFF) / 255.0f;
          if (alpha <= 0) continue;
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx) {
              const int x = pen + (g.xoff + gx) * scale + sx, y = baseTop + (g.yoff + gy) * scale + sy;
              if (x >= 0 && y >= 0 && x < width && y < height) blend(picture, width, x, y, kTextLevel, alpha);
            }
        }
      pen += g.advance * scale;
    }
  }
}

}  // namespace klshell
