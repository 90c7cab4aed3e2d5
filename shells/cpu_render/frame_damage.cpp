/*
 * Works out which target pixels must be redrawn by comparing each frame with what was remembered
 * of the owner's last one. note drives it: a new or moved frame damages its whole area, a new or
 * shifted layer its old and new rectangles, and a layer with changed content only the boxes of
 * commands that came or went. Pictures with a new generation and layers that vanished follow. All
 * of it passes through add into one list shared by the owners, which coalesce and bounds then
 * reduce.
 */
#include "shells/cpu_render/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "support/fnv1a.h"

namespace klshell {

namespace {

bool isPicture(const klu::DrawCommand& d) { return d.kind == klu::kDrawPicture || d.kind == klu::kDrawRendererPicture; }

}  // namespace

// Empty and inverted rectangles are dropped here, so callers may pass the result of clipping
// unchecked. Touching edges count as overlap. A rectangle that grew is not tested against the
// others again, so entries of the list may still overlap.
void FrameDamage::add(const PixelRect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  for (PixelRect& had : rects_) {
    // Overlapping rectangles merge, so a frame keeps a few large ones.
    if (r.left <= had.right && had.left <= r.right && r.top <= had.bottom && had.top <= r.bottom) {
      had = {std::min(had.left, r.left), std::min(had.top, r.top), std::max(had.right, r.right),
             std::max(had.bottom, r.bottom)};
      return;
    }
  }
  rects_.push_back(r);
}

void FrameDamage::all(int width, int height) { add({0, 0, width, height}); }

namespace {

// Widened before multiplying, so large sides cannot overflow 32 bits.
int64_t area(const PixelRect& r) { return int64_t(r.right - r.left) * int64_t(r.bottom - r.top); }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// About what one more pass over the frames costs, in pixels drawn.
constexpr int64_t kJoinSlack = 64 * 64;

}  // namespace

// Joins the cheapest pair until one rectangle is left, or until the list holds at most `most` and
// the next join would waste more than kJoinSlack pixels. Two 100 x 100 squares 10 pixels apart
// cost 21000 - 20000 = 1000 extra and are joined; 50 apart they cost 5000 and stay separate unless
// the list is too long. Overlapping pairs can have a negative cost and so go early.
void FrameDamage::coalesce(size_t most) {
  while (rects_.size() > 1) {
    size_t bestA = 0, bestB = 1;
    int64_t bestExtra = INT64_MAX;
    for (size_t a = 0; a < rects_.size(); ++a)
      for (size_t b = a + 1; b < rects_.size(); ++b) {
        const int64_t extra = area(unite(rects_[a], rects_[b])) - area(rects_[a]) - area(rects_[b]);
        if (extra < bestExtra) bestExtra = extra, bestA = a, bestB = b;
      }
    if (bestExtra > kJoinSlack && rects_.size() <= most) return;
    rects_[bestA] = unite(rects_[bestA], rects_[bestB]);
    // bestB is always above bestA, so erasing it leaves the joined rectangle in place.
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestB));
  }
}

PixelRect FrameDamage::bounds() const {
  if (rects_.empty()) return {0, 0, 0, 0};
  PixelRect u = rects_[0];
  for (const PixelRect& r : rects_) {
    u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
  }
  return u;
}

// The pixels a command may touch, cut to `clip`, with right and bottom exclusive. It errs on the
// large side, since a box too small would leave stale pixels. A command outside the clip gives an
// inverted rectangle, which add ignores.
PixelRect FrameDamage::commandBox(const KLULayerEntry& layer, const klu::DrawCommand& d, const PixelRect& clip, int x,
                                  int y, float scale, const LayerShift& shift) const {
  const float px = 1 / scale, panX = shift.panX, panY = shift.panY;
  const float xa = d.x0 + shift.at(d.t0), xb = d.x1 + shift.at(d.t1);
  float l = std::min(xa, xb), r = std::max(xa, xb), t = std::min(d.y0, d.y1), b = std::max(d.y0, d.y1);
  // Two target pixels, expressed in points. At scale 2 with x = 10, no shift and edges 5 to 20,
  // grow is 1 and the box runs from 10 + 8 = 18 to 10 + 42 + 1 = 53, around the exact 20 to 50.
  float grow = 2 * px;
  if (d.kind == klu::kDrawLine) grow += d.radius / 2;
  if (d.kind == klu::kDrawText) {
    // Summed in 64 bits so offset plus length cannot wrap; text reaching past the pool is measured
    // as empty.
    bool inPool = layer.textPool && uint64_t{d.textOffset} + d.textLength <= layer.textSize;
    const char* text = inPool ? layer.textPool + d.textOffset : "";
    unsigned length = inPool ? d.textLength : 0;
    // For text, radius holds the font size. The full width is used even when the text is cut, so
    // the box covers at least the visible part.
    float width = text_ ? text_->measure(d.style, d.radius, text, length).width : 7.0f * static_cast<float>(length);
    float size = d.radius > 0 ? d.radius : 13;
    l = xa - ((d.flags & klu::kDrawCentreX) ? width / 2 : (d.flags & klu::kDrawAlignRight) ? width : 0);
    r = l + width;
    // Glyphs reach well above and below the baseline (accents, descenders, emoji).
    t = d.y0 - size * 1.4f;
    b = d.y0 + size * 0.6f;
    grow += size * 0.3f;
  }
  auto toPx = [scale](int origin, float v) { return origin + static_cast<int>(std::floor(v * scale)); };
  return PixelRect{std::max(clip.left, toPx(x, l + panX - grow)), std::max(clip.top, toPx(y, t + panY - grow)),
                   std::min(clip.right, toPx(x, r + panX + grow) + 1),
                   std::min(clip.bottom, toPx(y, b + panY + grow) + 1)};
}

void FrameDamage::collect(const KLULayerEntry& layer, const PixelRect& clip, int x, int y, float scale,
                          const LayerShift& shift, std::vector<Item>* out) {
  out->clear();
  for (uint32_t k = 0; k < layer.commandCount; ++k) {
    const klu::DrawCommand& d = layer.commands[k];
    // The raw bytes cover position, colour and flags, but a text command only points into the
    // pool, so its characters are hashed on top; otherwise new text of the same length at the same
    // offset would go unnoticed.
    uint64_t hash = klu::fnv1a64(std::string_view(reinterpret_cast<const char*>(&d), sizeof d));
    if (d.kind == klu::kDrawText) {
      bool inPool = layer.textPool && uint64_t{d.textOffset} + d.textLength <= layer.textSize;
      hash = klu::fnv1a64(std::string_view(inPool ? layer.textPool + d.textOffset : "", inPool ? d.textLength : 0), hash);
    }
    out->push_back({hash, commandBox(layer, d, clip, x, y, scale, shift)});
  }
  // note walks two of these lists side by side and needs them in hash order; an inserted command
  // then does not disturb the matching of the rest.
  std::sort(out->begin(), out->end());
}

// Finds pictures whose pixels changed while the commands showing them did not, which the command
// hashes cannot reveal.
void FrameDamage::notePictures(const KLUFrame& frame, int x, int y, float scale, unsigned owner, int targetWidth,
                               int targetHeight, CpuImageLookup lookup, void* user) {
  // First the pictures whose pixels moved, then every place each of them shows.
  movedPictures_.clear();
  askedPictures_.clear();
  for (uint32_t i = 0; i < frame.layerCount; ++i) {
    const KLULayerEntry& layer = frame.layers[i];
    for (uint32_t k = 0; k < layer.commandCount; ++k) {
      const klu::DrawCommand& d = layer.commands[k];
      // A map draws one tileset in many places: each picture is asked once.
      if (!isPicture(d) || !askedPictures_.insert(d.textOffset).second) continue;
      const CpuImage* image = lookup(user, d.textOffset);
      // A missing picture counts as generation 0, so one that arrives later with another
      // generation is seen as changed.
      const uint32_t generation = image && image->pixels ? image->generation : 0;
      auto [seen, made] = pictures_.try_emplace((uint64_t{owner} << 32) | d.textOffset, generation);
      // The first sighting only records the generation.
      if (made || seen->second == generation) continue;
      seen->second = generation;
      movedPictures_.insert(d.textOffset);
    }
  }
  if (movedPictures_.empty()) return;
  for (uint32_t i = 0; i < frame.layerCount; ++i) {
    const KLULayerEntry& layer = frame.layers[i];
    PixelRect clip = layerScissor(frame, layer, x, y, scale, targetWidth, targetHeight);
    const LayerShift shift = layerShift(frame, layer);
    for (uint32_t k = 0; k < layer.commandCount; ++k) {
      const klu::DrawCommand& d = layer.commands[k];
      if (isPicture(d) && movedPictures_.count(d.textOffset))
        add(commandBox(layer, d, clip, x, y, scale, shift));
    }
  }
}

// With `all` false, drops the owner's layers that the current note did not stamp with round_, so
// it must run after the layer loop. Other owners' layers carry older rounds too, hence the owner
// test.
void FrameDamage::dropLayers(unsigned owner, bool all) {
  for (auto it = layers_.begin(); it != layers_.end();) {
    if ((it->first >> 32) == owner && (all || it->second.round != round_)) {
      add(it->second.rect);
      it = layers_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameDamage::forget(unsigned owner) {
  dropLayers(owner, true);
  places_.erase(owner);
  std::erase_if(pictures_, [owner](const auto& entry) { return (entry.first >> 32) == owner; });
}

void FrameDamage::note(const KLUFrame* frame, int x, int y, float scale, unsigned owner, int targetWidth,
                       int targetHeight, const void* source, CpuImageLookup lookup, void* lookupUser) {
  if (!frame) return;
  ++round_;
  auto [place, fresh] = places_.try_emplace(owner, Place{x, y, scale, source});
  bool moved = !fresh && (place->second.x != x || place->second.y != y || place->second.scale != scale);
  bool replaced = !fresh && place->second.source != source;
  // forget erases the owner's place, so `place` is invalid from here on and the next line stores
  // it anew. Its layers are gone as well, so each one below counts as made.
  if (replaced) forget(owner);
  places_[owner] = {x, y, scale, source};
  if (fresh || moved || replaced) {
    add({std::max(0, x), std::max(0, y), std::min(targetWidth, x + static_cast<int>(std::lround(frame->width * scale))),
         std::min(targetHeight, y + static_cast<int>(std::lround(frame->height * scale)))});
  }
  for (uint32_t i = 0; i < frame->layerCount; ++i) {
    const KLULayerEntry& layer = frame->layers[i];
    PixelRect rect = layerScissor(*frame, layer, x, y, scale, targetWidth, targetHeight);
    // A layer that scrolled or moved along the timeline is drawn again where it was and where it is.
    const LayerShift shift = layerShift(*frame, layer);
    // Owner in the high half, layer id in the low; the cast keeps the id from spilling into the
    // owner's bits.
    uint64_t key = (uint64_t{owner} << 32) | uint32_t(layer.id);
    auto [it, made] = layers_.try_emplace(key);
    Seen& s = it->second;
    bool perFrame = (layer.flags & kLayerPerFrame) != 0;
    bool shifted = !made && (s.shift != shift || s.rect.left != rect.left || s.rect.top != rect.top || s.rect.right != rect.right ||
                             s.rect.bottom != rect.bottom);
    if (made || shifted) {
      // The old rectangle needs redrawing too, or the layer's former picture would remain there.
      if (!made) add(s.rect);
      add(rect);
      collect(layer, rect, x, y, scale, shift, &s.items);
    } else if (perFrame || s.version != layer.version) {
      collect(layer, rect, x, y, scale, shift, &scratch_);
      // Commands in one list and not the other are damage: what went and what came.
      size_t a = 0, b = 0;
      // Old hashes 3, 7 against new 3, 9: 3 pairs off, then the boxes of 7 and 9 are added. A
      // command that moved has a new hash, so both its old and new box are damaged. Repeated
      // hashes pair one to one.
      while (a < s.items.size() || b < scratch_.size()) {
        if (b == scratch_.size() || (a < s.items.size() && s.items[a].hash < scratch_[b].hash)) {
          add(s.items[a++].box);
        } else if (a == s.items.size() || scratch_[b].hash < s.items[a].hash) {
          add(scratch_[b++].box);
        } else {
          ++a;
          ++b;
        }
      }
      // Swapping keeps both buffers' storage for reuse; collect clears scratch_ before filling it.
      s.items.swap(scratch_);
    }
    s.version = layer.version;
    s.rect = rect;
    s.shift = shift;
    s.round = round_;
  }
  if (lookup) notePictures(*frame, x, y, scale, owner, targetWidth, targetHeight, lookup, lookupUser);
  // Layers of this owner that went away leave their rectangle to be redrawn.
  dropLayers(owner, false);
}

}  // namespace klshell
