#include "shells/cpu_render/game_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#if defined(__SSE__)
#include <xmmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "engine/core/engine_draw_command.h"
#include "shells/cpu_render/channel_rounding.h"
#include "shells/cpu_render/triangle_fill.h"
#include "shells/cpu_render/vector_lanes.h"

namespace klshell {

namespace {

bool sized(const KLUGamePicture* p) {
  return p && p->sceneWidth > 0 && p->sceneHeight > 0 && p->sceneWidth <= kLargestGamePicture &&
         p->sceneHeight <= kLargestGamePicture;
}

// Sizes below 2 count as 1; an existing target of that size is kept.
void ensureTarget(GameTarget* t, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (t->width == width && t->height == height) return;
  t->width = width;
  t->height = height;
  t->rgba.assign(size_t(width) * size_t(height) * 4, 0);
}

constexpr uint8_t kBlack[4] = {0, 0, 0, 255};

// Runs band(k, first row, end row) over bands of the rows from `top` to
// `bottom`, on the renderer's worker threads when they hold at least `enough`
// pixels, as a display's shader runs many pixels at once.
template <typename Band>
void inBands(BandWorkers& workers, int top, int bottom, size_t pixels, size_t enough, const Band& band) {
  const int rows = bottom - top;
  int bands = static_cast<int>(std::min<size_t>(kCompositeBands, std::max(1u, std::thread::hardware_concurrency())));
  if (pixels < enough) bands = 1;
  bands = std::max(1, std::min(bands, rows));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  bands = 1;  // a web build without threads
#endif
  workers.run(bands,
              [&band, top, rows, bands](int k) { band(k, top + rows * k / bands, top + rows * (k + 1) / bands); });
}

}  // namespace

void GameRenderer::drawQuads(const KLUGamePicture& picture, GameImageLookup lookup, void* user) {
  // Row vectors times the view, then the projection; the result's x and y are clip space.
  auto transform = [&](const EngineVertex& in, GameVertex* out) {
    float p[4] = {in.x, in.y, 0, 1}, q[4] = {0, 0, 0, 0}, r[4] = {0, 0, 0, 0};
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) q[col] += p[row] * picture.view[row * 4 + col];
    }
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) r[col] += q[row] * picture.projection[row * 4 + col];
    }
    float w = r[3] != 0 ? r[3] : 1;
    out->x = (r[0] / w + 1) * 0.5f * scene_.width;
    out->y = (1 - r[1] / w) * 0.5f * scene_.height;
    out->u = in.u;
    out->v = in.v;
    out->c[0] = in.r;
    out->c[1] = in.g;
    out->c[2] = in.b;
    out->c[3] = in.a;
  };
  // The quads are placed and their images looked up first, on this thread
  // only; then bands of rows are filled at once, each with every quad in order.
  quads_.clear();
  for (uint32_t b = 0; b < picture.batchCount; ++b) {
    const EngineDrawBatch& batch = picture.batches[b];
    if (batch.commandCount == 0 || uint64_t{batch.firstCommand} + batch.commandCount > picture.commandCount) continue;
    // An unknown or empty image draws with opaque black.
    GameQuad quad{{}, kBlack, 1, 1};
    const KLUImage* image = lookup ? lookup(user, static_cast<int>(batch.imageId)) : nullptr;
    if (image && image->pixels && image->width > 0 && image->height > 0) {
      quad.pixels = image->pixels;
      quad.width = image->width;
      quad.height = image->height;
    }
    for (uint32_t q = batch.firstCommand; q < batch.firstCommand + batch.commandCount; ++q) {
      for (int k = 0; k < 4; ++k) transform(picture.commands[q].vertices[k], &quad.corners[k]);
      quads_.push_back(quad);
    }
  }
  auto band = [this](int, int firstRow, int endRow) {
    for (const GameQuad& q : quads_) {
      // A quad wholly above or below the band's rows, a row to spare, fills none of them.
      const float top = std::min({q.corners[0].y, q.corners[1].y, q.corners[2].y, q.corners[3].y});
      const float bottom = std::max({q.corners[0].y, q.corners[1].y, q.corners[2].y, q.corners[3].y});
      if (bottom < static_cast<float>(firstRow - 1) || top > static_cast<float>(endRow)) continue;
      fillTriangle(scene_, q.corners[0], q.corners[1], q.corners[2], q, firstRow, endRow - 1);
      fillTriangle(scene_, q.corners[0], q.corners[2], q.corners[3], q, firstRow, endRow - 1);
    }
  };
  inBands(*workers_, 0, scene_.height, size_t(scene_.width) * size_t(scene_.height), kPixelsForThreads / 4, band);
}

namespace {

// The texel columns (or rows) a pass of `size` pixels samples at `taps` steps of `step` around each centre.
void tapTable(int size, int from, int taps, float step, std::vector<int32_t>* table) {
  table->resize(size_t(size) * size_t(taps));
  for (int i = 0; i < size; ++i) {
    float centre = (static_cast<float>(i) + 0.5f) / static_cast<float>(size);
    for (int k = 0; k < taps; ++k) {
      float at = centre + static_cast<float>(k - taps / 2) * step;
      (*table)[size_t(i) * taps + k] = std::clamp(floorToInt(at * static_cast<float>(from)), 0, from - 1);
    }
  }
}

constexpr float kBlurTaps[5] = {0.15f, 0.25f, 0.2f, 0.25f, 0.15f};

// Five taps along one axis: columns when `across`, else rows.
void blurPass(const GameTarget& from, GameTarget& out, bool across, const std::vector<int32_t>& xs,
              const std::vector<int32_t>& ys) {
  static const std::array<float, 256> channel = [] {
    std::array<float, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<float>(c) / 255.0f;
    return t;
  }();
  for (int y = 0; y < out.height; ++y) {
    uint8_t* d = &out.rgba[size_t(y) * out.width * 4];
    for (int x = 0; x < out.width; ++x, d += 4) {
      float rgb[3] = {0, 0, 0};
      for (int k = 0; k < 5; ++k) {
        int tx = across ? xs[size_t(x) * 5 + k] : xs[x], ty = across ? ys[y] : ys[size_t(y) * 5 + k];
        const uint8_t* c = &from.rgba[(size_t(ty) * from.width + tx) * 4];
        for (int ch = 0; ch < 3; ++ch) rgb[ch] += channel[c[ch]] * kBlurTaps[k];
      }
      for (int ch = 0; ch < 3; ++ch) d[ch] = unorm(rgb[ch]);
      d[3] = 255;
    }
  }
}

}  // namespace

void GameRenderer::drawBloom() {
  ensureTarget(&bloomA_, scene_.width / 2, scene_.height / 2);
  ensureTarget(&bloomB_, scene_.width / 2, scene_.height / 2);
  const int w = bloomA_.width, h = bloomA_.height;
  tapTable(w, scene_.width, 1, 0, &taps_.xs);
  tapTable(h, scene_.height, 1, 0, &taps_.ys);
  for (int y = 0; y < h; ++y) {
    uint8_t* d = &bloomA_.rgba[size_t(y) * w * 4];
    for (int x = 0; x < w; ++x, d += 4) {
      const uint8_t* c = &scene_.rgba[(size_t(taps_.ys[y]) * scene_.width + taps_.xs[x]) * 4];
      float r = c[0] / 255.0f, g = c[1] / 255.0f, b = c[2] / 255.0f;
      float t = saturate((0.4f * r + 0.35f * g + 0.25f * b - 0.45f) / (0.8f - 0.45f));
      float weight = t * t * (3 - 2 * t);
      d[0] = unorm(r * weight);
      d[1] = unorm(g * weight);
      d[2] = unorm(b * weight);
      d[3] = 255;
    }
  }
  tapTable(w, w, 5, 1.0f / static_cast<float>(w), &taps_.across);
  tapTable(h, h, 1, 0, &taps_.ys);
  blurPass(bloomA_, bloomB_, true, taps_.across, taps_.ys);
  tapTable(w, w, 1, 0, &taps_.xs);
  tapTable(h, h, 5, 1.0f / static_cast<float>(h), &taps_.down);
  blurPass(bloomB_, bloomA_, false, taps_.xs, taps_.down);
  bloomReady_ = true;
}

void GameRenderer::renderScene(const KLUGamePicture* picture, GameImageLookup lookup, void* user) {
  if (!sized(picture)) return;
  if (drawnOnce_ && picture->sessionId == lastSession_ && picture->serial == lastSerial_) return;
  drawnOnce_ = true;
  lastSession_ = picture->sessionId;
  lastSerial_ = picture->serial;
  ++counters_.scenes;
  ensureTarget(&scene_, picture->sceneWidth, picture->sceneHeight);
  bloom_ = picture->bloom;
  scanlines_ = picture->scanlines;
  curvature_ = picture->curvature;
  vignette_ = picture->vignette;
  aberration_ = picture->aberration;
  std::copy_n(picture->flash, 4, flash_);
  // Opaque black, a whole pixel's word at a time.
  uint32_t black;
  std::memcpy(&black, kBlack, 4);
  uint8_t* __restrict to = scene_.rgba.data();
  for (size_t i = 0, n = scene_.rgba.size(); i < n; i += 4) std::memcpy(to + i, &black, 4);
  if (picture->commandCount > 0 && picture->commands && picture->batches) drawQuads(*picture, lookup, user);
  bloomReady_ = false;
  if (bloom_ > 0) drawBloom();
}

namespace {

// Plain comparisons, which become vector minimum and maximum.
inline float clamped(float v, float high) {
  v = v > 0.0f ? v : 0.0f;
  return v < high ? v : high;
}

// A texel's index under uv with clamped point sampling: clamping before the
// cut to a whole number gives the floor's texel and keeps the loops below free
// of branches, so they run several pixels at a time.
inline int32_t texelIndex(float u, float v, float width, float height, int32_t columns) {
  return static_cast<int32_t>(clamped(v * height, height - 1)) * columns +
         static_cast<int32_t>(clamped(u * width, width - 1));
}

// 8-bit channels' values, rounded to nearest as a display target stores them.
inline Lanes unormRounds(Lanes v) {
  const Lanes zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
#if defined(__SSE__)
  // The same choices as below (a value that is no number becomes 0), in one instruction each.
  v = _mm_min_ps(_mm_max_ps(v, zero), one);
#elif defined(__wasm_simd128__)
  // The same in WebAssembly SIMD: pmax(0, v) is v only when 0 < v, pmin(1, v) v only when v < 1.
  v = reinterpret_cast<Lanes>(wasm_f32x4_pmin(reinterpret_cast<v128_t>(one),
                                              wasm_f32x4_pmax(reinterpret_cast<v128_t>(zero),
                                                              reinterpret_cast<v128_t>(v))));
#else
  v = v > 0 ? v : zero;
  v = v < 1 ? v : one;
#endif
  return __builtin_convertvector(__builtin_convertvector(v * 255 + 0.5f, Ints), Lanes) * (1.0f / 255);
}

// One channel (at bit `shift`) of four pixels as 0..1.
inline Lanes channel(Words pixels, int shift) {
  return __builtin_convertvector(reinterpret_cast<Ints>((pixels >> shift) & 0xFFu), Lanes) * (1.0f / 255);
}

// What a composite's colours take from its picture.
struct Colours {
  float glow, keep, add[3];
  bool bloom, flash;
};

// Up to four destination pixels from their texels, bloom texels and factors.
inline void colourFour(const Colours& c, const uint32_t* texels, const uint32_t* glow, const float* factor,
                       float* out, size_t count) {
  const Words t = words(texels);
  Lanes factors;
  std::memcpy(&factors, factor, sizeof factors);
  Lanes red = channel(t, 0), green = channel(t, 8), blue = channel(t, 16);
  const Lanes alpha = channel(t, 24);
  if (c.bloom) {
    const Words l = words(glow);
    red += channel(l, 0) * c.glow;
    green += channel(l, 8) * c.glow;
    blue += channel(l, 16) * c.glow;
  }
  red = unormRounds(red * factors);
  green = unormRounds(green * factors);
  blue = unormRounds(blue * factors);
  if (c.flash) {
    // The flash lies over the scene and keeps the target's alpha.
    red = unormRounds(c.add[0] + red * c.keep);
    green = unormRounds(c.add[1] + green * c.keep);
    blue = unormRounds(c.add[2] + blue * c.keep);
  }
  const Lanes rg0 = __builtin_shufflevector(red, green, 0, 4, 1, 5);
  const Lanes ba0 = __builtin_shufflevector(blue, alpha, 0, 4, 1, 5);
  const Lanes rg1 = __builtin_shufflevector(red, green, 2, 6, 3, 7);
  const Lanes ba1 = __builtin_shufflevector(blue, alpha, 2, 6, 3, 7);
  const Lanes pixels[4] = {
      __builtin_shufflevector(rg0, ba0, 0, 1, 4, 5), __builtin_shufflevector(rg0, ba0, 2, 3, 6, 7),
      __builtin_shufflevector(rg1, ba1, 0, 1, 4, 5), __builtin_shufflevector(rg1, ba1, 2, 3, 6, 7)};
  if (count == 4) std::memcpy(out, pixels, sizeof pixels);  // a constant size: four plain stores
  else for (size_t k = 0; k < count; ++k) std::memcpy(out + k * 4, &pixels[k], sizeof pixels[k]);
}

}  // namespace

void GameRenderer::composite(const KLUGamePicture* picture, GameImageLookup lookup, void* user,
                             PixelTarget destination, int x, int y, int width, int height, PixelRect clip) {
  if (width <= 0 || height <= 0 || !destination.rgba || !sized(picture)) return;
  renderScene(picture, lookup, user);
  if (scene_.rgba.empty()) return;
  int left = std::max(x, clip.left), top = std::max(y, clip.top);
  if (left < 1) left = 0;
  if (top < 1) top = 0;
  int right = std::min({x + width, clip.right, destination.width});
  int bottom = std::min({y + height, clip.bottom, destination.height});
  if (right <= left || bottom <= top) return;
  ++counters_.composites;
  const float rows = static_cast<float>(scene_.height) * 0.5f;
  const bool flash = flash_[3] > 0, bloom = bloom_ > 0 && bloomReady_;
  const float invW = 1.0f / static_cast<float>(width), invH = 1.0f / static_cast<float>(height);
  const float flashAdd[3] = {flash_[0] * flash_[3], flash_[1] * flash_[3], flash_[2] * flash_[3]};
  const float keep = 1 - flash_[3], scan = 1 - 0.15f * scanlines_, bend = curvature_ * 0.15f;
  const float spread = aberration_ * 0.01f;
  const float sw = static_cast<float>(scene_.width), sh = static_cast<float>(scene_.height);
  const float bw = static_cast<float>(bloomA_.width), bh = static_cast<float>(bloomA_.height);
  const size_t n = size_t(right - left);
  auto band = [&](CompositeRows& s, int fromRow, int toRow) {
    // Copies in registers: a value read through the capture could change under
    // any store, as far as the compiler knows, and would keep the loops one pixel at a time.
    const float curvature = curvature_, aberration = aberration_, scanlines = scanlines_, vignette = vignette_;
    const float glowStrength = bloom_, bendBy = bend, spreadBy = spread, scanBy = scan, rowsBy = rows, keepBy = keep;
    const float invWidth = invW, invHeight = invH, sceneW = sw, sceneH = sh, glowW = bw, glowH = bh;
    const float add0 = flashAdd[0], add1 = flashAdd[1], add2 = flashAdd[2];
    const bool withBloom = bloom, withFlash = flash;
    const size_t count = n;
    const CompositePlaces places{width,       height,       left - x,     fromRow - y,    int(count),
                                 toRow - fromRow, scene_.width, scene_.height, bloomA_.width, bloomA_.height,
                                 curvature,   aberration,   scanlines,    vignette,       withBloom};
    // A band too large to keep computes its places row by row, in the first row of its arrays.
    const bool keeps = size_t(toRow - fromRow) * count <= kPlacedPixelsPerBand;
    const bool placed = keeps && s.placed && s.places == places;
    const size_t kept = keeps ? size_t(toRow - fromRow) * count : count;
    for (auto* row : {&s.u, &s.v}) row->resize(count);
    // Four pixels are coloured at a time: three more past the last are read, not stored.
    for (auto* row : {&s.factor, &s.outside}) row->resize(kept + 3);
    for (auto* row : {&s.g, &s.r, &s.b, &s.bloom}) row->resize(kept);
    for (auto* row : {&s.texels, &s.glows}) row->resize(count + 3);
    s.places = places;
    s.placed = keeps;
    // Restricted pointers tell the compiler the rows never overlap, so each
    // plain loop below runs several pixels at a time.
    float* __restrict u = s.u.data();
    float* __restrict v = s.v.data();
    uint32_t* __restrict texelRow = s.texels.data();
    uint32_t* __restrict glowRow = s.glows.data();
    const uint8_t* scene = scene_.rgba.data();
    const uint8_t* glowPixels = bloomA_.rgba.data();
    const float u0 = static_cast<float>(left - x);
    const int32_t sceneStride = scene_.width, glowStride = bloomA_.width;
    for (int py = fromRow; py < toRow; ++py) {
      const size_t at = keeps ? size_t(py - fromRow) * count : 0;
      float* __restrict factor = s.factor.data() + at;
      float* __restrict outside = s.outside.data() + at;
      int32_t* __restrict g = s.g.data() + at;
      int32_t* __restrict r = s.r.data() + at;
      int32_t* __restrict b = s.b.data() + at;
      int32_t* __restrict bl = s.bloom.data() + at;
      if (!placed) {
        const float v0 = (static_cast<float>(py - y) + 0.5f) * invHeight;
        for (size_t i = 0; i < count; ++i) {
          u[i] = (u0 + static_cast<float>(i) + 0.5f) * invWidth;
          v[i] = v0;
          outside[i] = 0;
          factor[i] = 1;
        }
        if (curvature > 0) {
          for (size_t i = 0; i < count; ++i) {
            float cx = u[i] * 2 - 1, cy = v[i] * 2 - 1, k = (cx * cx + cy * cy) * bendBy;
            float cu = (cx + cx * k) * 0.5f + 0.5f, cv = (cy + cy * k) * 0.5f + 0.5f;
            u[i] = cu;
            v[i] = cv;
            outside[i] = static_cast<float>((cu < 0) | (cu > 1) | (cv < 0) | (cv > 1));
          }
        }
        for (size_t i = 0; i < count; ++i) g[i] = texelIndex(u[i], v[i], sceneW, sceneH, sceneStride);
        if (aberration > 0) {
          for (size_t i = 0; i < count; ++i) {
            float du = (u[i] - 0.5f) * spreadBy, dv = (v[i] - 0.5f) * spreadBy;
            r[i] = texelIndex(u[i] + du, v[i] + dv, sceneW, sceneH, sceneStride);
            b[i] = texelIndex(u[i] - du, v[i] - dv, sceneW, sceneH, sceneStride);
          }
        }
        if (withBloom) {
          for (size_t i = 0; i < count; ++i) bl[i] = texelIndex(u[i], v[i], glowW, glowH, glowStride);
        }
        if (scanlines > 0) {
          // Even rows darken: scan, or scan + (1 - scan) = 1 on odd rows.
          for (size_t i = 0; i < count; ++i) {
            factor[i] = scanBy + (1 - scanBy) * static_cast<float>(static_cast<int32_t>(v[i] * rowsBy) & 1);
          }
        }
        if (vignette > 0) {
          for (size_t i = 0; i < count; ++i) {
            float du = u[i] - 0.5f, dv = v[i] - 0.5f;
            float k = 1 - 2 * vignette * (du * du + dv * dv);
            factor[i] *= k * static_cast<float>(k > 0);  // never above 1
          }
        }
        // Outside the bent picture is opaque black.
        for (size_t i = 0; i < count; ++i) factor[i] *= 1 - outside[i];
      }
      // The texels as whole 32-bit pixels, one pixel at a time: red from its
      // place, green and alpha from the middle one, blue from its place. With
      // aberration the picture is opaque; outside the bent picture too.
      const uint32_t opaque = aberration > 0 ? 0xFF000000u : 0;
      auto texels = [&](const int32_t* __restrict fromR, const int32_t* __restrict fromB) {
        for (size_t i = 0; i < count; ++i) {
          uint32_t tr, tg, tb;
          std::memcpy(&tr, scene + size_t(fromR[i]) * 4, 4);
          std::memcpy(&tg, scene + size_t(g[i]) * 4, 4);
          std::memcpy(&tb, scene + size_t(fromB[i]) * 4, 4);
          const uint32_t edge = 0u - static_cast<uint32_t>(outside[i] != 0);
          texelRow[i] = (tr & 0xFFu) | (tg & 0xFF00u) | (tb & 0xFF0000u) | ((tg | opaque | edge) & 0xFF000000u);
        }
      };
      if (aberration > 0) texels(r, b);
      else texels(g, g);
      if (withBloom) {
        for (size_t i = 0; i < count; ++i) std::memcpy(&glowRow[i], glowPixels + size_t(bl[i]) * 4, 4);
      }
      // Four pixels at a time, each channel in its own lanes, then turned
      // into four pixels of red, green, blue, alpha. The rows are padded, so
      // the last four may reach past the row; only its pixels are stored.
      const Colours colours{glowStrength, keepBy, {add0, add1, add2}, withBloom, withFlash};
      float* __restrict out = &destination.rgba[(size_t(py) * destination.width + left) * 4];
      for (size_t i = 0; i < count; i += 4) {
        colourFour(colours, texelRow + i, glowRow + i, factor + i, out + i * 4, std::min<size_t>(4, count - i));
      }
    }
  };
  inBands(*workers_, top, bottom, size_t(bottom - top) * n, kPixelsForThreads,
          [&](int k, int fromRow, int toRow) { band(rows_[size_t(k)], fromRow, toRow); });
}

bool GameRenderer::readPixels(const KLUGamePicture* picture, GameImageLookup lookup, void* user, int scale,
                              std::vector<uint8_t>* pixels, int* width, int* height) {
  if (!pixels || !sized(picture)) return false;
  scale = std::clamp(scale, 1, 8);
  int w = picture->sceneWidth * scale, h = picture->sceneHeight * scale;
  std::vector<float> target(size_t(w) * size_t(h) * 4);
  for (size_t i = 3; i < target.size(); i += 4) target[i] = 1;
  uint32_t composites = counters_.composites;
  composite(picture, lookup, user, {target.data(), w, h}, 0, 0, w, h, {0, 0, w, h});
  counters_.composites = composites;
  pixels->resize(size_t(w) * size_t(h) * 4);
  // Every channel as unorm() rounds it (a value that is no number becomes 0),
  // and alpha 255, four pixels at a time.
  const float* __restrict from = target.data();
  uint8_t* __restrict to = pixels->data();
  const Ints alpha = {0, 0, 0, -1};
  auto whole = [&alpha](const float* channels) {
    Lanes v;
    std::memcpy(&v, channels, sizeof v);
    v = pick(v > 0.0f, v, Lanes{});
    v = pick(v < 1.0f, v, Lanes{} + 1.0f);
    return pick(alpha, Ints{} + 255, __builtin_convertvector(v * 255 + 0.5f, Ints));
  };
  const size_t n = target.size();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    storeBytes(whole(from + i), whole(from + i + 4), whole(from + i + 8), whole(from + i + 12), to + i);
  }
  for (; i < n; i += 4) {
    uint8_t last[16];
    storeBytes(whole(from + i), Ints{}, Ints{}, Ints{}, last);
    std::memcpy(to + i, last, 4);
  }
  ++counters_.readBacks;
  *width = w;
  *height = h;
  return true;
}

}  // namespace klshell
