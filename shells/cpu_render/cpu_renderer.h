// Draws the UI core's frame records on the CPU, by the rules of the shell's
// UI renderer: each command becomes one instance (rounded box or outline,
// line, text run, picture), instances are drawn in runs that share one
// picture, retained layers are converted once per version and scale and kept
// per owner, pictures are kept per owner until their generation or size
// changes, each layer is cut to its rectangle, blending is premultiplied and
// pixels under 1/255 alpha are left untouched. Text is shaped by the text
// system and drawn from the glyph cache's atlas; a renderer given no text
// system draws each run as the box of the fixed measure (7 points a byte,
// ascent 8, descent 2), for font-free layout.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "shells/cpu_render/draw_instances.h"
#include "shells/cpu_render/pixel_target.h"
#include "shells/cpu_render/glyph_cache.h"
#include "ui/view/frame_record.h"

namespace klshell {

// A picture the lookup answers: pixels 0xRRGGBBAA, rows top to bottom.
struct CpuImage {
  uint32_t generation;
  const uint32_t* pixels;
  int width, height;
};


// (user data, picture id) -> the picture, or null.
using CpuImageLookup = const CpuImage* (*)(void* user, uint32_t id);
// Called once at the frame's custom-draw point with the frame's area in pixels.
using CpuCustomDraw = void (*)(void* user, const KLUFrame* frame, int x, int y, float scale, const PixelRect* clip);

enum LayerFlag : int32_t {
  kLayerTimeline = klu::kLayerFollowsTimeline,
  kLayerScrolls = klu::kLayerFollowsScroll,
  kLayerPerFrame = klu::kLayerEveryFrame
};


struct CpuRun {
  uint32_t first, count, imageKey;
};

struct CpuRendererCounters {
  uint64_t conversions = 0;  // retained layers converted
  uint64_t uploads = 0;      // pictures taken in
  uint64_t runs = 0;         // runs drawn
  uint64_t instances = 0;    // instances drawn
  uint64_t pixelsWritten = 0;  // pixels filled or blended
};

// A layer's clip rectangle in target pixels, for a frame drawn at (x, y) with `scale`.
PixelRect layerScissor(const KLUFrame& frame, const KLULayerEntry& layer, int x, int y, float scale, int targetWidth,
                       int targetHeight);

class CpuRenderer {
 public:
  // Text is shaped by `text` from now on; null draws the fixed measure's boxes.
  void setTextSystem(TextSystem* text) { text_ = text; }
  // Text commands are drawn only while this is on (the parity renders turn it off).
  void setTextEnabled(bool on) { textOn_ = on; }
  GlyphCache& glyphCache() { return glyphs_; }
  // A target of that size cleared to the straight colour; false for a size of 0 or less.
  bool beginTarget(int width, int height, uint32_t clearColour);
  // Keeps the target's pixels when its size is unchanged (for redrawing damaged parts), else begins a new one.
  bool keepTarget(int width, int height);
  // Fills and layers draw only inside this rectangle until the next target begins.
  void setDamage(const PixelRect& rect);
  // While on, the frames drawn are the ones drawn last, in another damaged
  // rectangle: their pictures and layers are taken as converted then.
  void setFramesConverted(bool on) { framesConverted_ = on; }
  // The rectangle's pixels as blue, green, red, alpha bytes, rows `pitch` bytes apart.
  void copyBgra(const PixelRect& rect, uint8_t* out, int pitch) const;
  // Clears a rectangle of pixels to the colour, premultiplied.
  void fill(int x, int y, int width, int height, uint32_t colour);
  // Draws the frame with its top-left corner at pixel (x, y), `scale` pixels a point.
  void drawList(const KLUFrame* frame, int x, int y, float scale, unsigned owner = 0, CpuImageLookup lookup = nullptr,
                void* lookupUser = nullptr, CpuCustomDraw customDraw = nullptr, void* customUser = nullptr);
  // Forgets the retained layers and pictures of an owner.
  void dropLayer(unsigned owner);

  // The current target, for the game renderer to composite into.
  PixelTarget target() { return {rgba_.data(), width_, height_}; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The target as blue, green, red, alpha bytes with premultiplied colour, the shell's picture format.
  std::vector<uint8_t> readPixels() const;
  // The target as straight 0xRRGGBBAA pixels (fully transparent ones 0), for the PNG writer.
  std::vector<uint32_t> pixels() const;
  const CpuRendererCounters& counters() const { return counters_; }
  size_t retainedLayers() const { return retained_.size(); }
  size_t pictures() const { return images_.size(); }

 private:
  struct Retained {
    int32_t version;
    float scale;
    int32_t atlasGeneration;
    std::shared_ptr<const GlyphAtlas> atlas;
    std::vector<CpuInstance> instances;
    std::vector<uint32_t> keys;
    std::vector<CpuRun> runs;
  };
  // A layer drawn every frame, as converted for the frame's first rectangle.
  struct Converted {
    std::vector<CpuInstance> instances;
    std::vector<uint32_t> keys;
    std::vector<CpuRun> runs;
  };
  struct Picture {
    uint32_t generation;
    int width, height;
    std::vector<uint8_t> premultiplied;  // blue, green, red, alpha per texel
  };
  struct Place {
    int x, y;
    float scale, panX, panY;
  };

  void uploadPictures(const KLUFrame& frame, unsigned owner, CpuImageLookup lookup, void* user);
  void updateRetained(const KLUFrame& frame, unsigned owner, float scale);
  void convertList(const KLULayerEntry& layer, std::vector<CpuInstance>* out, std::vector<uint32_t>* keys);
  void appendInstances(const KLULayerEntry& layer, std::vector<CpuInstance>* out, std::vector<uint32_t>* keys);
  void appendGlyphs(const klu::DrawCommand& d, const char* text, std::vector<CpuInstance>* out);
  static void buildRuns(const std::vector<CpuInstance>& instances, const std::vector<uint32_t>& keys,
                        std::vector<CpuRun>* runs);
  void drawLayer(const KLUFrame& frame, const KLULayerEntry& layer, const std::vector<CpuInstance>& instances,
                 const std::vector<CpuRun>& runs, const GlyphAtlas* atlas, int x, int y, float scale, unsigned owner);
  void drawInstance(const CpuInstance& in, const Place& at, const PixelRect& clip, const Picture* picture,
                    const GlyphAtlas* atlas);
  void drawGlyph(const CpuInstance& in, const Place& at, const PixelRect& clip, const GlyphAtlas& atlas);
  void drawBox(const CpuInstance& in, const Place& at, const PixelRect& clip, const Picture* picture);
  void drawLine(const CpuInstance& in, const Place& at, const PixelRect& clip);
  void drawText(const CpuInstance& in, const Place& at, const PixelRect& clip);
  void blend(int px, int py, uint32_t colour, float coverage);
  void blendPremultiplied(int px, int py, float r, float g, float b, float a);
  // blendPremultiplied over the pixels [x0, x1) of row py.
  void fillPremultiplied(int py, int x0, int x1, float r, float g, float b, float a);
  // The pixels of [from, to) whose centres lie within `reach` points of `centre`: [first, last), empty at `to`.
  static void innerSpan(float centre, float reach, const Place& at, int from, int to, int* first, int* last);

  TextSystem* text_ = nullptr;
  bool textOn_ = true;
  GlyphCache glyphs_;
  int width_ = 0, height_ = 0;
  PixelRect damage_{0, 0, 0, 0};
  ZeroedBuffer<float> rgba_;  // premultiplied, 0..1
  std::unordered_map<uint64_t, Retained> retained_;
  std::unordered_map<uint64_t, Picture> images_;
  std::unordered_map<uint64_t, Converted> perFrame_;
  bool framesConverted_ = false;
  std::vector<uint64_t> seen_;
  CpuRendererCounters counters_;
};

// The parity rule: at most 0.5 % of the pixels differ by more than 24 in any channel.
bool picturesMatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int* differing = nullptr);

}  // namespace klshell
