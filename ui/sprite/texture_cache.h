// The textures a pixel editor serves the renderer: RGBA bytes made from its
// 0xRRGGBBAA pixels again only when their version or source moves.
#pragma once

#include <cstdint>
#include <vector>

#include "support/picture/klu_image.h"

namespace klu::sprite {

struct TextureAnswer {
  uint32_t id = 0;
  int32_t version = -1;
  const void* source = nullptr;
  std::vector<uint8_t> bytes;
  KLUImage image{};
};

class TextureCache {
 public:
  // Null for a side of 0 or less or no pixels.
  const KLUImage* answer(uint32_t id, int32_t version, const void* source, const uint32_t* pixels, int32_t w,
                         int32_t h);
  // The texture kept under that id, or null.
  TextureAnswer* find(uint32_t id);

 private:
  std::vector<TextureAnswer> answers_;
};

}  // namespace klu::sprite
