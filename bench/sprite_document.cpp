// Sprite documents: compositing a stack of layers, and writing an animated
// GIF next to ImageMagick's convert writing the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ui/sprite/document/gif_writer.h"
#include "ui/sprite/document/sprite_document.h"

namespace {

using klu::sprite::SpriteLayer;

// Eight 512 x 512 layers as a person draws them: an opaque background, then
// layers that are mostly empty with solid shapes and translucent shading;
// two layers at half opacity. `noise` scatters the pixels instead, the worst
// case for the per-pixel tests.
std::vector<SpriteLayer> layerStack(bool noise) {
  std::mt19937 rng(1);
  std::vector<SpriteLayer> layers(8);
  for (size_t i = 0; i < layers.size(); ++i) {
    layers[i].id = uint32_t(i + 1);
    layers[i].pixels = klu::sprite::makePixels(512, 512, i == 0 ? 0x203040FFu : 0u);
    layers[i].opacity = (i == 3 || i == 6) ? 0.5f : 1.0f;
    std::vector<uint32_t>& px = *layers[i].pixels;
    if (noise) {
      for (uint32_t& p : px) {
        const uint32_t r = rng() % 100;
        if (r < 30) p = rng() | 255;
        else if (r < 40) p = (rng() & 0xFFFFFF00u) | 96;
      }
      continue;
    }
    for (int shape = 0; shape < 12; ++shape) {
      const int x0 = int(rng() % 480), y0 = int(rng() % 480), w = 8 + int(rng() % 64), h = 8 + int(rng() % 64);
      const uint32_t colour = shape % 4 == 3 ? ((rng() & 0xFFFFFF00u) | 96) : (rng() | 255);
      for (int y = y0; y < std::min(512, y0 + h); ++y) {
        for (int x = x0; x < std::min(512, x0 + w); ++x) px[size_t(y) * 512 + size_t(x)] = colour;
      }
    }
  }
  return layers;
}

void BM_Composite8Layers512(benchmark::State& state) {
  const std::vector<SpriteLayer> layers = layerStack(state.range(0) != 0);
  std::vector<uint32_t> out(512 * 512);
  for (auto _ : state) {
    klu::sprite::compositeLayers(layers, 512, {0, 0, 512, 512}, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Composite8Layers512)->ArgName("noise")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 64 frames of 128 x 128: a walking figure of a few dozen colours on a
// transparent ground, moved one pixel a frame.
std::vector<std::vector<uint32_t>> gifFrames() {
  std::mt19937 rng(2);
  std::vector<uint32_t> figure(48 * 64);
  for (uint32_t& p : figure) p = (rng() % 4) ? (0x20406000u + (rng() % 40) * 0x030507u) << 0 | 255 : 0;
  std::vector<std::vector<uint32_t>> frames(64, std::vector<uint32_t>(128 * 128, 0));
  for (int f = 0; f < 64; ++f) {
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 48; ++x) frames[size_t(f)][size_t((y + 32) * 128 + (x + f) % 128)] = figure[size_t(y * 48 + x)];
    }
  }
  return frames;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Gif64Frames128(benchmark::State& state) {
  const auto frames = gifFrames();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> gif = klu::sprite::writeGif(frames, 128, 128, 12);
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Gif64Frames128)->Unit(benchmark::kMillisecond);

// ImageMagick's convert on the same frames, given as raw RGBA (the time
// includes starting the program, as a person's export would).
void BM_ConvertGif64Frames128(benchmark::State& state) {
  if (std::system("command -v convert > /dev/null") != 0) {
    state.SkipWithError("imagemagick is not installed");
    return;
  }
  const auto frames = gifFrames();
  const std::string raw = "/tmp/kelto_bench_frames.rgba", gif = "/tmp/kelto_bench_convert.gif";
  FILE* f = std::fopen(raw.c_str(), "wb");
  for (const auto& frame : frames) {
    for (uint32_t p : frame) {
      const unsigned char px[4] = {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
      std::fwrite(px, 1, 4, f);
    }
  }
  std::fclose(f);
  const std::string command =
      "convert -size 128x128 -depth 8 rgba:" + raw + " -set delay 8 -set dispose background -loop 0 " + gif;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convert failed");
      return;
    }
    state.SetIterationTime(seconds(t));
  }
}
BENCHMARK(BM_ConvertGif64Frames128)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
