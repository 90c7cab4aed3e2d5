// Built-in component presence and removal, script component pools, and the
// suggestion for a misspelt component name.
#include "engine/world/component_names.h"
#include "engine/world/edit_distance.h"
#include "engine/world/world.h"

// Sprite, body and shape records are found by slot index alone, so the generation of e is not
// compared here; the map components are keyed by the whole handle. A sprite counts as present only
// with a non-zero imageId.
bool World::hasBuiltin(Entity e, uint32_t bit) const {
  switch (bit) {
    case kSpriteBit:
      return e.index < capacity_ && sprites_.at(e.index).imageId != 0;
    case kBodyBit:
      return e.index < capacity_ && bodies_[e.index].present != 0;
    case kShapeBit:
      return e.index < capacity_ && shapes_.at(e.index).kind != kShapeNone;
    default:
      // A value with no bit or several bits set matches no case here or in mapHas, so it ends as
      // false.
      return mapHas(bit, e);
  }
}

size_t World::mapSize(uint32_t bit) const {
  switch (bit) {
    case kCameraBit: return cameras_.size();
    case kSoundBit: return sounds_.size();
    case kMusicBit: return music_.size();
    case kMapBit: return gridMaps_.size();
    case kTextBit: return texts_.size();
    case kMeshBit: return meshes_.size();
    default: return 0;
  }
}

bool World::mapHas(uint32_t bit, Entity e) const {
  switch (bit) {
    case kCameraBit: return cameras_.count(e) != 0;
    case kSoundBit: return sounds_.count(e) != 0;
    case kMusicBit: return music_.count(e) != 0;
    case kMapBit: return gridMaps_.count(e) != 0;
    case kTextBit: return texts_.count(e) != 0;
    case kMeshBit: return meshes_.count(e) != 0;
    default: return false;
  }
}

// The array records report no count when cleared, so presence is asked first and becomes the 1 or
// 0 returned. That test also covers the bounds: hasBuiltin is false for an index at or past the
// capacity, so neither the clears nor the write to bodies_ happen then.
size_t World::removeBuiltin(Entity e, uint32_t bit) {
  bool had = hasBuiltin(e, bit);
  switch (bit) {
    case kSpriteBit:
      if (had) sprites_.clear(e.index);
      return had ? 1 : 0;
    case kBodyBit:
      if (had) bodies_[e.index] = GridBody{};
      return had ? 1 : 0;
    case kShapeBit:
      if (had) shapes_.clear(e.index);
      return had ? 1 : 0;
    case kCameraBit: return cameras_.erase(e);
    case kSoundBit: return sounds_.erase(e);
    case kMusicBit: return music_.erase(e);
    case kMapBit: return gridMaps_.erase(e);
    case kMeshBit: return meshes_.erase(e);
    case kTextBit:
      // Both maps lose the entry together, but only the erase from texts_ is counted, so removing
      // a text gives 1 and not 2.
      textContents_.erase(e);
      return texts_.erase(e);
    default: return 0;
  }
}

void World::setText(Entity e, const TextComponent& text, std::string_view content) {
  texts_[e] = text;
  textContents_[e] = std::string(content);
}

TextComponent* World::textOf(Entity e) {
  auto it = texts_.find(e);
  return it == texts_.end() ? nullptr : &it->second;
}

bool World::hasComponent(Entity e, uint64_t key) const {
  const ComponentPool* p = pool(key);
  return p && p->has(e);
}

ComponentPool* World::pool(uint64_t key) {
  auto it = pools_.find(key);
  return it == pools_.end() ? nullptr : &it->second;
}

const ComponentPool* World::pool(uint64_t key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? nullptr : &it->second;
}

ComponentPool& World::addPool(uint64_t key, ComponentPool p) { return pools_[key] = std::move(p); }

std::string World::suggestComponent(std::string_view typed) const {
  // An exclusive limit on the distance: up to 6 typed characters accept a candidate at distance 1
  // only, longer names accept up to 2.
  size_t best = typed.size() <= 6 ? 2 : 3;
  std::string_view suggestion;
  auto offer = [&](std::string_view candidate) {
    if (candidate.empty() || candidate == typed) return;
    size_t d = nameDistance(candidate, typed);
    // Each accepted candidate lowers the limit, and the comparison is strict, so on a tie the one
    // offered first stays. Script pools are offered before the built-in names and therefore win
    // ties.
    if (d < best) {
      best = d;
      suggestion = candidate;
    }
  };
  for (const auto& [key, p] : pools_) offer(p.name());
  for (std::string_view name : kBuiltinComponentNames) offer(name);
  return std::string(suggestion);
}
