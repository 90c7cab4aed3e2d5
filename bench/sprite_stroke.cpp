// A pencil stroke on a 256 x 256 sprite at zoom 8, timed from the pointer
// record to the pane's new frame with the picture the renderer asks for
// (goal: under 1 ms a step).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "support/picture/png_image.h"
#include "ui/sprite/sprite_view.h"

namespace {

using klu::sprite::SpriteView;

constexpr int kSide = 256, kLap = 720;

KLUEvent pointAt(const SpriteView& v, int32_t type, double angle, double time) {
  KLUEvent e{};
  e.type = type;
  e.time = time;
  const float x = 128 + 60 * float(std::cos(angle)), y = 128 + 60 * float(std::sin(angle));
  e.x = v.originX + (x + 0.5f) * v.zoom;
  e.y = v.originY + (y + 0.5f) * v.zoom;
  e.clickCount = 1;
  return e;
}

void BM_PencilStrokeStep(benchmark::State& state) {
  klu::settings::set(klu::settings::kPixelGrid, 0);
  SpriteView view;
  view.attach(7, nullptr);
  view.setSystemDark(0);
  view.setSize(1600, 1000);
  // A picture with something on it, as a person's sprite has.
  std::vector<uint32_t> pixels(kSide * kSide, 0);
  for (int i = 0; i < kSide * kSide; i += 3) pixels[size_t(i)] = 0x336699FFu;
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), kSide, kSide);
  view.loadImage(png.data(), png.size(), nullptr, 0);
  double t = 0;
  view.frame(t);
  view.zoom = 8;
  view.updateOrigin();
  view.frame(t += 0.016);
  int step = 0;
  uint32_t colour = 0xFF0000FFu;
  KLUEvent e = pointAt(view, klu::kEventPointerDown, 0, t);
  view.handleEvent(&e);
  for (auto _ : state) {
    ++step;
    if (step % kLap == 0) {
      state.PauseTiming();
      e = pointAt(view, klu::kEventPointerUp, 0, t);
      view.handleEvent(&e);
      colour = colour * 2654435761u | 0xFF;
      view.document.colour = colour;
      e = pointAt(view, klu::kEventPointerDown, 0, t);
      view.handleEvent(&e);
      state.ResumeTiming();
    }
    e = pointAt(view, klu::kEventPointerDrag, 2 * M_PI * (step % kLap) / kLap, t += 0.004);
    view.handleEvent(&e);
    const KLUFrame* frame = view.frame(t);
    benchmark::DoNotOptimize(frame);
    benchmark::DoNotOptimize(view.texture(klu::sprite::kTextureComposite));
  }
  e = pointAt(view, klu::kEventPointerUp, 0, t);
  view.handleEvent(&e);
}
BENCHMARK(BM_PencilStrokeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
