// The renderer's picture lookup for a view: the view's own pictures
// (red, green, blue, alpha bytes) as the renderer's packed pixels, converted
// once per generation and kept while the lookup lives.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ViewImages {
 public:
  explicit ViewImages(KLUView* view) : view_(view) {}
  // The CpuImageLookup to hand the renderer, with this object as its user data.
  static const CpuImage* lookup(void* user, uint32_t id);

 private:
  struct Kept {
    CpuImage image{};
    std::vector<uint32_t> pixels;
  };
  KLUView* view_;
  std::unordered_map<uint32_t, Kept> kept_;
};

}  // namespace klshell
