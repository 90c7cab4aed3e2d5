// A picture file for the sprite editor on arbitrary bytes (named .png, .tga
// and .gif in turn): refused with the editor's picture kept, or taken with
// the editor holding a picture of the decoded size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shells/desktop/session/file_imports.h"
#include "shells/desktop/session/picture_decoding.h"
#include "support/picture/picture_decoder.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/sprite/sprite_view.h"

namespace {

std::vector<uint8_t> editorPng(KLUView* view) {
  std::vector<uint8_t> png(klu_view_image_png(view, nullptr, 0));
  klu_view_image_png(view, reinterpret_cast<char*>(png.data()), unsigned(png.size()));
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* sprite = new klu::sprite::SpriteView();
  sprite->attach(7, nullptr);
  KLUView handle{sprite, 0};
  for (const char* name : {"in.png", "in.tga", "in.gif"}) {
    const std::vector<uint8_t> before = editorPng(&handle);
    const klshell::FileBytes file{name, true, std::vector<uint8_t>(data, data + size)};
    // Large pictures are only sized, to stay within the fuzzer's memory and time.
    if (!klshell::pictureHeaderFits(data, size, name)) continue;
    int claimedWidth = 0, claimedHeight = 0;
    if (klu::pictureSize(klu::pictureFormatOf(data, size, name), data, size, &claimedWidth, &claimedHeight) &&
        int64_t(claimedWidth) * claimedHeight > (int64_t(1) << 20)) {
      // Past the editor's sides the header alone refuses it.
      if ((claimedWidth > 4096 || claimedHeight > 4096) && klshell::importPictureIntoSprite(&handle, file)) abort();
      continue;
    }
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const bool decodes = klshell::decodeImageRgba(data, size, rgba, &width, &height, name);
    if (decodes && int64_t(width) * height > (int64_t(1) << 20)) continue;
    const bool taken = klshell::importPictureIntoSprite(&handle, file);
    if (!taken) {
      if (editorPng(&handle) != before) abort();
      continue;
    }
    if (!decodes) {
      // Debian's stb_image reads uninitialised memory in some broken JPEGs (valgrind finds it in
      // stbi__jpeg_decode_block), so a second decode of one JPEG may take what the first refused.
      if (klu::pictureFormatOf(data, size, name) != klu::PictureFormat::Jpeg) abort();
      width = claimedWidth;
      height = claimedHeight;
    }
    const std::vector<uint8_t> after = editorPng(&handle);
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    if (!klu::decodePng(after.data(), int(after.size()), pixels, &w, &h) || w != width || h != height) abort();
  }
  delete sprite;
  return 0;
}
