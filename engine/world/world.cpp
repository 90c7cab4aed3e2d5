// Entities of the World: slots and generations, spawning and destroying,
// the parent/child hierarchy with its depth and visibility, and names.
#include "engine/world/world.h"

#include <algorithm>
#include <new>

namespace {
constexpr size_t kStoredValueBuckets = 8;
}  // namespace

// All per-slot arrays start at the same length, so one slot number that is below capacity_ is a
// valid index into each of them. The requested limit is clamped to kWorldMaxCapacity.
World::World(uint32_t capacityLimit)
    : slots_(capacity_),
      links_(capacity_),
      transforms_(capacity_),
      sprites_(capacity_),
      shapes_(capacity_),
      bodies_(capacity_),
      layers_(capacity_),
      hierarchyFlags_(capacity_),
      storedValues_(kStoredValueBuckets),
      capacityLimit_(std::min(capacityLimit, kWorldMaxCapacity)) {
  storedValues_.max_load_factor(1.0f);
}

// Doubles the slots, or returns false with the World as it was when the limit is reached or memory
// runs out. capacity_ changes only after every array has grown, so no bounds check ever admits a
// slot that some array lacks.
bool World::grow() {
  if (capacity_ >= capacityLimit_) return false;
  uint32_t old = capacity_;
  uint32_t next = old * 2;
  try {
    slots_.resize(next);
    links_.resize(next);
    transforms_.resize(next);
    sprites_.resize(next);
    shapes_.resize(next);
    bodies_.resize(next);
    layers_.resize(next);
    hierarchyFlags_.resize(next);
  } catch (const std::bad_alloc&) {
    // Every per-slot array keeps the same length: undo the ones that grew.
    slots_.resize(old);
    links_.resize(old);
    transforms_.resize(old);
    sprites_.resize(old);
    shapes_.resize(old);
    bodies_.resize(old);
    layers_.resize(old);
    hierarchyFlags_.resize(old);
    return false;
  }
  capacity_ = next;
  // spawn grows only when every old slot is taken, so the first free one is the first new one:
  // growing from 64 to 128 puts the cursor at 64.
  spawnCursor_ = old;
  return true;
}

Entity World::spawn(uint8_t layer) {
  // Slot 0 stands for no entity, so a full World holds capacity_ - 1 live ones.
  if (liveCount_ == capacity_ - 1 && !grow()) return Entity{};
  while (spawnCursor_ < capacity_ && slots_[spawnCursor_].index == spawnCursor_) ++spawnCursor_;
  if (spawnCursor_ >= capacity_) return Entity{};
  // The cursor never passes a free slot: destroyOne pulls it back to any lower slot it frees. With
  // the cursor at 9, destroying slot 5 makes 5 the next one handed out.
  uint32_t i = spawnCursor_++;
  EntitySlot& s = slots_[i];
  s.index = i;
  // The generation outlives the entity, so a handle to the slot's former owner differs from the
  // new one.
  s.generation += 1;
  links_[i] = EntityLinks{};
  ++liveCount_;
  hierarchyFlags_[i] = kOwnVisible | kShown;
  layers_[i] = layer;
  Entity e{i, s.generation};
  markMoved(e);
  return e;
}

Entity World::handleAt(uint32_t slot) const {
  return slotLive(slot) ? Entity{slot, slots_[slot].generation} : Entity{};
}

void World::destroy(Entity e) {
  if (!isAlive(e)) return;
  destroyTree(e);
}

void World::destroyTree(Entity e) {
  if (!slotLive(e.index)) return;
  uint32_t root = e.index;
  // A parent must never keep a link to a freed slot.
  unlink(root);
  // Children first, depth first, in sibling order; walked without recursion
  // so a deep chain cannot exhaust the stack.
  auto deepestFirst = [this](uint32_t n) {
    while (links_[n].firstChild != 0) n = links_[n].firstChild;
    return n;
  };
  // With root 1, its children 2 and 3, and 4 under 2, the order is 4, 2, 3, 1. Going up to a
  // parent does not descend again, so its link to an already freed child is not followed.
  uint32_t n = deepestFirst(root);
  for (;;) {
    bool last = n == root;
    // The next slot is chosen before destroyOne, which wipes the links it is read from.
    uint32_t next = 0;
    if (!last) {
      uint32_t sibling = links_[n].nextSibling;
      next = sibling != 0 ? deepestFirst(sibling) : links_[n].parent;
    }
    destroyOne(n);
    if (last) break;
    n = next;
  }
}

void World::destroyOne(uint32_t i) {
  EntitySlot& s = slots_[i];
  // The handle is built before the slot is marked free, because the component maps and running
  // tweens are searched by it.
  Entity e{i, s.generation};
  s.index = 0;
  --liveCount_;
  forgetNear(i);
  if (i < spawnCursor_) spawnCursor_ = i;
  for (auto& [key, p] : pools_) p.remove(e);
  links_[i] = EntityLinks{};
  names_.erase(e);
  sounds_.erase(e);
  music_.erase(e);
  gridMaps_.erase(e);
  cameras_.erase(e);
  texts_.erase(e);
  textContents_.erase(e);
  meshes_.erase(e);
  cancelAllTweens(e);
  cancelAllOscillations(e);
  for (size_t k = 0; k < spriteAnimations_.size();) {
    if (spriteAnimations_[k].entity == e) {
      spriteAnimations_[k] = spriteAnimations_.back();
      spriteAnimations_.pop_back();
    } else {
      ++k;
    }
  }
  // spawn resets only links, flags and layer, so the other per-slot records must return to their
  // defaults here.
  transforms_[i] = Transform{};
  sprites_.clear(i);
  shapes_.clear(i);
  bodies_[i] = GridBody{};
  layers_[i] = 0;
  hierarchyFlags_[i] = 0;
}

bool World::canAttach(Entity child, Entity parent) const {
  if (!isAlive(child) || !isAlive(parent)) return false;
  // Starting at the parent itself also refuses attaching an entity to itself. A cycle would leave
  // this climb and the subtree walks without an end.
  for (uint32_t a = parent.index; a != 0; a = links_[a].parent)
    if (a == child.index) return false;
  return true;
}

bool World::attach(Entity child, Entity parent) {
  if (!canAttach(child, parent)) return false;
  // Unlinking comes before the parent's child list is read, so re-attaching to the same parent
  // moves the child to the end of the list.
  unlink(child.index);
  EntityLinks& c = links_[child.index];
  EntityLinks& p = links_[parent.index];
  if (p.firstChild == 0) {
    p.firstChild = child.index;
    c.prevSibling = 0;
  } else {
    links_[p.lastChild].nextSibling = child.index;
    c.prevSibling = p.lastChild;
  }
  p.lastChild = child.index;
  c.nextSibling = 0;
  c.parent = parent.index;
  bool own = (hierarchyFlags_[child.index] & kOwnVisible) != 0;
  refreshSubtree(child.index, uint8_t(depthOf(parent.index) + 1), isShown(parent.index) && own);
  markMoved(child);
  return true;
}

// Takes the slot out of its parent's child list and keeps its own children. Depth and shown flags
// are left stale, so attach and detach refresh the subtree afterwards.
void World::unlink(uint32_t i) {
  EntityLinks& s = links_[i];
  if (s.parent == 0) return;
  if (s.prevSibling != 0)
    links_[s.prevSibling].nextSibling = s.nextSibling;
  else
    links_[s.parent].firstChild = s.nextSibling;
  if (s.nextSibling != 0)
    links_[s.nextSibling].prevSibling = s.prevSibling;
  else
    links_[s.parent].lastChild = s.prevSibling;
  s.parent = s.prevSibling = s.nextSibling = 0;
}

void World::detach(Entity e) {
  if (!slotLive(e.index)) return;
  if (links_[e.index].parent != 0) {
    unlink(e.index);
    refreshSubtree(e.index, 0, isVisible(e.index));
  }
  markMoved(handleAt(e.index));
}

// Goes to the first child, else the next sibling, else the nearest ancestor's next sibling; 0 ends
// the walk. The root's own siblings are never entered.
uint32_t World::nextInPreorder(uint32_t n, uint32_t root) const {
  if (links_[n].firstChild != 0) return links_[n].firstChild;
  if (n == root) return 0;
  for (;;) {
    if (links_[n].nextSibling != 0) return links_[n].nextSibling;
    n = links_[n].parent;
    if (n == 0 || n == root) return 0;
  }
}

void World::refreshSubtree(uint32_t root, uint8_t depth, bool shown) {
  auto set = [this](uint32_t n, uint8_t d, bool s) {
    // Depth and both flags share one word, so the entity's own visibility is carried over while
    // the other two are replaced.
    uint16_t own = hierarchyFlags_[n] & kOwnVisible;
    hierarchyFlags_[n] = uint16_t(d | own | (s ? kShown : 0));
  };
  set(root, depth, shown);
  // Pre-order guarantees that a parent's depth and shown flag are already new when its children
  // derive theirs.
  for (uint32_t n = nextInPreorder(root, root); n != 0; n = nextInPreorder(n, root)) {
    uint32_t p = links_[n].parent;
    bool own = (hierarchyFlags_[n] & kOwnVisible) != 0;
    set(n, uint8_t(depthOf(p) + 1), isShown(p) && own);
  }
}

Entity World::parentOf(uint32_t slot) const {
  return slot == 0 || slot >= capacity_ ? Entity{} : linkedHandle(links_[slot].parent);
}

// The result is a copy in sibling order, so the caller can relink or destroy entities while going
// through it.
std::vector<Entity> World::childrenOf(uint32_t slot) const {
  std::vector<Entity> out;
  if (slot == 0 || slot >= capacity_) return out;
  for (uint32_t c = links_[slot].firstChild; c != 0; c = links_[c].nextSibling) out.push_back(linkedHandle(c));
  return out;
}

void World::setVisible(uint32_t slot, bool visible) {
  if (slot == 0 || slot >= capacity_) return;
  uint32_t p = links_[slot].parent;
  // Showing an entity under a hidden parent records its own flag but leaves its subtree not shown
  // until the parent is shown.
  bool inherited = p == 0 || isShown(p);
  if (visible)
    hierarchyFlags_[slot] |= kOwnVisible;
  else
    hierarchyFlags_[slot] &= uint16_t(~kOwnVisible);
  refreshSubtree(slot, depthOf(slot), inherited && visible);
}

// Reads the entity's own flag only; a hidden ancestor does not change the answer.
bool World::isVisible(uint32_t slot) const {
  return slot < capacity_ && (hierarchyFlags_[slot] & kOwnVisible) != 0;
}

uint8_t World::layerOf(uint32_t slot) const { return slot < capacity_ ? layers_[slot] : 0; }

void World::setLayer(uint32_t slot, uint8_t layer) {
  if (slot < capacity_) layers_[slot] = layer;
}

std::string World::nameOf(Entity e) const {
  auto it = names_.find(e);
  return it == names_.end() ? std::string() : it->second;
}

void World::setName(Entity e, std::string_view name) {
  if (name.empty())
    names_.erase(e);
  else
    names_[e] = std::string(name);
}

// Compares the names one by one, so the cost grows with the number of named entities; of several
// with the same name, the first in map order is returned.
Entity World::findByName(std::string_view name) const {
  if (name.empty()) return Entity{};
  for (const auto& [e, n] : names_)
    if (n == name) return e;
  return Entity{};
}
