// SpriteDocument::load on a PNG and a .meta.json taken from one input: what
// it writes must load again, and a round of edits undone must give the
// files back byte for byte. (Members it keeps as text are written as they
// stood, so malformed ones need not read back alike.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "ui/sprite/document/sprite_document.h"
#include "ui/sprite/document/sprite_export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [meta, png] = kelto_fuzz::twoTexts(data, size);
  klu::sprite::SpriteDocument d;
  if (!d.load(reinterpret_cast<const uint8_t*>(png.data()), png.size(), meta.data(), meta.size())) {
    if (!d.png().empty() || !d.metaJson().empty()) abort();
    return 0;
  }
  const std::vector<uint8_t> picture = d.png();
  const std::string first = d.metaJson();
  if (picture.empty()) abort();
  klu::sprite::SpriteDocument again;
  if (!again.load(picture.data(), picture.size(), first.data(), first.size())) abort();
  const std::string text = again.metaJson();
  const std::vector<uint8_t> second = again.png();
  again.selectAll();
  again.flipHorizontal();
  again.rotate(1);
  again.fill(0, 0, 0x12345678);
  again.trimToContent();
  while (again.undo()) {
  }
  if (again.metaJson() != text || again.png() != second) abort();
  std::vector<uint8_t> out;
  if (d.width <= 256 && d.height <= 256) {
    for (uint8_t kind = 0; kind < 4; ++kind) klu::sprite::exportSprite(d, {kind, 0, 0, 1}, out);
  }
  return 0;
}
