// A view's next frame drawn by the CPU renderer, as the pixels of a w × h
// target, and one pixel of a renderer's target.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "ui/view/view.h"

namespace klshell::test {

// The target's pixel at (x, y), RGBA.
inline uint32_t pixelAt(const CpuRenderer& r, int x, int y) {
  return r.pixels()[size_t(y) * size_t(r.width()) + size_t(x)];
}

inline std::vector<uint32_t> viewFramePixels(klu::View& view, int w, int h) {
  const KLUFrame* f = view.frame(0);
  CpuRenderer r;
  EXPECT_TRUE(r.beginTarget(w, h, f->background));
  r.drawList(f, 0, 0, 1, 0, nullptr, nullptr);
  return r.pixels();
}

}  // namespace klshell::test
