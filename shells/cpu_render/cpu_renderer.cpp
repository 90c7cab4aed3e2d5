#include "shells/cpu_render/cpu_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace klshell {

namespace {

float channel(uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; }
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
int roundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

// Signed distance from a point (relative to the box's centre) to a rounded box.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
  float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

bool CpuRenderer::beginTarget(int width, int height, uint32_t clearColour) {
  if (width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  rgba_.assign(size_t(width) * size_t(height) * 4, 0.0f);
  fill(0, 0, width, height, clearColour);
  return true;
}

void CpuRenderer::fill(int x, int y, int width, int height, uint32_t colour) {
  if (width <= 0 || height <= 0) return;
  float a = channel(colour, 0);
  float r = channel(colour, 24) * a, g = channel(colour, 16) * a, b = channel(colour, 8) * a;
  for (int py = std::max(0, y); py < std::min(height_, y + height); ++py) {
    for (int px = std::max(0, x); px < std::min(width_, x + width); ++px) {
      float* p = &rgba_[(size_t(py) * width_ + px) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = a;
    }
  }
}

void CpuRenderer::blendPremultiplied(int px, int py, float r, float g, float b, float a) {
  float* p = &rgba_[(size_t(py) * width_ + px) * 4];
  p[0] = r + p[0] * (1 - a);
  p[1] = g + p[1] * (1 - a);
  p[2] = b + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void CpuRenderer::blend(int px, int py, uint32_t colour, float coverage) {
  float a = channel(colour, 0) * coverage;
  // Too faint for an 8-bit target: left untouched rather than rounded.
  if (a < 1.0f / 255) return;
  blendPremultiplied(px, py, channel(colour, 24) * a, channel(colour, 16) * a, channel(colour, 8) * a, a);
}

void CpuRenderer::drawList(const KLUFrame* frame, int x, int y, float scale, CpuImageLookup lookup, void* user) {
  if (!frame || width_ <= 0 || scale <= 0) return;
  int rightLimit = std::min(x + roundHalfAway(frame->width * scale), width_);
  int bottomLimit = std::min(y + roundHalfAway(frame->height * scale), height_);
  for (uint32_t i = 0; i < frame->layerCount; ++i) {
    const KLULayerEntry& layer = frame->layers[i];
    Clip clip;
    clip.left = std::min(std::max(x + roundHalfAway(layer.rect[0] * scale), x), rightLimit);
    clip.right = std::clamp(x + roundHalfAway(layer.rect[2] * scale), clip.left, rightLimit);
    clip.top = std::min(std::max(y + roundHalfAway(layer.rect[1] * scale), y), bottomLimit);
    clip.bottom = std::clamp(y + roundHalfAway(layer.rect[3] * scale), clip.top, bottomLimit);
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    if (clip.left >= clip.right || clip.top >= clip.bottom) continue;
    Place at{x, y, scale, layer.offsetX, layer.offsetY};
    for (uint32_t k = 0; k < layer.commandCount; ++k) drawCommand(layer.commands[k], layer, at, clip, lookup, user);
  }
}

void CpuRenderer::drawCommand(const klu::DrawCommand& d, const KLULayerEntry& layer, const Place& at,
                              const Clip& clip, CpuImageLookup lookup, void* user) {
  switch (d.kind) {
    case klu::kDrawRect:
      drawBox(d, d.x0, d.y0, d.x1, d.y1, at, clip, nullptr);
      break;
    case klu::kDrawLine:
      drawLine(d, at, clip);
      break;
    case klu::kDrawText:
      drawTextBox(d, layer, at, clip);
      break;
    case klu::kDrawPicture: {
      CpuImage image{};
      // A picture the lookup does not know draws as a transparent box.
      if (lookup && lookup(user, d.textOffset, &image) && image.pixels && image.width > 0 && image.height > 0) {
        drawBox(d, d.x0, d.y0, d.x1, d.y1, at, clip, &image);
      }
      break;
    }
    default:
      break;  // renderer pictures: this renderer holds none
  }
}

void CpuRenderer::drawBox(const klu::DrawCommand& d, float x0, float y0, float x1, float y1, const Place& at,
                          const Clip& clip, const CpuImage* image) {
  float left = std::min(x0, x1) + at.panX, right = std::max(x0, x1) + at.panX;
  float top = std::min(y0, y1) + at.panY, bottom = std::max(y0, y1) + at.panY;
  float hx = (right - left) / 2, hy = (bottom - top) / 2, cx = left + hx, cy = top + hy;
  float radius = std::min(d.radius, std::min(hx, hy));
  if (radius < 0) radius = 0;
  bool outline = image == nullptr && (d.flags & klu::kDrawOutline);
  float pixel = 1 / at.scale;
  int pxLeft = std::max(clip.left, static_cast<int>(std::floor(at.x + (left - pixel) * at.scale)));
  int pxRight = std::min(clip.right, static_cast<int>(std::ceil(at.x + (right + pixel) * at.scale)));
  int pyTop = std::max(clip.top, static_cast<int>(std::floor(at.y + (top - pixel) * at.scale)));
  int pyBottom = std::min(clip.bottom, static_cast<int>(std::ceil(at.y + (bottom + pixel) * at.scale)));
  for (int py = pyTop; py < pyBottom; ++py) {
    float y = (py + 0.5f - at.y) / at.scale;
    for (int px = pxLeft; px < pxRight; ++px) {
      float x = (px + 0.5f - at.x) / at.scale;
      float dist = roundedBoxDistance(x - cx, y - cy, hx, hy, radius);
      if (outline) dist = std::fabs(dist + 0.5f) - 0.5f;  // a one-point band inside the edge
      float coverage = clamp01(0.5f - dist / pixel);
      if (coverage <= 0) continue;
      if (!image) {
        blend(px, py, d.colour, coverage);
        continue;
      }
      float u = (x - left) / std::max(right - left, 0.001f), v = (y - top) / std::max(bottom - top, 0.001f);
      int ix = std::clamp(static_cast<int>(u * image->width), 0, image->width - 1);
      int iy = std::clamp(static_cast<int>(v * image->height), 0, image->height - 1);
      uint32_t texel = image->pixels[size_t(iy) * image->width + ix];
      float a = channel(texel, 0) * coverage * channel(d.colour, 0);
      if (a < 1.0f / 255) continue;
      blendPremultiplied(px, py, channel(texel, 24) * a, channel(texel, 16) * a, channel(texel, 8) * a, a);
    }
  }
}

void CpuRenderer::drawLine(const klu::DrawCommand& d, const Place& at, const Clip& clip) {
  float ax = d.x0 + at.panX, ay = d.y0 + at.panY, bx = d.x1 + at.panX, by = d.y1 + at.panY;
  float dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
  float ux = 1, uy = 0;
  if (length > 1e-4f) {
    ux = dx / length;
    uy = dy / length;
  } else {
    length = 0;
  }
  float pixel = 1 / at.scale;
  float halfWidth = std::max(d.radius / 2, pixel / 2), halfLength = length / 2;
  float reach = halfWidth + pixel;
  int pxLeft = std::max(clip.left, static_cast<int>(std::floor(at.x + (std::min(ax, bx) - reach - pixel) * at.scale)));
  int pxRight = std::min(clip.right, static_cast<int>(std::ceil(at.x + (std::max(ax, bx) + reach + pixel) * at.scale)));
  int pyTop = std::max(clip.top, static_cast<int>(std::floor(at.y + (std::min(ay, by) - reach - pixel) * at.scale)));
  int pyBottom =
      std::min(clip.bottom, static_cast<int>(std::ceil(at.y + (std::max(ay, by) + reach + pixel) * at.scale)));
  for (int py = pyTop; py < pyBottom; ++py) {
    float y = (py + 0.5f - at.y) / at.scale - ay;
    for (int px = pxLeft; px < pxRight; ++px) {
      float x = (px + 0.5f - at.x) / at.scale - ax;
      float along = x * ux + y * uy - halfLength, across = -x * uy + y * ux;
      float coverage = clamp01((halfLength - std::fabs(along)) / pixel + 0.5f) *
                       clamp01((halfWidth - std::fabs(across)) / pixel + 0.5f);
      if (coverage > 0) blend(px, py, d.colour, coverage);
    }
  }
}

void CpuRenderer::drawTextBox(const klu::DrawCommand& d, const KLULayerEntry& layer, const Place& at,
                              const Clip& clip) {
  if (!layer.textPool || d.textLength == 0 || uint64_t{d.textOffset} + d.textLength > layer.textSize) return;
  float runWidth = 7.0f * static_cast<float>(d.textLength);
  float start = d.x0;
  if (d.flags & klu::kDrawCentreX) start -= runWidth / 2;
  if (d.flags & klu::kDrawAlignRight) start -= runWidth;
  // Glyphs sit on whole pixels: so does the run's box.
  float left = std::round(at.x + (start + at.panX) * at.scale);
  float baseline = std::round(at.y + (d.y0 + at.panY) * at.scale);
  float top = baseline - 8 * at.scale, bottom = baseline + 2 * at.scale, right = left + runWidth * at.scale;
  bool isCut = (d.flags & klu::kDrawCutAtClip) != 0;
  float cut = isCut ? at.x + (d.x1 + at.panX) * at.scale : right;
  int pxLeft = std::max(clip.left, static_cast<int>(left));
  int pxRight = std::min(clip.right, static_cast<int>(std::ceil(std::min(right, cut))));
  int pyTop = std::max(clip.top, static_cast<int>(top));
  int pyBottom = std::min(clip.bottom, static_cast<int>(std::ceil(bottom)));
  for (int py = pyTop; py < pyBottom; ++py) {
    for (int px = pxLeft; px < pxRight; ++px) {
      // A cut run fades out over the last 8 points before its clip.
      float fade = isCut ? clamp01((cut - (px + 0.5f)) / (8 * at.scale)) : 1.0f;
      blend(px, py, d.colour, fade);
    }
  }
}

std::vector<uint32_t> CpuRenderer::pixels() const {
  std::vector<uint32_t> out(size_t(width_) * size_t(height_));
  for (size_t i = 0; i < out.size(); ++i) {
    const float* p = &rgba_[i * 4];
    float a = p[3];
    if (a < 0.5f / 255) {
      out[i] = 0;
      continue;
    }
    auto byte = [a](float premultiplied) {
      return static_cast<uint32_t>(std::lround(clamp01(premultiplied / a) * 255));
    };
    uint32_t alpha = static_cast<uint32_t>(std::lround(clamp01(a) * 255));
    out[i] = (byte(p[0]) << 24) | (byte(p[1]) << 16) | (byte(p[2]) << 8) | alpha;
  }
  return out;
}

bool picturesMatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int* differing) {
  if (a.size() != b.size()) {
    if (differing) *differing = -1;
    return false;
  }
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      int ca = static_cast<int>((a[i] >> shift) & 0xFF), cb = static_cast<int>((b[i] >> shift) & 0xFF);
      if (std::abs(ca - cb) > 24) {
        ++count;
        break;
      }
    }
  }
  if (differing) *differing = count;
  return count * 1000 <= static_cast<int>(a.size()) * 5;
}

}  // namespace klshell
