#include "shells/cpu_render/game_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_draw_command.h"

namespace klshell {

namespace {

float saturate(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// An 8-bit channel's value, rounded to nearest as a display target stores it.
uint8_t unorm(float v) { return static_cast<uint8_t>(saturate(v) * 255 + 0.5f); }
float unormF(float v) { return static_cast<float>(unorm(v)) * (1.0f / 255); }
int floorToInt(float v) {
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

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

// Point sampling with clamped addressing: the texel under uv.
const uint8_t* texel(const GameTarget& t, float u, float v) {
  int x = std::clamp(floorToInt(u * static_cast<float>(t.width)), 0, t.width - 1);
  int y = std::clamp(floorToInt(v * static_cast<float>(t.height)), 0, t.height - 1);
  return &t.rgba[(size_t(y) * t.width + x) * 4];
}

struct Texture {
  const uint8_t* pixels;
  int width, height;
};

constexpr uint8_t kBlack[4] = {0, 0, 0, 255};

// An opaque pixel's channels are rounded half up to whole 255ths.
float roundOpaque(float v) {
  if (v <= 0) return 0;
  if (v >= 1) return 1;
  float n = std::floor(v * 255);
  if (v * 256 - (n + 0.5f) >= v) n += 1;
  return n / 255;
}

struct Vertex {
  float x, y, u, v, c[4];
};

// Fills one triangle of the scene by pixel centres, interpolating uv and colour.
void fillTriangle(GameTarget& target, const Vertex& a, const Vertex& b, const Vertex& c, const Texture& tex) {
  float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::fabs(area) < 1e-12f) return;
  int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  // An edge owns the pixel centres on it only when it is a top or left edge, so
  // two triangles sharing an edge cover each pixel once.
  auto owns = [area](const Vertex& p, const Vertex& q) {
    float dx = q.x - p.x, dy = q.y - p.y;
    if (area < 0) {
      dx = -dx;
      dy = -dy;
    }
    return dy < 0 || (dy == 0 && dx > 0);
  };
  bool ownA = owns(b, c), ownB = owns(c, a), ownC = owns(a, b);
  for (int py = y0; py <= y1; ++py) {
    float sy = py + 0.5f;
    for (int px = x0; px <= x1; ++px) {
      float sx = px + 0.5f;
      float wa = ((c.x - b.x) * (sy - b.y) - (c.y - b.y) * (sx - b.x)) / area;
      float wb = ((a.x - c.x) * (sy - c.y) - (a.y - c.y) * (sx - c.x)) / area;
      float wc = 1 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      if ((wa == 0 && !ownA) || (wb == 0 && !ownB) || (wc == 0 && !ownC)) continue;
      float u = wa * a.u + wb * b.u + wc * c.u, v = wa * a.v + wb * b.v + wc * c.v;
      int tx = std::clamp(static_cast<int>(std::floor(u * tex.width)), 0, tex.width - 1);
      int ty = std::clamp(static_cast<int>(std::floor(v * tex.height)), 0, tex.height - 1);
      const uint8_t* t = &tex.pixels[(size_t(ty) * tex.width + tx) * 4];
      float col[4];
      for (int k = 0; k < 4; ++k) col[k] = t[k] / 255.0f * (wa * a.c[k] + wb * b.c[k] + wc * c.c[k]);
      if (col[3] == 1.0f) {
        for (int k = 0; k < 3; ++k) col[k] = roundOpaque(col[k]);
      }
      uint8_t* d = &target.rgba[(size_t(py) * target.width + px) * 4];
      float sa = col[3];
      for (int k = 0; k < 3; ++k) d[k] = unorm(col[k] * sa + d[k] / 255.0f * (1 - sa));
      d[3] = unorm(sa + d[3] / 255.0f * (1 - sa));
    }
  }
}

// A full-screen pass: out(x, y) = shade(uv at the pixel's centre).
template <typename Shade>
void postPass(GameTarget& out, Shade shade) {
  for (int y = 0; y < out.height; ++y) {
    float v = (y + 0.5f) / out.height;
    for (int x = 0; x < out.width; ++x) {
      float rgb[3];
      shade((x + 0.5f) / out.width, v, rgb);
      uint8_t* d = &out.rgba[(size_t(y) * out.width + x) * 4];
      for (int k = 0; k < 3; ++k) d[k] = unorm(rgb[k]);
      d[3] = 255;
    }
  }
}

}  // namespace

void GameRenderer::drawQuads(const KLUGamePicture& picture, GameImageLookup lookup, void* user) {
  // Row vectors times the view, then the projection; the result's x and y are clip space.
  auto transform = [&](const EngineVertex& in, Vertex* out) {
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
  for (uint32_t b = 0; b < picture.batchCount; ++b) {
    const EngineDrawBatch& batch = picture.batches[b];
    if (batch.commandCount == 0 || uint64_t{batch.firstCommand} + batch.commandCount > picture.commandCount) continue;
    // An unknown or empty image draws with opaque black.
    Texture tex{kBlack, 1, 1};
    const KLUImage* image = lookup ? lookup(user, static_cast<int>(batch.imageId)) : nullptr;
    if (image && image->pixels && image->width > 0 && image->height > 0) tex = {image->pixels, image->width, image->height};
    for (uint32_t q = batch.firstCommand; q < batch.firstCommand + batch.commandCount; ++q) {
      Vertex v[4];
      for (int k = 0; k < 4; ++k) transform(picture.commands[q].vertices[k], &v[k]);
      fillTriangle(scene_, v[0], v[1], v[2], tex);
      fillTriangle(scene_, v[0], v[2], v[3], tex);
    }
  }
}

void GameRenderer::drawBloom() {
  ensureTarget(&bloomA_, scene_.width / 2, scene_.height / 2);
  ensureTarget(&bloomB_, scene_.width / 2, scene_.height / 2);
  postPass(bloomA_, [&](float u, float v, float* rgb) {
    const uint8_t* c = texel(scene_, u, v);
    float r = c[0] / 255.0f, g = c[1] / 255.0f, b = c[2] / 255.0f;
    float t = saturate((0.4f * r + 0.35f * g + 0.25f * b - 0.45f) / (0.8f - 0.45f));
    float weight = t * t * (3 - 2 * t);
    rgb[0] = r * weight;
    rgb[1] = g * weight;
    rgb[2] = b * weight;
  });
  static constexpr float kTaps[5] = {0.15f, 0.25f, 0.2f, 0.25f, 0.15f};
  auto blur = [](const GameTarget& from, float du, float dv) {
    return [&from, du, dv](float u, float v, float* rgb) {
      rgb[0] = rgb[1] = rgb[2] = 0;
      for (int k = -2; k <= 2; ++k) {
        const uint8_t* c = texel(from, u + k * du, v + k * dv);
        for (int ch = 0; ch < 3; ++ch) rgb[ch] += c[ch] / 255.0f * kTaps[k + 2];
      }
    };
  };
  postPass(bloomB_, blur(bloomA_, 1.0f / bloomA_.width, 0));
  postPass(bloomA_, blur(bloomB_, 0, 1.0f / bloomA_.height));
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
  for (size_t i = 0; i < scene_.rgba.size(); i += 4) {
    scene_.rgba[i] = scene_.rgba[i + 1] = scene_.rgba[i + 2] = 0;
    scene_.rgba[i + 3] = 255;
  }
  if (picture->commandCount > 0 && picture->commands && picture->batches) drawQuads(*picture, lookup, user);
  bloomReady_ = false;
  if (bloom_ > 0) drawBloom();
}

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
  const bool flash = flash_[3] > 0;
  const float invW = 1.0f / static_cast<float>(width), invH = 1.0f / static_cast<float>(height);
  float flashAdd[3] = {flash_[0] * flash_[3], flash_[1] * flash_[3], flash_[2] * flash_[3]};
  const float keep = 1 - flash_[3], scan = 1 - 0.15f * scanlines_, bend = curvature_ * 0.15f;
  auto band = [&](int fromRow, int toRow) {
    for (int py = fromRow; py < toRow; ++py) {
      float* row = &destination.rgba[(size_t(py) * destination.width) * 4];
      const float v0 = (static_cast<float>(py - y) + 0.5f) * invH;
      for (int px = left; px < right; ++px) {
        float u = (static_cast<float>(px - x) + 0.5f) * invW, v = v0;
        float rgb[3] = {0, 0, 0}, alpha = 1;
        bool outside = false;
        if (curvature_ > 0) {
          float cx = u * 2 - 1, cy = v * 2 - 1, k = (cx * cx + cy * cy) * bend;
          u = (cx + cx * k) * 0.5f + 0.5f;
          v = (cy + cy * k) * 0.5f + 0.5f;
          outside = u < 0 || u > 1 || v < 0 || v > 1;
        }
        if (!outside) {
          if (aberration_ > 0) {
            float k = aberration_ * 0.01f, du = (u - 0.5f) * k, dv = (v - 0.5f) * k;
            rgb[0] = texel(scene_, u + du, v + dv)[0] * (1.0f / 255);
            rgb[1] = texel(scene_, u, v)[1] * (1.0f / 255);
            rgb[2] = texel(scene_, u - du, v - dv)[2] * (1.0f / 255);
          } else {
            const uint8_t* c = texel(scene_, u, v);
            for (int k = 0; k < 3; ++k) rgb[k] = c[k] * (1.0f / 255);
            alpha = c[3] * (1.0f / 255);
          }
          if (bloom_ > 0 && bloomReady_) {
            const uint8_t* b = texel(bloomA_, u, v);
            for (int k = 0; k < 3; ++k) rgb[k] += b[k] * (1.0f / 255) * bloom_;
          }
          if (scanlines_ > 0 && (floorToInt(v * rows) & 1) == 0) {
            for (float& c : rgb) c *= scan;
          }
          if (vignette_ > 0) {
            float du = u - 0.5f, dv = v - 0.5f, k = saturate(1 - 2 * vignette_ * (du * du + dv * dv));
            for (float& c : rgb) c *= k;
          }
        }
        float* d = row + size_t(px) * 4;
        for (int k = 0; k < 3; ++k) d[k] = unormF(rgb[k]);
        d[3] = unormF(alpha);
        // The flash lies over the scene and keeps the target's alpha.
        if (flash) {
          for (int k = 0; k < 3; ++k) d[k] = unormF(flashAdd[k] + d[k] * keep);
        }
      }
    }
  };
  band(top, bottom);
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
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    for (int k = 0; k < 3; ++k) (*pixels)[i * 4 + k] = unorm(target[i * 4 + k]);
    (*pixels)[i * 4 + 3] = 255;
  }
  ++counters_.readBacks;
  *width = w;
  *height = h;
  return true;
}

}  // namespace klshell
