// A 64-bit hash of a World's whole state read through its public interface:
// entities with their hierarchy and built-in components, the component maps
// and script component rows, tweens, oscillations, sprite animations, stored
// values and console lines. Two Worlds that hash alike hold the same game.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/world.h"
#include "support/fnv1a.h"

namespace world_hash {

// Records hashed as raw bytes: none has implicit padding.
static_assert(sizeof(Transform) == 20);
// A new field changes a size and stops the build here, before padding with unspecified content can
// slip into the raw bytes and make equal Worlds hash differently.
static_assert(sizeof(GridBody) == 40);
static_assert(sizeof(CameraComponent) == 44);
static_assert(sizeof(MapCell) == 4);
static_assert(sizeof(MeshVertex) == 32);

// Running 64-bit FNV-1a: each call mixes its bytes into the one state, so the order of calls is
// part of the result and has to be the same for both Worlds.
class Hasher {
 public:
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= klu::kFnv1aPrime;
    }
  }
  // Smaller values are widened to eight bytes in the machine's byte order, so hashes compare only
  // between machines of the same order.
  void u64(uint64_t v) { bytes(&v, sizeof v); }
  // The bit pattern counts and not the numeric value: 0.0 and -0.0 compare equal but hash
  // differently.
  void f32(float v) { u64(std::bit_cast<uint32_t>(v)); }
  void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
  // The length goes first so that neighbouring texts can't run together: "ab" then "c" differs
  // from "a" then "bc".
  void text(std::string_view s) {
    u64(s.size());
    bytes(s.data(), s.size());
  }
  void entity(Entity e) { u64(e.bits()); }
  // For records without implicit padding only (their sizes are asserted).
  template <typename T>
  void record(const T& r) {
    bytes(&r, sizeof r);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = klu::kFnv1aOffsetBasis;
};

inline void hashProperties(Hasher& h, const std::vector<MapProperty>& properties) {
  h.u64(properties.size());
  for (const MapProperty& p : properties) {
    h.text(p.name);
    h.u64(p.type);
    h.text(p.text);
    h.f64(p.number);
    h.u64(uint64_t(p.whole) << 8 | p.flag);
    // The casts to uint32_t stop a negative number from spreading its sign over the other half:
    // the pair {1, -1} becomes 0x00000001FFFFFFFF.
    h.u64(uint64_t(uint32_t(p.pair[0])) << 32 | uint32_t(p.pair[1]));
  }
}

inline void hashMap(Hasher& h, const GridMapComponent& m) {
  h.u64(uint64_t(m.rows) << 48 | uint64_t(m.columns) << 32 | uint64_t(m.tileWidth) << 16 | m.tileHeight);
  h.u64(m.tilesetImageId);
  h.u64(uint64_t(m.wrapX) << 16 | uint64_t(m.wrapY) << 8 | m.active);
  h.u64(m.cells.size());
  for (const MapCell& c : m.cells) h.record(c);
  h.u64(m.things.size());
  for (const MapThing& t : m.things) {
    h.text(t.name);
    h.u64(uint64_t(uint32_t(t.row)) << 32 | uint32_t(t.column));
    hashProperties(h, t.properties);
  }
  hashProperties(h, m.properties);
  h.text(m.name);
}

inline void hashSlots(Hasher& h, const World& w) {
  h.u64(w.capacity());
  h.u64(w.liveCount());
  h.u64(w.spawnCursor());
  for (uint32_t slot = 1; slot < w.capacity(); ++slot) {
    const Entity e = w.handleAt(slot);
    if (!w.isAlive(e)) continue;
    h.entity(e);
    h.entity(w.parentOf(slot));
    // Children go in list order, so two Worlds that differ only in the order of siblings hash
    // differently.
    for (Entity child : w.childrenOf(slot)) h.entity(child);
    // Depth, layer and the entity's own visibility flag share one word: depth 2, layer 128 and
    // visible give 131072 + 32768 + 1 = 163841.
    h.u64(uint64_t(w.depthOf(slot)) << 16 | uint64_t(w.layerOf(slot)) << 8 | w.isVisible(slot));
    h.text(w.nameOf(e));
    h.record(w.transform(slot));
    h.record(w.sprite(slot));
    h.record(w.body(slot));
    h.record(w.shape(slot));
    for (uint32_t bit = 1; bit <= kMeshBit; bit <<= 1) h.u64(w.hasBuiltin(e, bit));
  }
}

inline void hashComponentMaps(Hasher& h, const World& w) {
  // These maps are hashed in their own iteration order, so they have to iterate alike in two equal
  // Worlds; unlike the stored values they are not sorted first.
  for (const auto& [e, c] : w.cameras()) {
    h.entity(e);
    h.record(c);
  }
  for (const auto& [e, s] : w.sounds()) {
    h.entity(e);
    h.u64(uint64_t(s.soundId) << 32 | s.position);
    h.u64(uint64_t(s.delay) << 16 | uint64_t(s.loop) << 8 | s.finished);
    h.f32(s.volume);
    h.f32(s.pan);
    h.f32(s.pitch);
    h.f32(s.fraction);
  }
  for (const auto& [e, m] : w.music()) {
    h.entity(e);
    h.u64(uint64_t(m.musicId) << 32 | m.generation);
    h.u64(uint64_t(m.framesPlayed) << 16 | uint64_t(m.loop) << 8 | m.finished);
    h.f32(m.volume);
    h.f32(m.pan);
  }
  for (const auto& [e, m] : w.gridMaps()) {
    h.entity(e);
    hashMap(h, m);
  }
  for (const auto& [e, m] : w.meshes()) {
    h.entity(e);
    h.u64(uint64_t(m.imageId) << 16 | uint64_t(m.mode) << 8 | m.visible);
    h.u64(m.vertices.size());
    for (const MeshVertex& v : m.vertices) h.record(v);
    h.u64(m.indices.size());
    for (uint32_t i : m.indices) h.u64(i);
  }
  for (const auto& [e, t] : w.texts()) {
    h.entity(e);
    h.u64(uint64_t(t.fontId) << 8 | t.alignment);
    for (float c : t.color) h.f32(c);
  }
  for (const auto& [e, s] : w.textContents()) {
    h.entity(e);
    h.text(s);
  }
}

inline void hashPools(Hasher& h, const World& w) {
  for (const auto& [key, pool] : w.pools()) {
    h.u64(key);
    h.text(pool.name());
    h.u64(pool.rowSize());
    h.u64(pool.size());
    for (const ComponentField& f : pool.fields()) {
      h.u64(uint64_t(f.nameHash) << 32 | f.kind);
      h.u64(uint64_t(f.offset) << 32 | f.width);
    }
    // Rows are visited by slot and not in the pool's own order, so the order in which entities got
    // the component doesn't matter.
    for (uint32_t slot = 1; slot < w.capacity(); ++slot) {
      const Entity e = w.handleAt(slot);
      if (!w.isAlive(e) || !pool.has(e)) continue;
      h.entity(e);
      // Hashing field by field rather than the whole row keeps any gaps between fields out; a
      // field without bytes is skipped.
      for (const ComponentField& f : pool.fields())
        if (const uint8_t* at = pool.fieldBytes(e, f)) h.bytes(at, f.width);
    }
  }
}

inline void hashTimed(Hasher& h, const World& w) {
  for (const Tween& t : w.tweens()) {
    h.entity(t.entity);
    h.u64(uint64_t(t.property) << 24 | uint64_t(t.easing) << 16 | uint64_t(t.flags) << 8 | t.done);
    for (float f : {t.start, t.end, t.elapsed, t.duration, t.delay}) h.f32(f);
  }
  for (const Oscillation& o : w.oscillations()) {
    h.entity(o.entity);
    h.u64(uint64_t(o.property) << 8 | o.spin);
    for (float f : {o.base, o.amplitude, o.speed, o.time}) h.f32(f);
  }
  for (const SpriteAnimation& a : w.spriteAnimations()) {
    h.entity(a.entity);
    h.u64(uint64_t(a.imageId) << 32 | uint64_t(a.animation) << 16 | uint64_t(a.loop) << 8 | a.finished);
    h.f32(a.elapsed);
    h.u64(a.frame);
  }
}

inline void hashStoredValues(Hasher& h, const World& w) {
  // The map's own order is no part of the state.
  std::vector<const std::pair<const std::string, StoredValue>*> entries;
  // Pointers to the map's entries avoid copying the strings; they stay good as w is not changed
  // meanwhile. Keys are unique, so the sort gives one fixed order.
  for (const auto& entry : w.storedValues()) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* entry : entries) {
    h.text(entry->first);
    const StoredValue& v = entry->second;
    h.u64(v.kind);
    // The four value members are hashed whatever the kind, so a leftover in an unused one makes a
    // difference.
    h.u64(uint64_t(v.intValue));
    h.f64(v.floatValue);
    h.text(v.stringValue);
    h.u64(v.boolValue);
  }
  h.u64(w.storedValuesChanged());
}

inline void hashConsole(Hasher& h, const World& w) {
  h.u64(w.nextLineNumber());
  for (const WorldLogLine& line : w.consoleLines()) {
    h.u64(uint64_t(line.number) << 32 | line.kind);
    h.u64(line.entity);
    h.text(line.text);
    h.u64(line.location.fileNameId);
    h.u64(line.location.functionNameId);
    h.u64(line.location.line);
  }
}

// The sections run in a fixed order on one Hasher; moving or adding one changes the value for an
// unchanged World, so hashes from before such an edit no longer compare.
inline uint64_t hashWorld(const World& w) {
  Hasher h;
  hashSlots(h, w);
  hashComponentMaps(h, w);
  hashPools(h, w);
  hashTimed(h, w);
  hashStoredValues(h, w);
  hashConsole(h, w);
  return h.value();
}

}  // namespace world_hash
