// Component queries: world.all over the smallest set of carriers the World
// can find, the pre-order walk of a subtree, and the match test they share.
#include <algorithm>

#include "engine/world/world.h"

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
    // A query that names nothing (world.all()) keeps every live entity
    // without testing it.
    const bool everything = q.withCount == 0 && q.withoutCount == 0 && q.withMask == 0 && q.withoutMask == 0;
    for (uint32_t i = 1; i < capacity_; ++i) {
      if (slots_[i].index != i) continue;
      ++queryVisits_;
      Entity e{i, slots_[i].generation};
      if (everything || passes(e, q, nullptr, 0)) out.push_back(e);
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
  const ComponentPool* others[kQueryMaxKeys] = {};
  size_t otherCount = 0;
  for (size_t k = 0; k < q.withCount; ++k)
    if (q.with[k] != driverPool) others[otherCount++] = q.with[k];
  // Built-ins kept in per-slot arrays are tested in place, without a call per member.
  constexpr uint32_t kArrayStoredBits = kSpriteBit | kBodyBit | kShapeBit;
  const uint32_t withBits = q.withMask & ~driverBit, withoutBits = q.withoutMask;
  const bool arraysOnly = ((withBits | withoutBits) & ~kArrayStoredBits) == 0;
  const uint32_t arrayBits = withBits | withoutBits;
  const GridBody* bodies = bodies_.data();
  auto builtinsPass = [&](uint32_t i) {
    if (!arraysOnly) return masksPass(Entity{i, slots_[i].generation}, q, driverBit);
    if (arrayBits == 0) return true;
    uint32_t has = 0;
    if ((arrayBits & kSpriteBit) && sprites_.at(i).imageId != 0) has |= kSpriteBit;
    if ((arrayBits & kBodyBit) && bodies[i].present != 0) has |= kBodyBit;
    if ((arrayBits & kShapeBit) && shapes_.at(i).kind != kShapeNone) has |= kShapeBit;
    return (has & withBits) == withBits && (has & withoutBits) == 0;
  };

  // Each live member that passes is kept in the driver's order, which is
  // slot order when its carriers were added in spawn order (the usual case);
  // otherwise the kept ones are put in slot order afterwards.
  out.reserve(driverSize);
  uint32_t lastIndex = 0;
  bool inOrder = true;
  const auto keep = [&](Entity e) {
    inOrder &= e.index >= lastIndex;
    lastIndex = e.index;
    out.push_back(e);
  };
  if (driverPool && otherCount == 0 && q.withoutCount == 0 && (withBits | withoutBits) == 0) {
    // One pool and nothing else asked (world.all('Body')): its live members,
    // without a test's loop for each.
    driverPool->index().forEach([&](Entity e, uint32_t) {
      if (handleLive(e)) keep(e);
    });
  } else {
    walkDriver([&](Entity e, size_t position) {
      if (!handleLive(e)) return;
      for (size_t k = 0; k < otherCount; ++k)
        if (!others[k]->has(e, position)) return;
      for (size_t k = 0; k < q.withoutCount; ++k)
        if (q.without[k]->has(e, position)) return;
      if (builtinsPass(e.index)) keep(e);
    });
  }
  // Every member of the driver was visited once.
  queryVisits_ = driverSize;
  if (inOrder) return;
  if (out.size() * 8 < capacity_) {
    std::sort(out.begin(), out.end(), [](Entity a, Entity b) { return a.index < b.index; });
    return;
  }
  // Many results: a bit per slot puts them in slot order without a sort.
  // A live slot has one generation, so each slot is kept at most once.
  std::vector<uint64_t>& marks = queryScratch_.get().marks;
  const size_t words = (size_t(capacity_) + 63) / 64;
  if (marks.size() < words) marks.resize(words, 0);
  for (Entity e : out) marks[e.index / 64] |= uint64_t(1) << (e.index % 64);
  out.clear();
  for (size_t w = 0; w < words; ++w) {
    for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
      const uint32_t i = uint32_t(w * 64 + size_t(__builtin_ctzll(bits)));
      out.push_back(Entity{i, slots_[i].generation});
    }
    marks[w] = 0;
  }
}

Entity World::nextInSubtree(const QuerySpec& spec, Entity root, Entity previous, bool includeSelf) const {
  if (root.index == 0 || root.index >= capacity_ || previous.index >= capacity_) return Entity{};
  ResolvedQuery q;
  if (!resolve(spec, q)) return Entity{};
  uint32_t n;
  if (previous.index == 0)
    n = includeSelf ? root.index : links_[root.index].firstChild;
  else
    n = nextInPreorder(previous.index, root.index);
  for (; n != 0; n = nextInPreorder(n, root.index)) {
    Entity e = n == root.index ? root : Entity{n, slots_[n].generation};
    if (passes(e, q, nullptr, 0)) return e;
  }
  return Entity{};
}
