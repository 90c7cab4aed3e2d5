/*
 * Turns pictures and documents into plain values that a test can compare with ==. pngOf encodes
 * pixels, and loadPicture uses it to feed a document real file bytes. documentState flattens a
 * document, down to the PNG it writes, into one string, while pilReadBack hands picture bytes to
 * Python's PIL as a second, independent reader.
 */
#include "tests/ui/sprite/sprite_test_support.h"

#include <cstdio>

#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

namespace klu::sprite::testing {

namespace {

// Colour under alpha 0 is invisible and may differ between writers, so such pixels are printed as
// 00000000. An image object without n_frames counts as one frame.
constexpr const char* kPilRead = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
n = getattr(im, 'n_frames', 1)
print(im.format, im.size[0], im.size[1], n)
for i in range(n):
    im.seek(i)
    px = im.convert('RGBA').tobytes()
    print(''.join('00000000' if px[j + 3] == 0 else px[j:j + 4].hex() for j in range(0, len(px), 4)))
)";

}  // namespace

std::string hexOf(const std::vector<uint32_t>& pixels) {
  std::string out;
  // Eight digits and the closing NUL.
  char hex[9];
  for (uint32_t p : pixels) {
    std::snprintf(hex, sizeof hex, "%08x", p);
    out += hex;
  }
  return out;
}

std::string pilReadBack(const std::vector<uint8_t>& bytes) {
  klu::testing::TempDir dir;
  const std::string path = dir.write("export.bin", bytes.data(), bytes.size());
  // A run without a result becomes a text, so the test fails as an ordinary mismatch.
  return klu::testing::runPython(dir, kPilRead, {path}).value_or("no answer");
}

std::vector<uint8_t> pngOf(const std::vector<uint32_t>& pixels, int width, int height) {
  return encodePng(pixels.data(), width, height);
}

void loadPicture(SpriteDocument& d, int width, int height, const std::vector<uint32_t>& pixels,
                 const std::string& meta) {
  std::vector<uint32_t> p = pixels.empty() ? std::vector<uint32_t>(size_t(width) * size_t(height), 0) : pixels;
  const std::vector<uint8_t> png = pngOf(p, width, height);
  d.load(png.data(), png.size(), meta.data(), meta.size());
}

std::string documentState(SpriteDocument& d) {
  std::string s = std::to_string(d.width) + "x" + std::to_string(d.height) + " current " +
                  std::to_string(d.currentLayer) + "\n";
  for (const SpriteLayer& l : d.layers) {
    s += "layer " + std::to_string(l.id) + " " + l.name + " " + std::to_string(l.visible) + " " +
         std::to_string(l.opacity) + " " + std::to_string(l.locked) + "\n";
    s += metaPixelRow(l.pixels->data(), l.pixels->size()) + "\n";
  }
  s += "selection " + std::to_string(!d.selection.empty());
  if (!d.selection.empty()) {
    const PixelRect& b = d.selection.bounds;
    s += " " + std::to_string(b.x0) + "," + std::to_string(b.y0) + "," + std::to_string(b.x1) + "," +
         std::to_string(b.y1) + " ";
    // One digit per mask byte: different non-zero values look the same here.
    for (uint8_t m : *d.selection.mask) s += char('0' + (m != 0));
  }
  s += "\nfloating ";
  if (d.floating.pixels) {
    s += std::to_string(d.floating.x) + "," + std::to_string(d.floating.y) + " " +
         metaPixelRow(d.floating.pixels->data(), d.floating.pixels->size());
  }
  s += "\nreference " + referenceText(d.referenceLayer, d.referenceCellWidth, d.referenceCellHeight) + "\n";
  s += d.metaJson() + "\n";
  const std::vector<uint8_t> png = d.png();
  // Raw file bytes, zeros included, so the result must be compared as a std::string and not as a C
  // string.
  s += std::string(png.begin(), png.end());
  return s;
}

}  // namespace klu::sprite::testing
