// The shell's renderers: a full redraw of a 1920x1080 frame of the kit board
// at scale 1 and 2, a still frame (no pixel written, no allocation), a
// one-line change in a text layer, the game preview of a 320x180 game at x4
// with every effect on, and shaping and drawing lines of text (beside
// hb-view rendering the same lines, timed outside).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/engine_draw_command.h"
#include "shells/cpu_render/frame_damage.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/text/text_system.h"
#include "ui/kit/kit_board_view.h"

namespace {

std::atomic<uint64_t> gNews{0};

}  // namespace

// g++ inlines these into their callers and then takes malloc's block freed
// by the replaced delete for a mismatch; the pair is one allocator.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  ++gNews;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using klshell::CpuRenderer;
using klshell::FrameDamage;
using klshell::TextSystem;

TextSystem& text() {
  static TextSystem* system = [] {
    auto* t = new TextSystem;
    t->init(klshell::makeSystemFontLookup());
    return t;
  }();
  return *system;
}

struct KitScene {
  klu::KitBoardView kit;
  CpuRenderer renderer;
  FrameDamage damage;
  float scale;
  int w = 1920, h = 1080;
  explicit KitScene(float s) : scale(s) {
    klu::TextMeasure hook = text().measureHook();
    KLUPlatform platform{hook.user, hook.measure};
    kit.attach(0, &platform);
    kit.setSize(static_cast<float>(w) / s, static_cast<float>(h) / s);
    renderer.setTextSystem(&text());
    damage.setTextSystem(&text());
    renderer.glyphCache().setScale(s);
    renderer.beginTarget(w, h, 0x000000FF);
  }
  void paint(const KLUFrame* f) {
    renderer.fill(0, 0, w, h, f->background | 0xFF);
    renderer.drawList(f, 0, 0, scale, 1);
  }
};

void BM_KitBoardFullRedraw(benchmark::State& state) {
  KitScene s(static_cast<float>(state.range(0)));
  const KLUFrame* f = s.kit.frame(0);
  s.paint(f);  // layers converted and glyphs cached once, as in a running window
  uint64_t written = s.renderer.counters().pixelsWritten;
  for (auto _ : state) s.paint(f);
  state.counters["pixels_written_a_frame"] =
      double(s.renderer.counters().pixelsWritten - written) / double(state.iterations());
}
BENCHMARK(BM_KitBoardFullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_KitBoardStillFrame(benchmark::State& state) {
  KitScene s(1);
  const KLUFrame* f = s.kit.frame(0);
  s.damage.all(s.w, s.h);
  s.damage.note(f, 0, 0, 1, 1, s.w, s.h);
  klshell::redrawDamaged(s.renderer, s.damage, [&] { s.paint(f); });
  for (int warm = 0; warm < 2; ++warm) {  // the damage's two command lists reach their size
    s.damage.clear();
    s.damage.note(s.kit.frame(0), 0, 0, 1, 1, s.w, s.h);
  }
  uint64_t written = s.renderer.counters().pixelsWritten, news = gNews;
  double t = 0;
  for (auto _ : state) {
    f = s.kit.frame(t += 1.0 / 60);
    s.damage.clear();
    s.damage.note(f, 0, 0, 1, 1, s.w, s.h);
    klshell::redrawDamaged(s.renderer, s.damage, [&] { s.paint(f); });
  }
  // Counted before the counters' own map takes its entries.
  const uint64_t allocations = gNews - news;
  state.counters["pixels_written"] = double(s.renderer.counters().pixelsWritten - written);
  state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_KitBoardStillFrame);

// A 32-line text layer of code, one line of which changes every frame.
void BM_TextLayerOneLineChange(benchmark::State& state) {
  klu::CommandBuffer list;
  list.init(nullptr);
  KLULayerEntry layer{};
  KLUFrame frame{};
  frame.width = 1920;
  frame.height = 1080;
  frame.background = 0x1E1F1CFF;
  frame.layers = &layer;
  frame.layerCount = 1;
  CpuRenderer renderer;
  renderer.setTextSystem(&text());
  FrameDamage damage;
  damage.setTextSystem(&text());
  renderer.beginTarget(1920, 1080, 0x1E1F1CFF);
  int32_t version = 0;
  auto build = [&](int changed) {
    list.clear();
    for (int line = 0; line < 32; ++line) {
      std::string s = "    velocity_" + std::to_string(line) + " = clamp(speed * " +
                      std::to_string(line == 10 ? changed : line) + ", -max_speed, max_speed)  # step";
      list.text(60, 40 + 20.0f * line, 7u, 13, 0, s.c_str(), 0xD8DCD0FF);
    }
    layer = {1, ++version, 0, list.count(), {0, 0, 1920, 1080}, list.commands(), list.textPool(),
             list.textLength(), 0, 0, 0.0};
  };
  auto paint = [&] {
    renderer.fill(0, 0, 1920, 1080, frame.background);
    renderer.drawList(&frame, 0, 0, 1, 1);
  };
  build(0);
  damage.all(1920, 1080);
  damage.note(&frame, 0, 0, 1, 1, 1920, 1080);
  klshell::redrawDamaged(renderer, damage, paint);
  int n = 0;
  uint64_t written = renderer.counters().pixelsWritten;
  for (auto _ : state) {
    build(++n % 7);
    damage.clear();
    damage.note(&frame, 0, 0, 1, 1, 1920, 1080);
    klshell::redrawDamaged(renderer, damage, paint);
  }
  state.counters["pixels_written_a_frame"] =
      double(renderer.counters().pixelsWritten - written) / double(state.iterations());
}
BENCHMARK(BM_TextLayerOneLineChange)->Unit(benchmark::kMillisecond);

const KLUImage* sprites(void* user, int) { return static_cast<const KLUImage*>(user); }

// 300 sprites of 16x16 pixels over a 320x180 game, with every effect on.
struct GamePreview {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(64 * 64 * 4);
  KLUImage image{1, 1, 64, 64, nullptr};
  std::vector<EngineDrawCommand> quads;
  EngineDrawBatch batch{1, 0, 300};
  KLUGamePicture picture{};

  GamePreview() {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
    image.pixels = pixels.data();
    for (int k = 0; k < 300; ++k) {
      float x = static_cast<float>((k * 53) % 304), y = static_cast<float>((k * 29) % 164);
      EngineDrawCommand q;
      const float c[4][4] = {
          {x, y, 0, 0}, {x + 16, y, 0.25f, 0}, {x + 16, y + 16, 0.25f, 0.25f}, {x, y + 16, 0, 0.25f}};
      for (int v = 0; v < 4; ++v) q.vertices[v] = {c[v][0], c[v][1], c[v][2], c[v][3], 1, 1, 1, 1};
      quads.push_back(q);
    }
    picture.sessionId = 1;
    picture.sceneWidth = 320;
    picture.sceneHeight = 180;
    picture.batches = &batch;
    picture.batchCount = 1;
    picture.commands = quads.data();
    picture.commandCount = static_cast<uint32_t>(quads.size());
    for (int i = 0; i < 16; ++i) picture.view[i] = picture.projection[i] = 0;
    picture.view[0] = picture.view[5] = picture.view[10] = picture.view[15] = 1;
    picture.projection[0] = 2.0f / 320;
    picture.projection[5] = -2.0f / 180;
    picture.projection[10] = picture.projection[15] = 1;
    picture.projection[12] = -1;
    picture.projection[13] = 1;
    picture.bloom = picture.scanlines = picture.curvature = picture.vignette = picture.aberration = 0.5f;
    picture.flash[0] = picture.flash[3] = 0.2f;
  }
};

// `newScene`: a new game frame each time (scene, bloom and composite), else
// the kept scene composited again. `drawComposite`: false times the scene alone.
void gamePreview(benchmark::State& state, bool newScene, bool drawComposite) {
  GamePreview game;
  std::vector<float> target(1280 * 720 * 4, 0.0f);
  klshell::GameRenderer renderer;
  uint32_t serial = 0;
  for (auto _ : state) {
    if (newScene) game.picture.serial = ++serial;
    if (drawComposite) {
      renderer.composite(&game.picture, sprites, &game.image, {target.data(), 1280, 720}, 0, 0, 1280, 720,
                         {0, 0, 1280, 720});
    } else {
      renderer.renderScene(&game.picture, sprites, &game.image);
    }
  }
  benchmark::DoNotOptimize(target.data());
}

void BM_GamePreview320x180AtFourEveryEffect(benchmark::State& state) { gamePreview(state, true, true); }
BENCHMARK(BM_GamePreview320x180AtFourEveryEffect)->Unit(benchmark::kMillisecond);
// Its two halves: the scene with its bloom, and the composite of a kept scene,
// with the CPU time of all their threads.
void BM_GamePreviewSceneOnly(benchmark::State& state) { gamePreview(state, true, false); }
BENCHMARK(BM_GamePreviewSceneOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
void BM_GamePreviewCompositeOnly(benchmark::State& state) { gamePreview(state, false, true); }
BENCHMARK(BM_GamePreviewCompositeOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same 20 lines hb-view is timed with: shaped with empty caches and drawn
// with a fresh glyph atlas, as a first sight of the text would be.
void BM_TextLinesShapedAndDrawn(benchmark::State& state) {
  static const char* kLines[] = {"The quick brown fox jumps over the lazy dog", "office fluffy affine waffle",
                                 "Kelto makes small 2D games", "def update(dt): player.x += speed * dt"};
  for (auto _ : state) {
    klu::CommandBuffer list;
    list.init(nullptr);
    for (int i = 0; i < 20; ++i) list.text(10, 30 + 30.0f * i, 0u, 20, 0, kLines[i % 4], 0x000000FF);
    KLULayerEntry layer{1, 1, 0, list.count(), {0, 0, 800, 640}, list.commands(), list.textPool(), list.textLength(),
                        0, 0, 0.0};
    KLUFrame frame{};
    frame.width = 800;
    frame.height = 640;
    frame.layers = &layer;
    frame.layerCount = 1;
    text().clearCaches();
    CpuRenderer renderer;
    renderer.setTextSystem(&text());
    renderer.beginTarget(800, 640, 0xFFFFFFFF);
    renderer.drawList(&frame, 0, 0, 1);
    benchmark::DoNotOptimize(renderer.counters().instances);
  }
}
BENCHMARK(BM_TextLinesShapedAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
