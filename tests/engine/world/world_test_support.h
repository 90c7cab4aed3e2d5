// Helpers the World's tests share: the runtime's name hash for the hook and
// quick ways to declare component pools and queries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/world/world.h"

namespace world_test {

// 64-bit FNV-1a from the runtime's start value, as the runtime keys names.
inline uint64_t runtimeHash(const void*, std::string_view name) {
  uint64_t h = 0x14650fb0739d0383ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

inline NameHashHook hashHook() { return NameHashHook{&runtimeHash, nullptr}; }
inline uint64_t key(std::string_view name) { return runtimeHash(nullptr, name); }

// Declares a component on the world under its name's key; true when it got a pool.
inline bool declare(World& w, std::string_view name, std::initializer_list<FieldDeclaration> fields = {}) {
  std::vector<FieldDeclaration> f(fields);
  auto pool = layoutComponentPool(name, f, hashHook());
  if (!pool) return false;
  w.addPool(key(name), std::move(*pool));
  return true;
}

// Gives e the component (a zero row, or a tag).
inline void give(World& w, Entity e, std::string_view name) {
  ComponentPool* p = w.pool(key(name));
  if (p->rowSize() == 0)
    p->setTag(e, true);
  else
    p->add(e, {});
}

inline QuerySpec with(std::initializer_list<std::string_view> names, uint32_t mask = 0) {
  QuerySpec q;
  for (std::string_view n : names) q.withKeys[q.withCount++] = key(n);
  q.withMask = mask;
  return q;
}

inline QuerySpec& without(QuerySpec& q, std::initializer_list<std::string_view> names, uint32_t mask = 0) {
  for (std::string_view n : names) q.withoutKeys[q.withoutCount++] = key(n);
  q.withoutMask |= mask;
  return q;
}

inline std::vector<uint32_t> indices(const std::vector<Entity>& es) {
  std::vector<uint32_t> out;
  for (Entity e : es) out.push_back(e.index);
  return out;
}

// Spawns an entity at (x, y) with unit scale, as the engine host does.
inline Entity spawnAt(World& w, float x, float y, uint8_t layer = 128) {
  Entity e = w.spawn(layer);
  w.transform(e.index) = Transform{x, y, 1, 1, 0};
  return e;
}

}  // namespace world_test
