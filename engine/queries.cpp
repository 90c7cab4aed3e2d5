// Component queries: world.all over the smallest set of carriers the World
// can find, the pre-order walk of a subtree, and the match test they share.
#include <algorithm>

#include "engine/world.h"

namespace {
// Every bit of a mask, lowest first.
template <class F>
void forEachBit(uint32_t mask, F&& visit) {
  for (uint32_t m = mask; m != 0; m &= m - 1) visit(m & (~m + 1));
}
}  // namespace

// Looks the spec's pools up once; false when a required pool does not exist.
bool World::resolve(const QuerySpec& spec, ResolvedQuery& q) const {
  q.withMask = spec.withMask;
  q.withoutMask = spec.withoutMask;
  for (uint64_t i = 0; i < std::min(spec.withCount, kQueryMaxKeys); ++i) {
    const ComponentPool* p = pool(spec.withKeys[i]);
    if (!p) return false;
    q.with[q.withCount++] = p;
  }
  for (uint64_t i = 0; i < std::min(spec.withoutCount, kQueryMaxKeys); ++i)
    if (const ComponentPool* p = pool(spec.withoutKeys[i])) q.without[q.withoutCount++] = p;
  return true;
}

bool World::poolsPass(Entity e, const ResolvedQuery& q, const ComponentPool* skipPool, size_t position) const {
  for (size_t i = 0; i < q.withCount; ++i)
    if (q.with[i] != skipPool && !q.with[i]->has(e, position)) return false;
  for (size_t i = 0; i < q.withoutCount; ++i)
    if (q.without[i]->has(e, position)) return false;
  return true;
}

bool World::masksPass(Entity e, const ResolvedQuery& q, uint32_t skipBit) const {
  if ((q.withMask & ~skipBit) == 0 && q.withoutMask == 0) return true;
  bool ok = true;
  forEachBit(q.withMask & ~skipBit, [&](uint32_t bit) { ok = ok && hasBuiltin(e, bit); });
  forEachBit(q.withoutMask, [&](uint32_t bit) { ok = ok && !hasBuiltin(e, bit); });
  return ok;
}

bool World::passes(Entity e, const ResolvedQuery& q, const ComponentPool* skipPool, uint32_t skipBit) const {
  return poolsPass(e, q, skipPool) && masksPass(e, q, skipBit);
}

bool World::matches(Entity e, const QuerySpec& spec) const {
  ResolvedQuery q;
  return resolve(spec, q) && passes(e, q, nullptr, 0);
}

template <class F>
void World::forEachMapKey(uint32_t bit, F&& visit) const {
  auto keys = [&](const auto& map) {
    for (const auto& entry : map) visit(entry.first);
  };
  switch (bit) {
    case kCameraBit: keys(cameras_); break;
    case kSoundBit: keys(sounds_); break;
    case kMusicBit: keys(music_); break;
    case kMapBit: keys(gridMaps_); break;
    case kTextBit: keys(texts_); break;
    case kMeshBit: keys(meshes_); break;
    default: break;
  }
}

void World::query(const QuerySpec& spec, std::vector<Entity>& out) {
  out.clear();
  queryVisits_ = 0;
  ResolvedQuery q;
  if (!resolve(spec, q)) return;

  // The driver is the smallest candidate set: a with-pool, or a map-stored
  // built-in when strictly smaller. Array-stored built-ins never drive.
  const ComponentPool* driverPool = nullptr;
  uint32_t driverBit = 0;
  size_t driverSize = 0;
  for (size_t i = 0; i < q.withCount; ++i)
    if (!driverPool || q.with[i]->size() < driverSize) {
      driverPool = q.with[i];
      driverSize = driverPool->size();
    }
  bool hasDriver = driverPool != nullptr;
  forEachBit(q.withMask & kMapStoredBits, [&](uint32_t bit) {
    size_t n = mapSize(bit);
    if (!hasDriver || n < driverSize) {
      hasDriver = true;
      driverPool = nullptr;
      driverBit = bit;
      driverSize = n;
    }
  });

  if (!hasDriver) {
    for (uint32_t i = 1; i < capacity_; ++i) {
      if (slots_[i].index != i) continue;
      ++queryVisits_;
      Entity e{i, slots_[i].generation};
      if (passes(e, q, nullptr, 0)) out.push_back(e);
    }
    return;
  }
  if (driverSize == 0) return;

  // Visits each member with its place in the walk.
  auto walkDriver = [&](auto&& member) {
    size_t position = 0;
    if (driverPool)
      driverPool->index().forEach([&](Entity e, uint32_t) { member(e, position++); });
    else
      forEachMapKey(driverBit, [&](Entity e) { member(e, kNoPosition); });
  };
  uint64_t visits = 0;

  if (driverSize * 8 < capacity_) {
    out.reserve(driverSize);
    walkDriver([&](Entity e, size_t position) {
      ++visits;
      bool valid = e.index != 0 && e.index < capacity_ && slots_[e.index].index == e.index &&
                   slots_[e.index].generation == e.generation;
      if (valid && poolsPass(e, q, driverPool, position) && masksPass(e, q, driverBit)) out.push_back(e);
    });
    std::sort(out.begin(), out.end(), [](Entity a, Entity b) { return a.index < b.index; });
    queryVisits_ = visits;
    return;
  }
  // A large driver: test its members' pools in the driver's own order (pools
  // filled together keep their entries in the same order, so those are read
  // in order too) and note
  // each passing member's generation by slot; then scan the slots in order
  // for liveness and built-ins, so there is no sort. Two members of one slot
  // (a stale handle beside the live one) are rare: the live handle is then
  // tested whole.
  constexpr uint64_t kSeen = uint64_t(1) << 32, kConflict = uint64_t(2) << 32;
  std::vector<uint64_t>& seen = queryScratch_.get().seen;
  if (seen.size() < capacity_) seen.resize(capacity_, 0);
  const ComponentPool* others[kQueryMaxKeys] = {};
  size_t otherCount = 0;
  for (size_t k = 0; k < q.withCount; ++k)
    if (q.with[k] != driverPool) others[otherCount++] = q.with[k];
  walkDriver([&](Entity e, size_t position) {
    ++visits;
    if (e.index == 0 || e.index >= capacity_) return;
    uint64_t& s = seen[e.index];
    if (s != 0) {
      s = kConflict;
      return;
    }
    for (size_t k = 0; k < otherCount; ++k)
      if (!others[k]->has(e, position)) return;
    for (size_t k = 0; k < q.withoutCount; ++k)
      if (q.without[k]->has(e, position)) return;
    s = kSeen | e.generation;
  });
  queryVisits_ = visits;
  // Built-ins kept in per-slot arrays are tested in place, without a call per slot.
  constexpr uint32_t kArrayStoredBits = kSpriteBit | kBodyBit | kShapeBit;
  const uint32_t withBits = q.withMask & ~driverBit, withoutBits = q.withoutMask;
  const bool arraysOnly = ((withBits | withoutBits) & ~kArrayStoredBits) == 0;
  auto arrayBits = [this](uint32_t i, uint32_t bits) {
    uint32_t has = 0;
    if ((bits & kSpriteBit) && sprites_[i].imageId != 0) has |= kSpriteBit;
    if ((bits & kBodyBit) && bodies_[i].present != 0) has |= kBodyBit;
    if ((bits & kShapeBit) && shapes_[i].kind != kShapeNone) has |= kShapeBit;
    return has;
  };
  auto builtinsPass = [&](Entity e) {
    if (!arraysOnly) return masksPass(e, q, driverBit);
    return arrayBits(e.index, withBits) == withBits && arrayBits(e.index, withoutBits) == 0;
  };
  for (uint32_t i = 1; i < capacity_; ++i) {
    const uint64_t mark = seen[i];
    if (mark == 0) continue;
    seen[i] = 0;
    if (slots_[i].index != i) continue;
    Entity e{i, slots_[i].generation};
    if (mark == kConflict) {
      bool member = driverPool ? driverPool->has(e) : mapHas(driverBit, e);
      if (member && passes(e, q, driverPool, driverBit)) out.push_back(e);
    } else if (uint32_t(mark) == e.generation && builtinsPass(e)) {
      out.push_back(e);
    }
  }
}

Entity World::nextInSubtree(const QuerySpec& spec, Entity root, Entity previous, bool includeSelf) const {
  if (root.index == 0 || root.index >= capacity_ || previous.index >= capacity_) return Entity{};
  ResolvedQuery q;
  if (!resolve(spec, q)) return Entity{};
  uint32_t n;
  if (previous.index == 0)
    n = includeSelf ? root.index : slots_[root.index].firstChild.index;
  else
    n = nextInPreorder(previous.index, root.index);
  for (; n != 0; n = nextInPreorder(n, root.index)) {
    Entity e = n == root.index ? root : Entity{n, slots_[n].generation};
    if (passes(e, q, nullptr, 0)) return e;
  }
  return Entity{};
}
