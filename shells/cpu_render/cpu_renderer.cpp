/*
 * Draws a frame's layers in software into a buffer of premultiplied float RGBA. Draw commands are
 * first converted to instances and grouped into runs by picture; a layer that keeps its version,
 * scale and glyph atlas is not converted again. Each layer is then clipped to its scissor and the
 * damaged rectangle, and its instances are rasterised in order, blending over what is there. A
 * target must be begun or kept before drawing, and damage set after that, since both calls reset
 * it. The finished buffer is read back as premultiplied BGRA bytes or as packed straight-alpha
 * colours.
 */
#include "shells/cpu_render/cpu_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace klshell {

namespace {

// Makes a picture's key differ from 0, which buildRuns takes to mean no picture, even when its id
// is 0. drawLayer clears the bit again before looking the picture up.
constexpr uint32_t kPictureKeyBit = 0x80000000u;

// Packed colours hold red in the top byte, then green, blue and alpha: shifts 24, 16, 8 and 0.
float channel(uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; }
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
int roundHalfAway(float v) { return static_cast<int>(std::lround(v)); }
// The owner fills the upper 32 bits, so everything belonging to one owner can be found by shifting
// the key.
uint64_t keyOf(unsigned owner, uint32_t id) { return (uint64_t{owner} << 32) | id; }

// Signed distance from a point (relative to the box's centre) to a rounded box.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
  // Negative inside, 0 on the edge. For half sizes 10 and 5 with radius 2, the point (10, 0) gives
  // qx = 2 and qy = -3, so 2 + 0 - 2 = 0; the centre gives 0 - 3 - 2 = -5, its depth below the
  // nearest edge.
  float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The pixel span [first, last) that a span of points grown by one pixel touches, inside the clip.
void pixelSpan(float from, float to, int origin, float scale, int clipFrom, int clipTo, int* first, int* last) {
  // The extra pixel leaves room for antialiased edges. Points 2 to 4 at scale 2 from origin 0 give
  // floor(4 - 1) = 3 and ceil(8 + 1) = 9. Outside the clip, first may reach or pass last, and the
  // callers' loops then do nothing.
  float grow = 1;
  *first = std::max(clipFrom, static_cast<int>(std::floor(origin + from * scale - grow)));
  *last = std::min(clipTo, static_cast<int>(std::ceil(origin + to * scale + grow)));
}

}  // namespace

PixelRect layerScissor(const KLUFrame& frame, const KLULayerEntry& layer, int x, int y, float scale, int targetWidth,
                       int targetHeight) {
  int rightLimit = std::min(x + roundHalfAway(frame.width * scale), targetWidth);
  int bottomLimit = std::min(y + roundHalfAway(frame.height * scale), targetHeight);
  // The layer's rectangle holds edges, not a size. Each is scaled and rounded before the
  // whole-pixel origin is added, so layers that share an edge meet on the same pixel. A negative
  // left or top edge is held at the frame's origin.
  auto edge = [](int origin, float v, float s, int limit) {
    int r = roundHalfAway(v * s);
    return std::min(r < 0 ? origin : origin + r, limit);
  };
  PixelRect clip;
  clip.left = std::max(0, edge(x, layer.rect[0], scale, rightLimit));
  clip.top = std::max(0, edge(y, layer.rect[1], scale, bottomLimit));
  clip.right = std::clamp(x + roundHalfAway(layer.rect[2] * scale), clip.left, rightLimit);
  clip.bottom = std::clamp(y + roundHalfAway(layer.rect[3] * scale), clip.top, bottomLimit);
  return clip;
}

bool CpuRenderer::beginTarget(int width, int height, uint32_t clearColour) {
  if (width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  // Must come before the clear below, because fill draws nothing outside the damage.
  damage_ = {0, 0, width, height};
  const size_t count = size_t(width) * size_t(height) * 4;
  // A new size takes fresh memory, zeros that cost nothing until drawn into.
  if (rgba_.size() != count) rgba_ = zeroedBuffer<float>(count);
  else std::fill(rgba_.begin(), rgba_.end(), 0.0f);
  // A transparent clear, premultiplied, is the zeros already there.
  if ((clearColour & 0xFFu) != 0) fill(0, 0, width, height, clearColour);
  return true;
}

// Leaves the previous pixels in place so that a caller can redraw just a damaged part. A new size
// cannot keep them and starts again transparent.
bool CpuRenderer::keepTarget(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) return beginTarget(width, height, 0);
  damage_ = {0, 0, width, height};
  return true;
}

// The pixel writers index the buffer without checking, so they rely on this rectangle lying within
// the target. A rectangle wholly outside it comes out empty and nothing is drawn.
void CpuRenderer::setDamage(const PixelRect& rect) {
  damage_ = {std::max(0, rect.left), std::max(0, rect.top), std::min(width_, rect.right),
             std::min(height_, rect.bottom)};
}

void CpuRenderer::copyBgra(const PixelRect& rect, uint8_t* out, int pitch) const {
  const int left = std::max(0, rect.left), right = std::min(width_, rect.right);
  for (int py = std::max(0, rect.top); py < std::min(height_, rect.bottom); ++py) {
    // The output's first byte stands for the corner of the requested rectangle, even when that
    // lies off the target: with rect.left at -3, copying starts 12 bytes into the row. Output for
    // pixels off the target is left untouched.
    uint8_t* d = out + static_cast<ptrdiff_t>(py - rect.top) * pitch + (left - rect.left) * 4;
    const float* p = &rgba_[(size_t(py) * width_ + left) * 4];
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, rounded as the single pixels below are.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), scale = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
    auto bytes = [&](const float* q) {
      __m128 v = _mm_loadu_ps(q);
      v = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 1, 2));  // blue, green, red, alpha
      v = _mm_min_ps(_mm_max_ps(v, zero), one);
      return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, scale), half));
    };
    // One index serves both sides, as a channel is one float in and one byte out; 16 channels are
    // four pixels. A remainder of up to three pixels falls to the loop below.
    for (; i + 16 <= (right - left) * 4; i += 16) {
      const __m128i low = _mm_packs_epi32(bytes(p + i), bytes(p + i + 4));
      const __m128i high = _mm_packs_epi32(bytes(p + i + 8), bytes(p + i + 12));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < (right - left) * 4; i += 4) {
      d[i] = static_cast<uint8_t>(clamp01(p[i + 2]) * 255 + 0.5f);
      d[i + 1] = static_cast<uint8_t>(clamp01(p[i + 1]) * 255 + 0.5f);
      d[i + 2] = static_cast<uint8_t>(clamp01(p[i]) * 255 + 0.5f);
      d[i + 3] = static_cast<uint8_t>(clamp01(p[i + 3]) * 255 + 0.5f);
    }
  }
}

// Replaces the pixels rather than blending over them, so a translucent colour also overwrites the
// alpha beneath it.
void CpuRenderer::fill(int x, int y, int width, int height, uint32_t colour) {
  if (width <= 0 || height <= 0) return;
  float a = channel(colour, 0);
  float r = channel(colour, 24) * a, g = channel(colour, 16) * a, b = channel(colour, 8) * a;
  const int left = std::max(damage_.left, x), right = std::min(damage_.right, x + width);
  if (left >= right) return;
  for (int py = std::max(damage_.top, y); py < std::min(damage_.bottom, y + height); ++py) {
    float* p = &rgba_[(size_t(py) * width_ + left) * 4];
    for (int i = 0; i < (right - left) * 4; i += 4) {
      p[i] = r;
      p[i + 1] = g;
      p[i + 2] = b;
      p[i + 3] = a;
    }
    counters_.pixelsWritten += uint64_t(right - left);
  }
}

// The span must already be clipped and the colour already multiplied by its alpha.
// Half-transparent white, 0.5 in each channel, over opaque black gives 0.5 + 0 x 0.5 = 0.5 in the
// colours and 0.5 + 1 x 0.5 = 1 in alpha.
void CpuRenderer::fillPremultiplied(int py, int x0, int x1, float r, float g, float b, float a) {
  float* p = &rgba_[(size_t(py) * width_ + x0) * 4];
  counters_.pixelsWritten += uint64_t(x1 - x0);
  // Over an opaque colour nothing shows through: p x (1 - a) is 0.
  if (a == 1.0f) {
    for (int i = 0; i < (x1 - x0) * 4; i += 4) {
      p[i] = r;
      p[i + 1] = g;
      p[i + 2] = b;
      p[i + 3] = a;
    }
    return;
  }
  for (int i = 0; i < (x1 - x0) * 4; i += 4) {
    p[i] = r + p[i] * (1 - a);
    p[i + 1] = g + p[i + 1] * (1 - a);
    p[i + 2] = b + p[i + 2] * (1 - a);
    p[i + 3] = a + p[i + 3] * (1 - a);
  }
}

void CpuRenderer::blendPremultiplied(int px, int py, float r, float g, float b, float a) {
  float* p = &rgba_[(size_t(py) * width_ + px) * 4];
  ++counters_.pixelsWritten;
  p[0] = r + p[0] * (1 - a);
  p[1] = g + p[1] * (1 - a);
  p[2] = b + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void CpuRenderer::blend(int px, int py, uint32_t colour, float coverage) {
  // Coverage is folded into alpha before the colour is multiplied by it, so the result is
  // premultiplied for the partly covered pixel. An alpha of 128 at coverage 0.5 gives about 0.25.
  float a = channel(colour, 0) * coverage;
  // Too faint for an 8-bit target: left untouched rather than rounded.
  if (a < 1.0f / 255) return;
  blendPremultiplied(px, py, channel(colour, 24) * a, channel(colour, 16) * a, channel(colour, 8) * a, a);
}

void CpuRenderer::drawList(const KLUFrame* frame, int x, int y, float scale, unsigned owner, CpuImageLookup lookup,
                           void* lookupUser, CpuCustomDraw customDraw, void* customUser) {
  if (!frame || width_ <= 0 || scale <= 0) return;
  // With framesConverted_ set, the layers are drawn from what an earlier call converted, and
  // neither pictures nor text are looked up again.
  if (!framesConverted_) {
    if (lookup) uploadPictures(*frame, owner, lookup, lookupUser);
    updateRetained(*frame, owner, scale);
  }
  bool custom = frame->showsGame && customDraw;
  auto drawCustom = [&] {
    // Kept inside the damaged rectangle too: the layers above the game (the
    // Preview's outline of a pick) are drawn again only there.
    PixelRect clip{std::max(x, damage_.left), std::max(y, damage_.top),
                   std::min({x + roundHalfAway(frame->width * scale), width_, damage_.right}),
                   std::min({y + roundHalfAway(frame->height * scale), height_, damage_.bottom})};
    customDraw(customUser, frame, x, y, scale, &clip);
    custom = false;
  };
  for (uint32_t i = 0; i < frame->layerCount; ++i) {
    // The custom drawing goes beneath the layer with this index and above those before it.
    // drawCustom clears the flag, so it runs once at most.
    if (custom && int32_t(i) == frame->gameLayerIndex) drawCustom();
    const KLULayerEntry& layer = frame->layers[i];
    if (layer.flags & kLayerPerFrame) {
      // The entry outlives the frame, so its vectors keep their memory when they are cleared and
      // filled again.
      Converted& c = perFrame_[keyOf(owner, uint32_t(layer.id))];
      if (!framesConverted_) {
        c.instances.clear();
        c.keys.clear();
        convertList(layer, &c.instances, &c.keys);
        buildRuns(c.instances, c.keys, &c.runs);
      }
      drawLayer(*frame, layer, c.instances, c.runs, glyphs_.atlas().get(), x, y, scale, owner);
      continue;
    }
    auto it = retained_.find(keyOf(owner, uint32_t(layer.id)));
    if (it == retained_.end()) continue;
    // A layer built before the atlas started over draws from the atlas it was built against.
    const GlyphAtlas* atlas = it->second.atlas ? it->second.atlas.get() : glyphs_.atlas().get();
    drawLayer(*frame, layer, it->second.instances, it->second.runs, atlas, x, y, scale, owner);
  }
  // Reached when no layer had the game's index, for instance when it equals the layer count: the
  // game then goes on top of them all.
  if (custom) drawCustom();
}

void CpuRenderer::dropLayer(unsigned owner) {
  std::erase_if(retained_, [owner](const auto& entry) { return (entry.first >> 32) == owner; });
  std::erase_if(perFrame_, [owner](const auto& entry) { return (entry.first >> 32) == owner; });
  std::erase_if(images_, [owner](const auto& entry) { return (entry.first >> 32) == owner; });
}

void CpuRenderer::uploadPictures(const KLUFrame& frame, unsigned owner, CpuImageLookup lookup, void* user) {
  for (uint32_t i = 0; i < frame.layerCount; ++i) {
    const KLULayerEntry& layer = frame.layers[i];
    for (uint32_t k = 0; k < layer.commandCount; ++k) {
      const klu::DrawCommand& d = layer.commands[k];
      if (d.kind != klu::kDrawPicture && d.kind != klu::kDrawRendererPicture) continue;
      const CpuImage* image = lookup(user, d.textOffset);
      // An image that cannot be used leaves an earlier copy under this key as it was, and that
      // copy is still drawn.
      if (!image || !image->pixels || image->width <= 0 || image->height <= 0) continue;
      auto [it, made] = images_.try_emplace(keyOf(owner, d.textOffset));
      Picture& p = it->second;
      // Pixels changed in place are noticed by their generation alone; with the same generation
      // and size the old premultiplied copy stays in use.
      if (!made && p.generation == image->generation && p.width == image->width && p.height == image->height) continue;
      size_t n = size_t(image->width) * size_t(image->height);
      p.premultiplied.resize(n * 4);
      premultiplyToBgra(image->pixels, static_cast<unsigned>(n), p.premultiplied.data());
      p.generation = image->generation;
      p.width = image->width;
      p.height = image->height;
      ++counters_.uploads;
    }
  }
}

void CpuRenderer::updateRetained(const KLUFrame& frame, unsigned owner, float scale) {
  // The list is a member so that its memory is reused from one call to the next.
  std::vector<uint64_t>& seen = seen_;
  seen.clear();
  for (uint32_t i = 0; i < frame.layerCount; ++i) {
    const KLULayerEntry& layer = frame.layers[i];
    if (layer.flags & kLayerPerFrame) continue;
    uint64_t key = keyOf(owner, uint32_t(layer.id));
    seen.push_back(key);
    auto it = retained_.find(key);
    // Pan and scroll are missing from this test on purpose: drawLayer applies them at drawing
    // time. A new atlas generation does force a conversion, as the instances hold cell positions
    // in the atlas.
    if (it != retained_.end() && it->second.version == layer.version && it->second.scale == scale &&
        it->second.atlasGeneration == glyphs_.generation())
      continue;
    Retained r{layer.version, scale, 0, nullptr, {}, {}, {}};
    convertList(layer, &r.instances, &r.keys);
    // Read after converting, because converting may itself start the atlas over. An earlier
    // reading would make the layer look stale on the next frame and convert it for nothing.
    r.atlasGeneration = glyphs_.generation();
    r.atlas = glyphs_.atlas();
    buildRuns(r.instances, r.keys, &r.runs);
    retained_[key] = std::move(r);
    ++counters_.conversions;
  }
  // Layers of this owner that went away (or are drawn every frame now) are forgotten.
  std::erase_if(retained_, [&](const auto& entry) {
    return (entry.first >> 32) == owner && std::find(seen.begin(), seen.end(), entry.first) == seen.end();
  });
}

void CpuRenderer::convertList(const KLULayerEntry& layer, std::vector<CpuInstance>* out,
                              std::vector<uint32_t>* keys) {
  int32_t generation = glyphs_.generation();
  // The lengths before this call mark where to cut back to, so a second attempt drops just what
  // the first one appended.
  size_t instances = out->size(), keyCount = keys->size();
  appendInstances(layer, out, keys);
  if (glyphs_.generation() == generation) return;
  // The atlas started over meanwhile: glyphs placed before refer to the old
  // one, so the layer is converted again against the new atlas.
  out->resize(instances);
  keys->resize(keyCount);
  appendInstances(layer, out, keys);
}

void CpuRenderer::appendGlyphs(const klu::DrawCommand& d, const char* text, std::vector<CpuInstance>* out) {
  const ShapedRun* run = text_->shape(d.style, d.radius, text, d.textLength);
  if (!run) return;
  float start = textOriginX(d, run->width);
  for (const GlyphPlacement& g : run->glyphs) {
    const GlyphEntry* e = glyphs_.glyph(g);
    // Skipping a glyph without a picture does not move the others, since each position is measured
    // from the start of the run.
    if (!e || e->empty) continue;
    CpuInstance in;
    instanceForGlyph(in, d, *e, start + g.x, d.y0 + g.y);
    out->push_back(in);
  }
}

void CpuRenderer::appendInstances(const KLULayerEntry& layer, std::vector<CpuInstance>* out,
                                  std::vector<uint32_t>* keys) {
  for (uint32_t k = 0; k < layer.commandCount; ++k) {
    const klu::DrawCommand& d = layer.commands[k];
    if (d.kind == klu::kDrawText) {
      // The offset is widened to 64 bits before the length is added, so a huge offset cannot wrap
      // round and pass as lying within the pool.
      if (!textOn_ || !layer.textPool || d.textLength == 0 || uint64_t{d.textOffset} + d.textLength > layer.textSize)
        continue;
      if (text_) {
        appendGlyphs(d, layer.textPool + d.textOffset, out);
        continue;
      }
    }
    CpuInstance in{};
    uint32_t key = 0;
    if (d.kind == klu::kDrawText) {
      // Font-free layout: the run's box by the fixed measure.
      float runWidth = 7.0f * static_cast<float>(d.textLength);
      in.kind = (d.flags & klu::kDrawCutAtClip) ? 6 : 5;
      in.colour = d.colour;
      in.x0 = textOriginX(d, runWidth);
      in.x1 = in.x0 + runWidth;
      // Both ends hold the baseline; drawText works out the height of the box from it.
      in.y0 = in.y1 = d.y0;
      in.cutX = d.x1;
      in.t0 = in.t1 = d.t0;
      in.cutTick = d.t1;
    } else if (instanceForCommand(d, in, &key)) {
      if (in.kind == 4 || in.kind == 9) key |= kPictureKeyBit;
    } else {
      continue;
    }
    // Glyphs add no key: the key array is padded with 0 up to this instance.
    keys->resize(out->size(), 0);
    out->push_back(in);
    keys->push_back(key);
  }
  // Glyphs at the end of the list need their padding too: buildRuns reads a key for each instance.
  keys->resize(out->size(), 0);
}

// A new run starts only where a second, different picture appears; instances without a picture
// join the run they fall in, which keeps the drawing order. Keys 0, A, 0, B, B give one run of
// three with A and one of two with B. An empty list gives no runs.
void CpuRenderer::buildRuns(const std::vector<CpuInstance>& instances, const std::vector<uint32_t>& keys,
                            std::vector<CpuRun>* runs) {
  runs->clear();
  if (instances.empty()) return;
  runs->push_back({0, 0, 0});
  for (uint32_t i = 0; i < instances.size(); ++i) {
    uint32_t key = keys[i];
    CpuRun& current = runs->back();
    if (key && current.imageKey && key != current.imageKey) {
      runs->push_back({i, 0, key});
    } else if (key && !current.imageKey) {
      current.imageKey = key;
    }
    ++runs->back().count;
  }
}

void CpuRenderer::drawLayer(const KLUFrame& frame, const KLULayerEntry& layer,
                            const std::vector<CpuInstance>& instances, const std::vector<CpuRun>& runs,
                            const GlyphAtlas* atlas, int x, int y, float scale, unsigned owner) {
  if (instances.empty()) return;
  PixelRect clip = layerScissor(frame, layer, x, y, scale, width_, height_);
  clip.left = std::max(clip.left, damage_.left);
  clip.top = std::max(clip.top, damage_.top);
  clip.right = std::min(clip.right, damage_.right);
  clip.bottom = std::min(clip.bottom, damage_.bottom);
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  // Pan, scroll and timeline place the converted instances: scrolling converts nothing again.
  const LayerShift shift = layerShift(frame, layer);
  Place at{x, y, scale, shift.panX, shift.panY};
  for (const CpuRun& run : runs) {
    const Picture* picture = nullptr;
    if (run.imageKey) {
      auto it = images_.find(keyOf(owner, run.imageKey & ~kPictureKeyBit));
      // With no picture found the pointer stays null, and drawInstance passes over the run's
      // picture instances while still drawing its others.
      if (it != images_.end()) picture = &it->second;
    }
    for (uint32_t i = run.first; i < run.first + run.count; ++i) {
      if (shift.timeline) {
        drawInstance(onTimeline(instances[i], shift), at, clip, picture, atlas);
      } else {
        drawInstance(instances[i], at, clip, picture, atlas);
      }
    }
    ++counters_.runs;
    counters_.instances += run.count;
  }
}

void CpuRenderer::drawInstance(const CpuInstance& in, const Place& at, const PixelRect& clip, const Picture* picture,
                               const GlyphAtlas* atlas) {
  // Kinds 2, 3, 7 and 8 are glyphs, with 3 and 8 cut at a clip and 7 and 8 in their own colours.
  // Kinds 5 and 6 are the boxes that stand for text when there is no font, 6 being cut. Kinds 4
  // and 9 are pictures.
  switch (in.kind) {
    case 0:
      drawBox(in, at, clip, nullptr);
      break;
    case 1:
      drawLine(in, at, clip);
      break;
    case 2:
    case 3:
    case 7:
    case 8:
      if (atlas) drawGlyph(in, at, clip, *atlas);
      break;
    case 5:
    case 6:
      drawText(in, at, clip);
      break;
    case 4:
    case 9:
      // A picture without a texture draws as a transparent box.
      if (picture) drawBox(in, at, clip, picture);
      break;
    default:
      break;
  }
}

void CpuRenderer::drawBox(const CpuInstance& in, const Place& at, const PixelRect& clip, const Picture* picture) {
  // The corners may come in either order.
  float left = std::min(in.x0, in.x1) + at.panX, right = std::max(in.x0, in.x1) + at.panX;
  float top = std::min(in.y0, in.y1) + at.panY, bottom = std::max(in.y0, in.y1) + at.panY;
  float hx = (right - left) / 2, hy = (bottom - top) / 2, cx = left + hx, cy = top + hy;
  // A radius cannot exceed half the shorter side: a box of 20 by 10 with radius 8 is drawn with 5.
  float radius = std::max(0.0f, std::min(in.radius, std::min(hx, hy)));
  float pixel = 1 / at.scale;
  int x0, x1, y0, y1;
  pixelSpan(left, right, at.x, at.scale, clip.left, clip.right, &x0, &x1);
  pixelSpan(top, bottom, at.y, at.scale, clip.top, clip.bottom, &y0, &y1);
  // Pixels a whole pixel deeper inside than the corners reach are covered
  // wholly (an outline leaves them alone) and are drawn a span at a time.
  const float inset = radius + (in.stroke > 0 ? in.stroke : 0) + pixel;
  const bool solid = !picture && hx > inset && hy > inset;
  const float alpha = channel(in.colour, 0);
  for (int py = y0; py < y1; ++py) {
    float y = (py + 0.5f - at.y) / at.scale;
    // Both ends at x1 mean there is no inner span, as the loop below never reaches x1.
    int inner0 = x1, inner1 = x1;
    if (solid && std::fabs(y - cy) <= hy - inset) innerSpan(cx, hx - inset, at, x0, x1, &inner0, &inner1);
    if (inner0 < inner1 && in.stroke <= 0 && alpha >= 1.0f / 255) {
      fillPremultiplied(py, inner0, inner1, channel(in.colour, 24) * alpha, channel(in.colour, 16) * alpha,
                        channel(in.colour, 8) * alpha, alpha);
    }
    for (int px = x0; px < x1; ++px) {
      if (px == inner0) {
        // Jumps over the span; the loop's own increment then lands on inner1. For an outline this
        // is what leaves the inside unpainted.
        px = inner1 - 1;
        continue;
      }
      float x = (px + 0.5f - at.x) / at.scale;
      float dist = roundedBoxDistance(x - cx, y - cy, hx, hy, radius);
      // With a stroke of 2, distances of 0 and -2 both become 0, the two edges of the band; -1
      // becomes -1, its middle, and -3 becomes 1, which is outside.
      if (in.stroke > 0) dist = std::fabs(dist + in.stroke / 2) - in.stroke / 2;  // a band inside the edge
      // Dividing by the size of a pixel turns points into pixels. A pixel centre on the edge is
      // half covered, one half a pixel inside is covered fully, and one half a pixel outside not
      // at all.
      float coverage = clamp01(0.5f - dist / pixel);
      if (coverage <= 0) continue;
      if (!picture) {
        blend(px, py, in.colour, coverage);
        continue;
      }
      // The lower limit on the size avoids dividing by zero for a flat box. The nearest texel is
      // taken without smoothing: u = 0.5 across 4 texels picks number 2.
      float u = (x - left) / std::max(right - left, 0.001f), v = (y - top) / std::max(bottom - top, 0.001f);
      int ix = std::clamp(static_cast<int>(u * picture->width), 0, picture->width - 1);
      int iy = std::clamp(static_cast<int>(v * picture->height), 0, picture->height - 1);
      const uint8_t* t = &picture->premultiplied[(size_t(iy) * picture->width + ix) * 4];
      // The texels are premultiplied, so coverage and the instance's alpha scale all four channels
      // alike; the instance's red, green and blue are not used. The bytes are stored blue first,
      // so t[2] is red.
      float k = coverage * channel(in.colour, 0) / 255.0f;
      if (t[3] * k < 1.0f / 255) continue;
      blendPremultiplied(px, py, t[2] * k, t[1] * k, t[0] * k, t[3] * k);
    }
  }
}

void CpuRenderer::innerSpan(float centre, float reach, const Place& at, int from, int to, int* first, int* last) {
  // The pixels whose centres lie within reach of the centre, checked as the box's loop computes them.
  auto inside = [&](int px) { return std::fabs((px + 0.5f - at.x) / at.scale - centre) <= reach; };
  // With centre 10, reach 4, scale 1 and origin 0, this gives ceil(5.5) = 6 and floor(13.5) + 1 =
  // 14, the pixels with centres 6.5 to 13.5. Float rounding can put an end one off, so the loops
  // below trim it. Trimming too much costs just time, as the box's loop draws what is left out.
  int a = std::max(from, static_cast<int>(std::ceil(at.x + (centre - reach) * at.scale - 0.5f)));
  int b = std::min(to, static_cast<int>(std::floor(at.x + (centre + reach) * at.scale - 0.5f)) + 1);
  while (a < b && !inside(a)) ++a;
  while (b > a && !inside(b - 1)) --b;
  *first = a < b ? a : to;
  *last = a < b ? b : to;
}

void CpuRenderer::drawLine(const CpuInstance& in, const Place& at, const PixelRect& clip) {
  float ax = in.x0 + at.panX, ay = in.y0 + at.panY, bx = in.x1 + at.panX, by = in.y1 + at.panY;
  float dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
  float ux = 1, uy = 0;
  if (length > 1e-4f) {
    ux = dx / length;
    uy = dy / length;
  } else {
    length = 0;  // a zero-length line is drawn along x
  }
  float pixel = 1 / at.scale;
  // The instance's radius holds the line's full width here. It is never drawn thinner than one
  // pixel, so a hairline does not fade away at small scales.
  float halfWidth = std::max(in.radius / 2, pixel / 2), halfLength = length / 2, reach = halfWidth + pixel;
  int x0, x1, y0, y1;
  pixelSpan(std::min(ax, bx) - reach, std::max(ax, bx) + reach, at.x, at.scale, clip.left, clip.right, &x0, &x1);
  pixelSpan(std::min(ay, by) - reach, std::max(ay, by) + reach, at.y, at.scale, clip.top, clip.bottom, &y0, &y1);
  for (int py = y0; py < y1; ++py) {
    float y = (py + 0.5f - at.y) / at.scale - ay;
    for (int px = x0; px < x1; ++px) {
      float x = (px + 0.5f - at.x) / at.scale - ax;
      // The point is turned into the line's own axes, with the middle of the line as zero along
      // it. For a line from (0, 0) to (10, 0), the point (12, 1) has along = 7 and across = 1, so
      // it lies 2 beyond the end.
      float along = x * ux + y * uy - halfLength, across = -x * uy + y * ux;
      // The product of the two coverages gives square ends that stop at the end points.
      float coverage = clamp01((halfLength - std::fabs(along)) / pixel + 0.5f) *
                       clamp01((halfWidth - std::fabs(across)) / pixel + 0.5f);
      if (coverage > 0) blend(px, py, in.colour, coverage);
    }
  }
}

void CpuRenderer::drawText(const CpuInstance& in, const Place& at, const PixelRect& clip) {
  // Glyphs sit on whole pixels: so does the run's box.
  float left = std::round(at.x + (in.x0 + at.panX) * at.scale);
  float right = left + (in.x1 - in.x0) * at.scale;
  float baseline = std::round(at.y + (in.y0 + at.panY) * at.scale);
  // The block that stands for the text reaches 8 points above the baseline and 2 below it.
  float top = baseline - 8 * at.scale, bottom = baseline + 2 * at.scale;
  bool cut = in.kind == 6;
  float cutX = cut ? at.x + (in.cutX + at.panX) * at.scale : right;
  int x0 = std::max(clip.left, static_cast<int>(left));
  int x1 = std::min(clip.right, static_cast<int>(std::ceil(std::min(right, cutX))));
  int y0 = std::max(clip.top, static_cast<int>(top));
  int y1 = std::min(clip.bottom, static_cast<int>(std::ceil(bottom)));
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      // A cut run fades out over the last 8 points before its clip.
      float fade = cut ? clamp01((cutX - (px + 0.5f)) / (8 * at.scale)) : 1.0f;
      blend(px, py, in.colour, fade);
    }
  }
}

void CpuRenderer::drawGlyph(const CpuInstance& in, const Place& at, const PixelRect& clip, const GlyphAtlas& atlas) {
  // The cell lands on whole pixels, one texel to one pixel.
  int left = at.x + roundHalfAway((std::min(in.x0, in.x1) + at.panX) * at.scale);
  // topOffset is added after scaling because it is already in pixels, like the size of the cell.
  int top = at.y + roundHalfAway((in.y0 + at.panY) * at.scale) + in.topOffset;
  int x0 = std::max(clip.left, left), x1 = std::min(clip.right, left + in.cellW);
  int y0 = std::max(clip.top, top), y1 = std::min(clip.bottom, top + in.cellH);
  bool cut = in.kind == 3 || in.kind == 8, colour = in.kind == 7 || in.kind == 8;
  float cutX = at.x + (in.cutX + at.panX) * at.scale;
  float alpha = channel(in.colour, 0);
  for (int py = y0; py < y1; ++py) {
    // Rows and columns are counted from the unclipped corner, so a glyph cut by the clip still
    // shows the right part of its cell.
    const uint8_t* row = &atlas.rgba[(size_t(in.cellY + py - top) * size_t(atlas.size) + in.cellX) * 4];
    for (int px = x0; px < x1; ++px) {
      const uint8_t* t = row + size_t(px - left) * 4;
      if (t[3] == 0) continue;
      // A cut run fades out over the last 8 points before its clip.
      float fade = cut ? clamp01((cutX - (px + 0.5f)) / (8 * at.scale)) : 1.0f;
      if (colour) {
        // Texels of a coloured glyph carry their own premultiplied colour, so just the instance's
        // alpha and the fade apply.
        float k = alpha * fade / 255.0f;
        blendPremultiplied(px, py, t[0] * k, t[1] * k, t[2] * k, t[3] * k);
        continue;
      }
      // Grey coverage with extra contrast, as the system's own grey text has.
      float c = t[3] / 255.0f;
      // The curve keeps 0 and 1 where they are and lifts what lies between: a coverage of 0.5
      // becomes 0.75 / 1.25 = 0.6.
      blend(px, py, in.colour, c * 1.5f / (c * 0.5f + 1) * fade);
    }
  }
}

std::vector<uint32_t> CpuRenderer::pixels() const {
  std::vector<uint32_t> out(size_t(width_) * size_t(height_));
  for (size_t i = 0; i < out.size(); ++i) {
    const float* p = &rgba_[i * 4];
    float a = p[3];
    // An alpha that would round to 0 has no colour worth recovering, and leaving here also avoids
    // the division by zero below.
    if (a < 0.5f / 255) {
      out[i] = 0;
      continue;
    }
    auto byte = [a](float premultiplied) {
      // Dividing by alpha undoes the premultiplication: 0.25 at alpha 0.5 is 0.5, stored as 128.
      // The clamp catches quotients slightly above 1.
      return static_cast<uint32_t>(std::lround(clamp01(premultiplied / a) * 255));
    };
    uint32_t alpha = static_cast<uint32_t>(std::lround(clamp01(a) * 255));
    out[i] = (byte(p[0]) << 24) | (byte(p[1]) << 16) | (byte(p[2]) << 8) | alpha;
  }
  return out;
}

// Unlike pixels(), this keeps the colours premultiplied and gives four bytes a pixel in blue,
// green, red, alpha order.
std::vector<uint8_t> CpuRenderer::readPixels() const {
  std::vector<uint8_t> out(rgba_.size());
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    out[i] = static_cast<uint8_t>(std::lround(clamp01(rgba_[i + 2]) * 255));
    out[i + 1] = static_cast<uint8_t>(std::lround(clamp01(rgba_[i + 1]) * 255));
    out[i + 2] = static_cast<uint8_t>(std::lround(clamp01(rgba_[i]) * 255));
    out[i + 3] = static_cast<uint8_t>(std::lround(clamp01(rgba_[i + 3]) * 255));
  }
  return out;
}

bool picturesMatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int* differing) {
  if (a.size() != b.size()) {
    // A count of -1 tells pictures of different sizes apart from pictures whose pixels differ.
    if (differing) *differing = -1;
    return false;
  }
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      int ca = static_cast<int>((a[i] >> shift) & 0xFF), cb = static_cast<int>((b[i] >> shift) & 0xFF);
      // One channel more than 24 steps away is enough, and the break counts the pixel once however
      // many channels differ.
      if (std::abs(ca - cb) > 24) {
        ++count;
        break;
      }
    }
  }
  if (differing) *differing = count;
  // Up to 5 pixels in 1000 may differ: 10000 pixels allow 50, since 50 x 1000 equals 10000 x 5,
  // and 51 fail. Two empty pictures match.
  return count * 1000 <= static_cast<int>(a.size()) * 5;
}

}  // namespace klshell
