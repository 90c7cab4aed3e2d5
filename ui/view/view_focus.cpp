// Element states, the state keys that decide a layer's redraw, and the
// keyboard focus order (tree order, optionally spatial, modal groups).
#include "support/fnv1a.h"
#include "ui/view/hash_bytes.h"
#include "ui/view/view.h"

namespace klu {

namespace {

// A stable insertion sort: sibling lists are short and this takes no memory.
template <class Less>
void stableSort(uint32_t* first, uint32_t* last, Less less) {
  // The less function must be strict: equal entries then never pass each other, which keeps the
  // order of earlier sorts.
  for (uint32_t* i = first + 1; i < last; ++i) {
    uint32_t v = *i;
    uint32_t* j = i;
    for (; j > first && less(v, *(j - 1)); --j) *j = *(j - 1);
    *j = v;
  }
}

float centreY(const Element& e) { return (e.rect.top + e.rect.bottom) / 2; }

}  // namespace

// Hover is suppressed while something is pressed or touch is in use. A pending tap shows as
// pressed even though its action has not run yet, and checked elements report as selected.
ElementState View::elementState(const Element& e) const {
  ElementState s{};
  s.hovered = e.id == hoverId && !pressedId && !touchNow();
  s.pressed = e.id == pressedId && (pressedInside || tapPending);
  s.selected = (e.flags & (kElementSelected | kElementChecked)) != 0;
  s.disabled = (e.flags & kElementDisabled) != 0;
  s.focused = e.id == focusId;
  return s;
}

// Only hovered, pressed or focused elements of the group enter the hash, so a group with none of
// them always yields the bare offset basis. Selected and disabled are left out: a change of those
// alone does not move the key.
uint64_t View::stateKey(int group) const {
  uint64_t h = kFnv1aOffsetBasis;
  for (const Element& e : elements) {
    if (e.group != group) continue;
    ElementState s = elementState(e);
    if (!s.hovered && !s.pressed && !s.focused) continue;
    h = hashValue(h, e.id);
    h = hashValue(h, s.hovered);
    h = hashValue(h, s.pressed);
    h = hashValue(h, s.focused);
  }
  return h;
}

bool View::hasModalElement() const {
  for (const Element& e : elements) {
    if (e.flags & kElementModal) return true;
  }
  return false;
}

// The first match in element order wins. The pointer leads into elements, so it must not be kept
// past a rebuild of that list.
const Element* View::findElement(int command, int tag) const {
  for (const Element& e : elements) {
    if (e.command == command && e.tag == tag) return &e;
  }
  return nullptr;
}

// Sorts the elements into one sibling list per parent by counting, orders each list, then walks
// the tree from the top level. The result holds element indices, and disabled or actionless
// elements are included; moveFocus skips those itself.
void View::focusOrder(Growable<uint32_t>* out) const {
  out->clear();
  uint32_t n = elements.count();
  if (n == 0) return;
  // Sibling lists: slot n holds the top level; children[start[p]..start[p+1]) are p's.
  Growable<uint32_t> start, children, stack;
  start.allocator = children.allocator = stack.allocator = allocator;
  start.reserve(n + 2);
  children.reserve(n);
  start.count = n + 2;
  for (uint32_t i = 0; i < n + 2; ++i) start[i] = 0;
  auto slotOf = [&](uint32_t i) { return elements.hasParent(elements[i]) ? uint32_t(elements[i].parent) : n; };
  // Counts are stored one slot ahead, so the running sum turns them into start positions. With
  // three elements where 1 is a child of 0, start becomes 0, 1, 1, 1, 3 and children becomes 1, 0,
  // 2.
  for (uint32_t i = 0; i < n; ++i) ++start[slotOf(i) + 1];
  for (uint32_t s = 1; s < n + 2; ++s) start[s] += start[s - 1];
  children.count = n;
  {
    Growable<uint32_t> fill;
    fill.allocator = allocator;
    // A second copy of the starts serves as write cursors, since start itself is still needed to
    // find the lists.
    fill.append(start.data, n + 1);
    for (uint32_t i = 0; i < n; ++i) children[fill[slotOf(i)]++] = i;
  }

  int modalGroup = 0;
  bool modal = false;
  // If several elements are modal, the first one's group decides.
  for (const Element& e : elements) {
    if (e.flags & kElementModal) {
      modal = true;
      modalGroup = e.group;
      break;
    }
  }

  for (uint32_t slot = 0; slot <= n; ++slot) {
    uint32_t* first = children.data + start[slot];
    uint32_t* last = children.data + start[slot + 1];
    if (first == last) continue;
    if (spatialFocusOrder) {
      // Only neighbouring siblings of the same group are sorted together, so groups keep their
      // places among each other.
      for (uint32_t* run = first; run < last;) {
        uint32_t* runEnd = run + 1;
        while (runEnd < last && elements[*runEnd].group == elements[*run].group) ++runEnd;
        stableSort(run, runEnd, [&](uint32_t a, uint32_t b) { return centreY(elements[a]) < centreY(elements[b]); });
        // A row is measured from its topmost element, not from the previous one: centres 10, 20
        // and 25 give a row of the first two, since 25 is 15 below the start.
        for (uint32_t* row = run; row < runEnd;) {
          uint32_t* rowEnd = row + 1;
          while (rowEnd < runEnd && centreY(elements[*rowEnd]) - centreY(elements[*row]) <= 12) ++rowEnd;
          stableSort(row, rowEnd,
                     [&](uint32_t a, uint32_t b) { return elements[a].rect.left < elements[b].rect.left; });
          row = rowEnd;
        }
        run = runEnd;
      }
    }
    // Runs last and is stable, so focusFirst elements move ahead while both halves keep the order
    // made above.
    stableSort(first, last, [&](uint32_t a, uint32_t b) {
      return elements[a].focusFirst && !elements[b].focusFirst;
    });
  }

  // Depth-first, parents before children; the stack holds sibling positions.
  auto pushSiblings = [&](uint32_t slot) {
    // Pushed backwards, so the first sibling is popped first. The modal filter applies to the top
    // level only; descendants follow their parent whatever their group.
    for (uint32_t k = start[slot + 1]; k-- > start[slot];) {
      uint32_t i = children[k];
      if (slot == n && modal && elements[i].group != modalGroup) continue;
      stack.push(i);
    }
  };
  pushSiblings(n);
  while (stack.count) {
    uint32_t i = stack[--stack.count];
    out->push(i);
    pushSiblings(i);
  }
}

// Without a focused element in the order, it starts at the first element, or at the last when
// going backwards. Each element is tried at most once, so if none can take focus the old one
// stays.
void View::moveFocus(int direction) {
  Growable<uint32_t> order;
  order.allocator = allocator;
  focusOrder(&order);
  uint32_t n = order.count;
  int position = -1;
  for (uint32_t k = 0; k < n && focusId; ++k) {
    if (elements[order[k]].id == focusId) {
      position = static_cast<int>(k);
      break;
    }
  }
  for (uint32_t attempt = 0; attempt < n; ++attempt) {
    if (position < 0) {
      position = direction < 0 ? static_cast<int>(n) - 1 : 0;
    } else {
      // Adding n keeps the remainder from going negative: of 5 elements, going back from 0 gives
      // 4.
      position = (position + direction + static_cast<int>(n)) % static_cast<int>(n);
    }
    const Element& e = elements[order[position]];
    if (!e.actions || (e.flags & kElementDisabled)) continue;
    focusElement(e);
    return;
  }
}

void View::focusElement(const Element& e) {
  focusId = e.id;
  if (e.scrolls) {
    // With height 400 and scrollY 0, an element at 500 to 530 needs 538, so the view scrolls to
    // 138 and leaves 8 below it.
    if (scrollY > e.rect.top - 8) {
      scrollTo(e.rect.top - 8);
    } else if (e.rect.bottom + 8 > scrollY + height) {
      scrollTo(e.rect.bottom + 8 - height);
    }
  }
  redraw = 1;
}

}  // namespace klu
