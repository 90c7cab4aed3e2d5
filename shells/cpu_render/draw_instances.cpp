/*
 * Converts commands, glyphs and pixels into the plain values the renderer draws from, keeping
 * nothing between calls. Instances hold points with their ticks beside them; layerShift works out
 * a layer's movement for one frame and onTimeline adds the tick part to a copy, so a built
 * instance can be reused while the timeline scrolls.
 */
#include "shells/cpu_render/draw_instances.h"

namespace klshell {

void unpackColour(uint32_t rgba, float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<float>((rgba >> (24 - 8 * i)) & 0xFF) / 255.0f;
}

// Scroll and timeline values enter only for a layer that follows them and stay 0 otherwise, so
// shifts of two frames compare equal when the movement does not concern the layer.
LayerShift layerShift(const KLUFrame& frame, const KLULayerEntry& layer) {
  LayerShift s;
  s.panX = layer.offsetX;
  s.panY = layer.offsetY - ((layer.flags & klu::kLayerFollowsScroll) ? frame.scrollY : 0);
  s.timeline = (layer.flags & klu::kLayerFollowsTimeline) != 0;
  if (s.timeline) {
    s.timelineX = frame.timelineX;
    s.pointsPerTick = static_cast<float>(frame.pointsPerTick);
    // Taken apart in double, so far ticks keep their precision near the view.
    s.scrollRel = static_cast<float>(frame.scrollTick - layer.originTick);
  }
  return s;
}

CpuInstance onTimeline(const CpuInstance& in, const LayerShift& shift) {
  CpuInstance out = in;
  if (!shift.timeline) return out;
  // With timelineX 100, pointsPerTick 0.5 and scrollRel 40, a t0 of 60 adds 100 + 20 x 0.5 = 110
  // to x0. The pan is not added here.
  out.x0 += shift.at(in.t0);
  out.x1 += shift.at(in.t1);
  out.cutX += shift.at(in.cutTick);
  return out;
}

bool instanceForCommand(const klu::DrawCommand& d, CpuInstance& out, uint32_t* texture) {
  CpuInstance in{};
  in.colour = d.colour;
  in.x0 = d.x0;
  in.x1 = d.x1;
  in.y0 = d.y0;
  in.y1 = d.y1;
  in.t0 = d.t0;
  in.t1 = d.t1;
  uint32_t id = 0;
  switch (d.kind) {
    case klu::kDrawRect:
      in.kind = 0;
      in.radius = d.radius;
      in.stroke = (d.flags & klu::kDrawOutline) ? 1.0f : 0.0f;
      break;
    case klu::kDrawLine:
      in.kind = 1;
      in.radius = d.radius;
      break;
    case klu::kDrawRendererPicture:
      in.kind = 4;
      in.radius = d.radius;
      id = d.textOffset;
      break;
    case klu::kDrawPicture:
      in.kind = 9;  // square corners
      id = d.textOffset;
      break;
    default:
      return false;
  }
  out = in;
  if (texture) *texture = id;
  return true;
}

float textOriginX(const klu::DrawCommand& d, float textWidth) {
  if (d.flags & klu::kDrawCentreX) return d.x0 - textWidth / 2;
  if (d.flags & klu::kDrawAlignRight) return d.x0 - textWidth;
  return d.x0;
}

void instanceForGlyph(CpuInstance& out, const klu::DrawCommand& d, const GlyphEntry& glyph, float penX, float y) {
  bool cut = (d.flags & klu::kDrawCutAtClip) != 0;
  out = CpuInstance{};
  // A colour of 0 gives kinds 2 and 3 (cut), a colour of 1 gives 7 and 8.
  out.kind = static_cast<uint8_t>(5 * glyph.colour + (cut ? 3 : 2));
  out.x0 = penX + glyph.left;
  out.x1 = penX + glyph.right;
  out.y0 = out.y1 = y;
  out.cutX = cut ? d.x1 : 0;
  // Both edges share one tick, so a glyph moves with the timeline but never stretches.
  out.t0 = out.t1 = d.t0;
  out.cutTick = cut ? d.t1 : 0;
  out.colour = d.colour;
  out.topOffset = static_cast<int16_t>(glyph.topOffset);
  out.cellX = glyph.cellX;
  out.cellY = glyph.cellY;
  out.cellW = glyph.cellW;
  out.cellH = glyph.cellH;
}

void premultiplyToBgra(const uint32_t* pixels, unsigned count, uint8_t* out) {
  for (unsigned i = 0; i < count; ++i) {
    uint32_t c = pixels[i], a = c & 0xFF;
    // Adding 127 rounds to nearest: 128 at alpha 128 gives 16511 / 255 = 64.
    out[i * 4] = static_cast<uint8_t>((((c >> 8) & 0xFF) * a + 127) / 255);
    out[i * 4 + 1] = static_cast<uint8_t>((((c >> 16) & 0xFF) * a + 127) / 255);
    out[i * 4 + 2] = static_cast<uint8_t>((((c >> 24) & 0xFF) * a + 127) / 255);
    out[i * 4 + 3] = static_cast<uint8_t>(a);
  }
}

}  // namespace klshell
