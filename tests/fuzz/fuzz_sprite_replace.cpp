// A picked picture for the sprite editor's Replace With… on arbitrary bytes,
// with an arbitrary ".meta.json" beside the file: whatever is taken, the
// project's picture stays a PNG that decodes, and an undo brings the old
// bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/sprite/sprite_view.h"

namespace {

bool decodes(const std::vector<uint8_t>* bytes) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  return bytes && bytes->size() < size_t(INT32_MAX) && klu::decodePng(bytes->data(), int(bytes->size()), pixels, &w, &h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(data[0], size - 1);
  const std::string meta(reinterpret_cast<const char*>(data + 1), split);
  const uint8_t* picture = data + 1 + split;
  const size_t pictureSize = size - 1 - split;

  klu::game::Session session;
  const std::vector<uint32_t> pixels(16 * 16, 0x3366CCFFu);
  const std::vector<uint8_t> original = klu::encodePng(pixels.data(), 16, 16);
  session.putFile("hero.png", original);
  session.putText("hero.meta.json", meta);
  klu::sprite::SpriteView view;
  view.attach(7, nullptr);
  view.setSize(800, 600);
  view.setProject(&session);
  view.setFile("hero.png");
  view.loadImage(original.data(), original.size(), meta.data(), meta.size());
  view.frame(0);
  KLUView handle{&view, 0};

  static const char* const kNames[3] = {"mine.png", "mine.gif", "mine.wav"};
  const int answer = klu_view_image_place_png(&handle, kNames[data[0] % 3], picture, int(pictureSize));
  if (answer < 0 || answer > 2) abort();
  // Decoded pixels of a size the input names, a side at most 64.
  if (pictureSize >= 2) {
    const unsigned w = 1 + picture[0] % 64, h = 1 + picture[1] % 64;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = picture[i % pictureSize];
    if (klu_view_image_place_pixels(&handle, "mine.gif", rgba.data(), w, h) != 1) abort();
  }
  view.frame(1);
  if (view.replaceSheet.open) view.applyReplace();
  view.frame(2);
  if (!decodes(session.fileBytes("hero.png"))) abort();
  while (session.assets()->undo()) {
  }
  if (*session.fileBytes("hero.png") != original) abort();
  return 0;
}
