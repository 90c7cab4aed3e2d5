// Which pixels a new frame changes, so a window redraws and presents only
// those: in a layer that changed version or is drawn every frame, the boxes
// of the commands that are new or gone; the clip rectangles of layers that
// appeared, went away or moved (pan, scroll or timeline); at a new origin or scale the
// whole frame; the boxes of the pictures whose pixels changed, when a
// picture lookup is given.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"

namespace klshell {

class FrameDamage {
 public:
  // Text commands are measured by this text system; without one by the fixed measure.
  void setTextSystem(TextSystem* text) { text_ = text; }
  // Compares the frame with the last one noted for this owner and adds the changed rectangles.
  // `source` names what drew the frame: when another view takes the owner's
  // place, its layers are new whatever their ids and versions. `lookup`
  // answers the frame's pictures: one whose generation moved is drawn again
  // wherever it shows.
  void note(const KLUFrame* frame, int x, int y, float scale, unsigned owner, int targetWidth, int targetHeight,
            const void* source = nullptr, CpuImageLookup lookup = nullptr, void* lookupUser = nullptr);
  // Everything changed (a new target, a resize, an exposed window).
  void all(int width, int height);
  bool empty() const { return rects_.empty(); }
  // The union of the changed rectangles.
  PixelRect bounds() const;
  const std::vector<PixelRect>& rects() const { return rects_; }
  // Starts the next frame's damage; what was noted is remembered.
  void clear() { rects_.clear(); }
  // A rectangle that changed outside the frames' layers (the game's picture).
  void add(const PixelRect& r);
  // Joins rectangles whose union costs few more pixels than they do apart,
  // then the pairs whose union costs fewest until at most `most` are left:
  // each rectangle is a pass over every frame and a request to the display.
  void coalesce(size_t most = 8);
  // The owner's frames went away: where its layers were is damaged, and all it noted forgotten.
  void forget(unsigned owner);

 private:
  struct Item {
    uint64_t hash;
    PixelRect box;
    bool operator<(const Item& o) const { return hash < o.hash; }
  };
  struct Seen {
    int32_t version;
    PixelRect rect;
    LayerShift shift;
    uint32_t round;
    std::vector<Item> items;  // sorted by hash
  };
  struct Place {
    int x, y;
    float scale;
    const void* source;
  };
  // Damages and forgets every layer of the owner.
  void dropLayers(unsigned owner, bool all);
  void collect(const KLULayerEntry& layer, const PixelRect& clip, int x, int y, float scale,
               const LayerShift& shift, std::vector<Item>* out);
  PixelRect commandBox(const KLULayerEntry& layer, const klu::DrawCommand& d, const PixelRect& clip, int x, int y,
                       float scale, const LayerShift& shift) const;
  void notePictures(const KLUFrame& frame, int x, int y, float scale, unsigned owner, int targetWidth,
                    int targetHeight, CpuImageLookup lookup, void* user);

  std::unordered_map<uint64_t, Seen> layers_;
  std::unordered_map<unsigned, Place> places_;
  // The generation of each picture an owner's frames drew, by (owner, picture id).
  std::unordered_map<uint64_t, uint32_t> pictures_;
  std::unordered_set<uint32_t> askedPictures_, movedPictures_;
  std::vector<PixelRect> rects_;
  std::vector<Item> scratch_;
  TextSystem* text_ = nullptr;
  uint32_t round_ = 0;
};

// Redraws each damaged rectangle: `paint` fills and draws as for the whole
// frame, and the renderer keeps it inside the rectangle.
template <typename Paint>
void redrawDamaged(CpuRenderer& renderer, const FrameDamage& damage, Paint paint) {
  bool first = true;
  for (const PixelRect& rect : damage.rects()) {
    renderer.setDamage(rect);
    // The same frames again: converted for the first rectangle.
    renderer.setFramesConverted(!first);
    paint();
    first = false;
  }
  renderer.setFramesConverted(false);
  renderer.setDamage({0, 0, renderer.width(), renderer.height()});
}

}  // namespace klshell
