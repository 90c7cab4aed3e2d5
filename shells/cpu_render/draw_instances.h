// The small conversions between the UI core's draw commands and the
// renderer's instances: a packed colour to floats, a command to its one
// instance, the left edge of aligned text, one glyph of a text command to an
// instance, and a picture's pixels to premultiplied blue, green, red, alpha.
#pragma once

#include <cstdint>

#include "shells/cpu_render/glyph_cache.h"
#include "ui/draw/command_buffer.h"
#include "ui/view/frame_record.h"

namespace klshell {

struct CpuInstance {
  // 0 box, 1 line, 2 glyph, 3 cut glyph, 4 renderer picture, 5 fixed-measure run, 6 cut fixed-measure run,
  // 7 colour glyph, 8 cut colour glyph, 9 picture
  uint8_t kind;
  float x0, x1, y0, y1;  // glyphs: left, right, baseline
  float radius;          // box and picture: corner radius; line: width
  float stroke;          // box: 1 for a one-point outline
  float cutX;            // cut text: where it ends
  float t0, t1;          // timeline ticks of the left and right edge
  float cutTick;         // cut text: the tick its cut is anchored to
  uint32_t colour;
  int16_t topOffset;     // glyphs: pixels from the baseline to the cell's top
  uint16_t cellX, cellY, cellW, cellH;  // glyphs: the cell in the atlas
};

// Where a layer's commands land this frame, in points: the pan (less the
// vertical scroll for a layer that follows it) and, for a layer that follows
// the timeline, tick t at timelineX + (t - scrollRel) x pointsPerTick.
struct LayerShift {
  float panX = 0, panY = 0;
  bool timeline = false;
  float timelineX = 0, pointsPerTick = 0, scrollRel = 0;
  float at(float tick) const { return timeline ? timelineX + (tick - scrollRel) * pointsPerTick : 0; }
  bool operator==(const LayerShift&) const = default;
};
LayerShift layerShift(const KLUFrame& frame, const KLULayerEntry& layer);
// The instance with its timeline anchors placed: x0, x1 and the cut moved along the timeline.
CpuInstance onTimeline(const CpuInstance& in, const LayerShift& shift);

// out = red, green, blue, alpha / 255, red from the top byte.
void unpackColour(uint32_t rgba, float out[4]);
// The one instance of a rectangle, line, renderer picture or picture; false
// (out untouched) for text, whose glyphs are instances, and any other kind.
bool instanceForCommand(const klu::DrawCommand& d, CpuInstance& out, uint32_t* texture);
// x0 less half the width when centred, less the width when right-aligned.
float textOriginX(const klu::DrawCommand& d, float textWidth);
// The instance of one glyph of a text command with its pen on (penX, y).
void instanceForGlyph(CpuInstance& out, const klu::DrawCommand& d, const GlyphEntry& glyph, float penX, float y);
// Each 0xRRGGBBAA pixel as B x A, G x A, R x A (each / 255, rounded), A.
void premultiplyToBgra(const uint32_t* pixels, unsigned count, uint8_t* out);

}  // namespace klshell
