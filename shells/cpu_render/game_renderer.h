// Draws the game's picture as the session describes it for one frame: the
// picture's textured quads into a scene target of the game's resolution, a
// half-size bloom image from it, and the scene composited into any
// rectangle of a destination with the post effects (curvature, chromatic
// aberration, bloom, scanlines, vignette) and the camera's flash. Targets
// hold 8-bit channels, as the display's do, so every pass rounds like one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "project/session/picture/game_picture_record.h"
#include "shells/cpu_render/band_workers.h"
#include "shells/cpu_render/game_target.h"
#include "shells/cpu_render/picture_content.h"
#include "shells/cpu_render/pixel_target.h"
#include "support/picture/klu_image.h"

namespace klshell {

// Composites are drawn in up to this many bands of rows at once, when they
// hold at least kPixelsForThreads pixels.
constexpr size_t kCompositeBands = 4;
constexpr size_t kPixelsForThreads = 1 << 16;
// A band keeps its pixels' places only up to this many pixels (20 bytes each).
constexpr size_t kPlacedPixelsPerBand = size_t(1) << 19;

// Pictures larger than this on a side are refused before any buffer is sized.
constexpr int kLargestGamePicture = 8192;

struct GameRendererCounters {
  uint32_t scenes = 0, composites = 0, readBacks = 0;
};

// What a band's sample places depend on: while it stays the same, the texel
// indices and darkening factors of the last composite are used again.
struct CompositePlaces {
  int width = 0, height = 0, column = 0, row = 0, columns = 0, rows = 0;
  int sceneWidth = 0, sceneHeight = 0, glowWidth = 0, glowHeight = 0;
  float curvature = 0, aberration = 0, scanlines = 0, vignette = 0;
  bool glow = false;
  bool operator==(const CompositePlaces&) const = default;
};

// A band of destination rows: the texel indices and factors of each of its
// pixels (kept between composites), and one row's positions and texels.
struct CompositeRows {
  CompositePlaces places;
  bool placed = false;
  std::vector<float> factor, outside;
  std::vector<int32_t> g, r, b, bloom;
  std::vector<float> u, v;
  std::vector<uint32_t> texels, glows;
};

// The bloom passes' sampled columns and rows, kept between scenes.
struct BloomTaps {
  std::vector<int32_t> xs, ys, across, down;
};

class GameRenderer {
 public:
  // Draws the scene target (and the bloom image) unless this picture was the last one drawn.
  void renderScene(const KLUGamePicture* picture, GameImageLookup lookup, void* user);
  // Draws the picture stretched over (x, y, width, height) of the destination, cut to the clip.
  void composite(const KLUGamePicture* picture, GameImageLookup lookup, void* user, PixelTarget destination, int x,
                 int y, int width, int height, PixelRect clip);
  // The picture at a whole scale (0 counts as 1, above 8 as 8) as red, green, blue, alpha
  // bytes with alpha 255; false for an empty or oversized picture.
  bool readPixels(const KLUGamePicture* picture, GameImageLookup lookup, void* user, int scale,
                  std::vector<uint8_t>* pixels, int* width, int* height);

  const GameRendererCounters& counters() const { return counters_; }
  const GameTarget& scene() const { return scene_; }
  const GameTarget& bloom() const { return bloomA_; }
  bool bloomReady() const { return bloomReady_; }
  // The worker threads started so far (they stay until the renderer goes).
  size_t workerThreads() const { return workers_->started(); }

 private:
  void drawQuads(const KLUGamePicture& picture, GameImageLookup lookup, void* user);
  void drawBloom();

  GameRendererCounters counters_;
  // Kept for the renderer's life: a composite starts no thread.
  std::unique_ptr<BandWorkers> workers_ = std::make_unique<BandWorkers>();
  std::array<CompositeRows, kCompositeBands> rows_;
  BloomTaps taps_;
  std::vector<GameQuad> quads_;
  GameTarget scene_, bloomA_, bloomB_;
  bool drawnOnce_ = false, bloomReady_ = false;
  int32_t lastSession_ = 0;
  uint32_t lastSerial_ = 0;
  float bloom_ = 0, scanlines_ = 0, curvature_ = 0, vignette_ = 0, aberration_ = 0;
  float flash_[4] = {0, 0, 0, 0};
};

}  // namespace klshell
