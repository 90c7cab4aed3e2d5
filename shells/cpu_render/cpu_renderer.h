// Draws the UI core's frame records on the CPU, by the renderer's drawing
// rules: anti-aliased rounded boxes and outlines, lines with flat ends,
// pictures sampled nearest, each layer cut to its rectangle, premultiplied
// blending, and pixels under 1/255 alpha left untouched. Text runs are drawn
// as the boxes of the fixed measure (7 points a byte, ascent 8, descent 2)
// until glyphs come from a text system.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/view/frame_record.h"

namespace klshell {

// A picture the lookup answers: pixels 0xRRGGBBAA, rows top to bottom.
struct CpuImage {
  const uint32_t* pixels;
  int width, height;
};

using CpuImageLookup = bool (*)(void* user, uint32_t id, CpuImage* out);

class CpuRenderer {
 public:
  // A target of that size cleared to the straight colour; false for a size of 0 or less.
  bool beginTarget(int width, int height, uint32_t clearColour);
  // Clears a rectangle of pixels to the colour, premultiplied.
  void fill(int x, int y, int width, int height, uint32_t colour);
  // Draws the frame with its top-left corner at pixel (x, y), `scale` pixels a point.
  void drawList(const KLUFrame* frame, int x, int y, float scale, CpuImageLookup lookup = nullptr,
                void* lookupUser = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  // The target as straight 0xRRGGBBAA pixels (fully transparent ones 0), for the PNG writer.
  std::vector<uint32_t> pixels() const;

 private:
  struct Clip {
    int left, top, right, bottom;
  };
  struct Place {
    int x, y;
    float scale, panX, panY;
  };
  void blend(int px, int py, uint32_t colour, float coverage);
  void blendPremultiplied(int px, int py, float r, float g, float b, float a);
  void drawCommand(const klu::DrawCommand& d, const KLULayerEntry& layer, const Place& at, const Clip& clip,
                   CpuImageLookup lookup, void* user);
  void drawBox(const klu::DrawCommand& d, float x0, float y0, float x1, float y1, const Place& at, const Clip& clip,
               const CpuImage* image);
  void drawLine(const klu::DrawCommand& d, const Place& at, const Clip& clip);
  void drawTextBox(const klu::DrawCommand& d, const KLULayerEntry& layer, const Place& at, const Clip& clip);

  int width_ = 0, height_ = 0;
  std::vector<float> rgba_;  // premultiplied, 0..1
};

// The parity rule: at most 0.5 % of the pixels differ by more than 24 in any channel.
bool picturesMatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int* differing = nullptr);

}  // namespace klshell
