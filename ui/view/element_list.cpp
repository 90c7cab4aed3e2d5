/*
 * Stores a view's elements in one array and their texts in one character pool, and finds the
 * element under a point. A layout clears the list, adds elements and then adjusts them through the
 * index that add returns. Hit queries first bring the paddings up to date, which costs a full pass
 * over pairs of elements only when the geometry hash has changed. Rectangles stay in content
 * coordinates, so scrolling is applied at query time and needs no new layout.
 */
#include "ui/view/element_list.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ui/view/hash_bytes.h"

namespace klu {

uint32_t elementId(const char* idText) {
  if (!idText) idText = "";
  uint64_t h = fnv1a64(std::string_view(idText, std::strlen(idText) + 1));
  // Different texts can still fold to the same id; indexOf then finds the one added first.
  uint32_t folded = static_cast<uint32_t>(h >> 32) ^ static_cast<uint32_t>(h);
  return folded ? folded : 1;
}

void ElementList::init(const Allocator* allocator) {
  // Storage goes back through the allocator it came from, so both releases come before the new
  // allocator is set.
  elements_.release();
  pool_.release();
  elements_.allocator = pool_.allocator = allocatorOrDefault(allocator);
  clear();
}

void ElementList::clear() {
  elements_.clear();
  pool_.clear();
  // Offset 0 must hold an empty string, because poolText returns 0 for null and empty texts.
  pool_.push('\0');
  paddingValid_ = false;
}

uint32_t ElementList::poolText(const char* text) {
  if (!text || !*text) return 0;
  // An offset stays right when the pool moves as it grows; a pointer would not.
  uint32_t offset = pool_.count;
  pool_.append(text, static_cast<uint32_t>(std::strlen(text)) + 1);
  return offset;
}

int ElementList::add(int parent, int kind, const char* idText, const char* label, float left, float top,
                     float right, float bottom, int actions) {
  Element e{};
  e.id = elementId(idText);
  e.parent = parent;
  e.kind = kind;
  e.actions = actions;
  e.rect = {left, top, right, bottom};
  e.idText = poolText(idText);
  e.label = poolText(label);
  // Elements scroll by default; the caller resets this for fixed ones.
  e.scrolls = 1;
  elements_.push(e);
  paddingValid_ = false;
  return static_cast<int>(elements_.count - 1);
}

void ElementList::setText(int index, const char* text) {
  // The previous text stays in the pool until the next clear.
  uint32_t offset = poolText(text);
  elements_[index].valueText = offset;
}

void ElementList::setClip(int index, float minimum, float maximum) {
  Element& e = elements_[index];
  e.clipped = 1;
  e.clipMin = minimum;
  // The range is never inverted: a minimum of 50 with a maximum of 30 becomes the empty range 50
  // to 50.
  e.clipMax = std::max(maximum, minimum);
}

void ElementList::setExtent(int index, float left, float top, float right, float bottom) {
  elements_[index].extent = {left, top, right, bottom};
}

int ElementList::indexOf(uint32_t id) const {
  for (uint32_t i = 0; i < elements_.count; ++i) {
    if (elements_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

Rect ElementList::screenRect(const Element& e, float scroll) const {
  Rect r = e.rect;
  if (e.scrolls) {
    r.top -= scroll;
    r.bottom -= scroll;
  }
  return r;
}

// The element must be one stored in this list, since updatePadding writes the paddings there and a
// copy would keep old ones.
void ElementList::hitRect(const Element& e, float scroll, Rect* out, bool* clipped) {
  updatePadding();
  Rect r{e.rect.left - e.padding.left, e.rect.top - e.padding.top, e.rect.right + e.padding.right,
         e.rect.bottom + e.padding.bottom};
  if (e.clipped) {
    r.left = std::max(r.left, e.clipMin);
    r.right = std::min(r.right, e.clipMax);
  }
  if (e.scrolls) {
    r.top -= scroll;
    r.bottom -= scroll;
    // The scroll limits are in view coordinates, so the cut comes after the shift.
    r.top = std::max(r.top, scrollTop);
    r.bottom = std::min(r.bottom, scrollBottom);
  }
  // An element wholly outside its limits collapses to zero size: a top of 120 against a scroll
  // bottom of 100 gives 120 to 120.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  *out = r;
  *clipped = r.width() < e.rect.width() || r.height() < e.rect.height();
}

// The hit area in content coordinates (before scrolling), grown by `slop`;
// false when a clip range leaves nothing of it.
bool ElementList::hitArea(const Element& e, float slop, Rect* area) const {
  Rect r{e.rect.left - e.padding.left - slop, e.rect.top - e.padding.top - slop,
         e.rect.right + e.padding.right + slop, e.rect.bottom + e.padding.bottom + slop};
  if (e.clipped) {
    r.left = std::max(r.left, e.clipMin);
    r.right = std::min(r.right, e.clipMax);
    if (r.right <= r.left) return false;
  }
  *area = r;
  return true;
}

int ElementList::hitTest(float x, float y, float scroll, float slop) {
  updatePadding();
  bool inScrollArea = y >= scrollTop && y < scrollBottom;
  // Going backwards lets the element added last win where hit areas overlap.
  for (uint32_t i = elements_.count; i-- > 0;) {
    const Element& e = elements_[i];
    if (!e.actions || (e.scrolls && !inScrollArea)) continue;
    Rect area;
    // The point is moved into content coordinates instead of moving each rectangle.
    if (hitArea(e, 0, &area) && area.contains(x, e.scrolls ? y + scroll : y)) return static_cast<int>(i);
  }
  if (slop <= 0) return -1;
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (uint32_t i = 0; i < elements_.count; ++i) {
    const Element& e = elements_[i];
    if (!e.actions || (e.scrolls && !inScrollArea)) continue;
    float ty = e.scrolls ? y + scroll : y;
    Rect area;
    if (!hitArea(e, slop, &area) || !area.contains(x, ty)) continue;
    // Among the near misses the closest centre of the unpadded rectangle wins, and a tie keeps the
    // earlier element.
    float cx = (e.rect.left + e.rect.right) / 2 - x;
    float cy = (e.rect.top + e.rect.bottom) / 2 - ty;
    float d = cx * cx + cy * cy;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Whether one of the two elements is an ancestor of the other.
bool ElementList::related(uint32_t a, uint32_t b) const {
  auto isAncestor = [this](uint32_t ancestor, uint32_t of) {
    int32_t p = elements_[of].parent;
    // A parent chain is at most as long as the list, even a malformed one.
    for (uint32_t steps = 0; p >= 0 && uint32_t(p) < elements_.count && steps < elements_.count; ++steps) {
      if (uint32_t(p) == ancestor) return true;
      p = elements_[p].parent;
    }
    return false;
  };
  return isAncestor(a, b) || isAncestor(b, a);
}

void ElementList::updatePadding() {
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, minTarget);
  h = hashValue(h, width);
  h = hashValue(h, height);
  h = hashValue(h, elements_.count);
  // Callers can change elements and sizes directly, so a hash detects it. A field that the padding
  // starts to depend on must be hashed here too; clip ranges are left out because they are applied
  // after padding.
  for (const Element& e : elements_) {
    h = hashValue(h, e.parent);
    h = hashValue(h, e.kind);
    h = hashValue(h, e.actions);
    h = hashValue(h, e.rect);
    h = hashValue(h, e.scrolls);
  }
  if (paddingValid_ && h == paddingHash_) return;
  paddingHash_ = h;
  paddingValid_ = true;

  constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  for (uint32_t i = 0; i < elements_.count; ++i) {
    Element& e = elements_[i];
    e.padding = {};
    float w = e.rect.width(), ht = e.rect.height();
    if (!e.actions || e.kind == kRoleWindow || e.kind == kRoleDocument || e.kind == kRoleSlider) continue;
    if (w <= 0 || ht <= 0) continue;
    // Half the shortage goes to each side: a width of 16 against a target of 24 wants 4.
    float wantX = std::max(0.0f, (minTarget - w) / 2);
    float wantY = std::max(0.0f, (minTarget - ht) / 2);
    if (wantX == 0 && wantY == 0) continue;
    // Room is the distance to the view's edges. A size of 0 sets no limit, and scrolling elements
    // have none at the bottom, since content may run past the view.
    Rect room{width > 0 ? e.rect.left : kNoLimit, height > 0 ? e.rect.top : kNoLimit,
              width > 0 ? width - e.rect.right : kNoLimit,
              height > 0 && !e.scrolls ? height - e.rect.bottom : kNoLimit};
    for (uint32_t j = 0; j < elements_.count; ++j) {
      const Element& o = elements_[j];
      // Scrolling and fixed elements use different coordinates, so their distances can't be
      // compared.
      if (j == i || !o.actions || o.scrolls != e.scrolls) continue;
      bool intersects = o.rect.left < e.rect.right && o.rect.right > e.rect.left &&
                        o.rect.top < e.rect.bottom && o.rect.bottom > e.rect.top;
      if (intersects || related(i, j)) continue;
      // A neighbour counts if it lies in the band this element would grow into. Each may take half
      // the gap, so a gap of 6 allows 3 and the areas meet without overlapping.
      if (o.rect.top < e.rect.bottom + wantY && o.rect.bottom > e.rect.top - wantY) {
        if (o.rect.right <= e.rect.left) room.left = std::min(room.left, (e.rect.left - o.rect.right) / 2);
        if (o.rect.left >= e.rect.right) room.right = std::min(room.right, (o.rect.left - e.rect.right) / 2);
      }
      if (o.rect.left < e.rect.right + wantX && o.rect.right > e.rect.left - wantX) {
        if (o.rect.bottom <= e.rect.top) room.top = std::min(room.top, (e.rect.top - o.rect.bottom) / 2);
        if (o.rect.top >= e.rect.bottom) room.bottom = std::min(room.bottom, (o.rect.top - e.rect.bottom) / 2);
      }
    }
    // What one side can't take moves to the other. Wanting 4 with rooms 1 and 10 gives 1 and 4,
    // then the leftover 3 makes the second 7, for the full 8.
    auto share = [](float want, float roomA, float roomB, float* a, float* b) {
      roomA = std::max(0.0f, roomA);
      roomB = std::max(0.0f, roomB);
      *a = std::min(want, roomA);
      *b = std::min(want, roomB);
      float leftover = 2 * want - (*a + *b);
      float more = std::min(leftover, roomA - *a);
      *a += more;
      leftover -= more;
      *b += std::min(leftover, roomB - *b);
    };
    share(wantX, room.left, room.right, &e.padding.left, &e.padding.right);
    share(wantY, room.top, room.bottom, &e.padding.top, &e.padding.bottom);
  }
}

}  // namespace klu
