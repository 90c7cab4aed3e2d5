/*
 * The renderer calls in here with a picture id; the view's texture is found, converted only when
 * the kept copy differs in generation or size, and null is returned when it has no pixels.
 */
#include "shells/desktop/window/view_images.h"

#include "ui/c_interface/c_boundary.h"
#include "ui/view/view.h"

namespace klshell {

const CpuImage* ViewImages::lookup(void* user, uint32_t id) {
  auto* self = static_cast<ViewImages*>(user);
  klu::View* view = klu::capi::viewOf(self->view_);
  const KLUImage* image = view ? view->texture(id) : nullptr;
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return nullptr;
  Kept& k = self->kept_[id];
  if (k.image.pixels && k.image.generation == uint32_t(image->generation) && k.image.width == image->width &&
      k.image.height == image->height)
    return &k.image;
  size_t count = size_t(image->width) * size_t(image->height);
  k.pixels.resize(count);
  // Red goes to the top byte and alpha to the lowest: bytes 255, 128, 0, 255 become 0xFF8000FF.
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = image->pixels + i * 4;
    k.pixels[i] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  k.image = {uint32_t(image->generation), k.pixels.data(), image->width, image->height};
  return &k.image;
}

}  // namespace klshell
