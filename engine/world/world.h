// World stage: entities, components, collisions, tweens and draw buckets of one
// game state. The Engine steps it; the script host reads and writes it.
//
// The whole state of a running game: entities and their hierarchy, built-in
// and script components, names, console lines, tweens and animations, and
// stored values. The Engine steps one World; the game session keeps copies
// of it as the frames of its time-travel history, so a copy is independent.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/world/collision_scratch.h"
#include "engine/world/component_pool.h"
#include "engine/world/components.h"
#include "engine/world/console_lines.h"
#include "engine/world/draw_buckets.h"
#include "engine/world/entity.h"
#include "engine/world/hit_lists.h"
#include "engine/world/matrix.h"
#include "engine/world/name_hash_hook.h"
#include "engine/world/near_index.h"
#include "engine/world/component_query.h"
#include "engine/world/rebuilt_cache.h"
#include "engine/world/reusing_map.h"
#include "engine/world/sparse_records.h"
#include "engine/world/tweens.h"

// A bit per slot that puts a large query's results in slot order, kept
// between queries so each does not allocate a fresh block; all zero between
// queries.
struct QueryScratch {
  std::vector<uint64_t> marks;
  void forget() {}
};

constexpr uint32_t kWorldFirstCapacity = 16;
// Capacity doubles from 16; past this it could not be represented.
constexpr uint32_t kWorldMaxCapacity = 0x80000000u;

constexpr uint8_t kBroadPhaseGrid = 0;     // bodies found through the body grid
constexpr uint8_t kBroadPhaseSiblings = 1; // every sibling body tested

class World {
 public:
  // The capacity never grows past the limit; spawns beyond it give the null entity.
  explicit World(uint32_t capacityLimit = kWorldMaxCapacity);

  // --- Entities and the hierarchy -----------------------------------------
  // A new live entity on the layer; the null entity when no slot can be made
  // (the arrays could not grow), never a stop of the process.
  Entity spawn(uint8_t layer);
  bool isAlive(Entity e) const { return handleLive(e); }
  // Destroys a live entity and its subtree; a stale or null handle does nothing.
  void destroy(Entity e);
  void destroyTree(Entity e);
  // Whether child may become a child of parent: both live and parent neither
  // child itself nor one of its descendants, so the hierarchy stays a tree.
  bool canAttach(Entity child, Entity parent) const;
  // Makes child the last child of parent; false (nothing changes) when
  // canAttach refuses.
  bool attach(Entity child, Entity parent);
  void detach(Entity e);
  Entity parentOf(uint32_t slot) const;
  std::vector<Entity> childrenOf(uint32_t slot) const;
  // Whether the slot has a child, without listing them: asked at every
  // write of an entity's rotation.
  bool hasChildren(uint32_t slot) const { return slot != 0 && slot < capacity_ && links_[slot].firstChild != 0; }
  // Inline: the draw lists ask both of every entity every frame.
  uint8_t depthOf(uint32_t slot) const {
    return slot < capacity_ ? uint8_t(hierarchyFlags_[slot] & kDepthMask) : 0;
  }
  void setVisible(uint32_t slot, bool visible);
  bool isVisible(uint32_t slot) const;
  bool isShown(uint32_t slot) const { return slot < capacity_ && (hierarchyFlags_[slot] & kShown) != 0; }
  uint8_t layerOf(uint32_t slot) const;
  void setLayer(uint32_t slot, uint8_t layer);
  // The live handle of a slot, or the null entity.
  Entity handleAt(uint32_t slot) const;

  std::string nameOf(Entity e) const;
  void setName(Entity e, std::string_view name);
  Entity findByName(std::string_view name) const;

  uint32_t capacity() const { return capacity_; }
  // The slots and transforms by slot, for readers that find many entities'
  // transforms at once (as handleLive finds them live).
  const EntitySlot* slotData() const { return slots_.data(); }
  Transform* transformData() { return transforms_.data(); }
  uint32_t liveCount() const { return liveCount_; }
  uint32_t spawnCursor() const { return spawnCursor_; }

  // --- Components -------------------------------------------------------------
  // Per-slot records; slot must be below the capacity. Sprites and shapes
  // are kept only for the slots that have one: a slot without reads as an
  // all-zero record, and the non-const accessors make it one.
  Transform& transform(uint32_t slot) { return transforms_[slot]; }
  const Transform& transform(uint32_t slot) const { return transforms_[slot]; }
  Sprite& sprite(uint32_t slot) { return sprites_.edit(slot); }
  const Sprite& sprite(uint32_t slot) const { return sprites_.at(slot); }
  GridBody& body(uint32_t slot) { return bodies_[slot]; }
  const GridBody& body(uint32_t slot) const { return bodies_[slot]; }
  ShapeComponent& shape(uint32_t slot) { return shapes_.edit(slot); }
  const ShapeComponent& shape(uint32_t slot) const { return shapes_.at(slot); }

  std::map<Entity, CameraComponent>& cameras() { return cameras_; }
  const std::map<Entity, CameraComponent>& cameras() const { return cameras_; }
  std::map<Entity, SoundComponent>& sounds() { return sounds_; }
  const std::map<Entity, SoundComponent>& sounds() const { return sounds_; }
  std::map<Entity, MusicComponent>& music() { return music_; }
  const std::map<Entity, MusicComponent>& music() const { return music_; }
  std::map<Entity, GridMapComponent>& gridMaps() { return gridMaps_; }
  const std::map<Entity, GridMapComponent>& gridMaps() const { return gridMaps_; }
  std::map<Entity, MeshComponent>& meshes() { return meshes_; }
  const std::map<Entity, MeshComponent>& meshes() const { return meshes_; }
  const std::map<Entity, TextComponent>& texts() const { return texts_; }
  const std::map<Entity, std::string>& textContents() const { return textContents_; }
  // A text and its string are set and removed together.
  void setText(Entity e, const TextComponent& text, std::string_view content);
  TextComponent* textOf(Entity e);

  // Presence of one built-in component; 0 or several bits give false.
  bool hasBuiltin(Entity e, uint32_t bit) const;
  // Removes one built-in component: map entries are erased (the count is
  // returned), array records zeroed (1 when one was there).
  size_t removeBuiltin(Entity e, uint32_t bit);

  bool hasComponent(Entity e, uint64_t key) const;
  ComponentPool* pool(uint64_t key);
  const ComponentPool* pool(uint64_t key) const;
  // A pool under a key that exists already replaces it.
  ComponentPool& addPool(uint64_t key, ComponentPool pool);
  const std::map<uint64_t, ComponentPool>& pools() const { return pools_; }
  // The closest known component name to a misspelt one, or empty.
  std::string suggestComponent(std::string_view typed) const;

  const NameHashHook& nameHashHook() const { return nameHash_; }
  void setNameHashHook(NameHashHook hook) { nameHash_ = hook; }

  // --- Queries and the near index ---------------------------------------------
  // Every live entity that matches, in increasing slot index.
  void query(const QuerySpec& spec, std::vector<Entity>& out);
  bool matches(Entity e, const QuerySpec& spec) const;
  // The next match of root's subtree in pre-order after `previous` (0: the first).
  Entity nextInSubtree(const QuerySpec& spec, Entity root, Entity previous, bool includeSelf) const;
  uint64_t queryVisits() const { return queryVisits_; }
  // The entity and its subtree may be elsewhere now: the near index
  // settles them before its next query.
  void markMoved(Entity e) {
    NearIndex& ni = near_.get();
    // Most moved entities have no children and find room in the list.
    if (ni.valid != 0 && e.index - 1u < capacity_ - 1u && e.index < ni.movedFlags.size() &&
        links_[e.index].firstChild == 0 && ni.moved.size() < kNearMovedLimit) {
      if (ni.movedFlags[e.index] == 0) {
        ni.movedFlags[e.index] = 1;
        ni.moved.push_back(e.index);
      }
      return;
    }
    markSubtreeMoved(e);
  }
  void invalidateNear() { near_.get().valid = 0; }
  // Matching entities within radius of (x, y), nearest first, ties by slot.
  void near(float x, float y, float radius, const QuerySpec& spec, std::vector<Entity>& out);
  // The same finds in the same order, where the index keeps them until its
  // next query or change.
  std::span<const NearResult> nearFinds(float x, float y, float radius, const QuerySpec& spec);
  // The position of the slot's entity after all its ancestors' transforms.
  Point2 worldPosition(uint32_t slot) const;
  const NearIndex& nearIndex() const { return near_.get(); }

  // --- Collisions ---------------------------------------------------------------
  uint8_t broadPhaseMode() const { return broadPhaseMode_; }
  void setBroadPhaseMode(uint8_t mode) { broadPhaseMode_ = mode; }
  // Moves every body of every active map and appends what they touched.
  void collide(HitLists& hits);

  // --- Drawing ----------------------------------------------------------------
  void fillDrawBuckets(DrawBuckets& buckets) const;
  void computeWorldMatrices(const DrawBuckets& buckets, std::vector<Matrix4>& worldMatrices) const;
  Matrix4 viewMatrix(const std::vector<Matrix4>& worldMatrices) const;
  Matrix4 screenMatrix(int32_t sceneWidth, int32_t sceneHeight) const;
  // Sprite entities whose drawn quad touches the rectangle, back to front.
  std::vector<Entity> pick(const DrawBuckets& buckets, const std::vector<Matrix4>& worldMatrices, float x,
                           float y, float width, float height, int32_t sceneWidth, int32_t sceneHeight) const;

  // --- Console ----------------------------------------------------------------
  void log(uint32_t kind, std::string_view text, uint64_t entity);
  const std::vector<WorldLogLine>& consoleLines() const { return console_; }
  void clearConsoleLines();
  uint32_t nextLineNumber() const { return nextLineNumber_; }

  // --- Tweens, oscillations and sprite animations -------------------------------
  float* propertyTarget(Entity e, uint8_t property);
  void startTween(const Tween& tween);
  void cancelConflicts(const Tween& tween, TweenCancel mode);
  void cancelTweens(Entity e, uint8_t property);
  void cancelOscillations(Entity e, uint8_t property);
  void cancelAllTweens(Entity e);
  void cancelAllOscillations(Entity e);
  void startOscillation(const Oscillation& oscillation);
  void startSpriteAnimation(const SpriteAnimation& animation);
  SpriteAnimation* findSpriteAnimation(Entity e);
  void tickTweens(float dt);
  void tickOscillations(float dt);
  void tickSpriteAnimations(float dt, const SpriteSheetLookup& sheets);
  const std::vector<Tween>& tweens() const { return tweens_; }
  const std::vector<Oscillation>& oscillations() const { return oscillations_; }
  const std::vector<SpriteAnimation>& spriteAnimations() const { return spriteAnimations_; }

  // --- Memory ------------------------------------------------------------------
  // The bytes this World and its containers reserve, estimated in one pass
  // without touching the allocator: what a kept copy of it costs.
  uint64_t memoryEstimate() const;

  // --- Stored values -----------------------------------------------------------
  std::unordered_map<std::string, StoredValue>& storedValues() { return storedValues_; }
  const std::unordered_map<std::string, StoredValue>& storedValues() const { return storedValues_; }
  bool storedValuesChanged() const { return storedValuesChanged_ != 0; }
  void markStoredValuesChanged() { storedValuesChanged_ = 1; }
  void clearStoredValuesChanged() { storedValuesChanged_ = 0; }

 private:
  // A QuerySpec with its pools looked up once; only the first withCount
  // and withoutCount pools are set.
  struct ResolvedQuery {
    const ComponentPool* with[kQueryMaxKeys];
    size_t withCount = 0;
    const ComponentPool* without[kQueryMaxKeys];
    size_t withoutCount = 0;
    uint32_t withMask = 0;
    uint32_t withoutMask = 0;
  };

  bool slotLive(uint32_t slot) const { return slot != 0 && slot < capacity_ && slots_[slot].index == slot; }
  // Whether the handle names a live slot's entity, read as one 64-bit word.
  bool handleLive(Entity e) const {
    return e.index - 1u < capacity_ - 1u &&
           Entity{slots_[e.index].index, slots_[e.index].generation}.bits() == e.bits();
  }
  // The handle of a linked slot (live), or the null entity for 0.
  Entity linkedHandle(uint32_t slot) const { return slot == 0 ? Entity{} : Entity{slot, slots_[slot].generation}; }
  bool grow();
  void unlink(uint32_t slot);
  void destroyOne(uint32_t slot);
  // Sets depth and effective visibility of root, then its subtree follows.
  void refreshSubtree(uint32_t root, uint8_t depth, bool shown);
  // The pre-order successor of slot inside root's subtree, 0 when none.
  uint32_t nextInPreorder(uint32_t slot, uint32_t root) const;
  bool resolve(const QuerySpec& spec, ResolvedQuery& out) const;
  bool passes(Entity e, const ResolvedQuery& q, const ComponentPool* skipPool, uint32_t skipBit) const;
  // `position` is e's place in the driver's walk, where pools filled
  // together hold it too (kNoPosition when unknown).
  bool poolsPass(Entity e, const ResolvedQuery& q, const ComponentPool* skipPool,
                 size_t position = kNoPosition) const;
  static constexpr size_t kNoPosition = ~size_t(0);
  bool masksPass(Entity e, const ResolvedQuery& q, uint32_t skipBit) const;
  size_t mapSize(uint32_t bit) const;
  bool mapHas(uint32_t bit, Entity e) const;
  template <class F>
  void forEachMapKey(uint32_t bit, F&& visit) const;
  void markSubtreeMoved(Entity e);
  void rebuildNear();
  void settleMoved();
  // A destroyed slot's entry leaves the near index.
  void forgetNear(uint32_t slot);
  // A tween or oscillation wrote the property: the entity, or for a turn or
  // scale its children, may be elsewhere now.
  void markPropertyMoved(Entity e, uint8_t property);
  void collideMap(uint32_t mapSlot, const GridMapComponent& map, HitLists& hits);
  void removeTweenAt(size_t i);

  uint64_t queryVisits_ = 0;
  uint8_t broadPhaseMode_ = kBroadPhaseGrid;
  uint32_t liveCount_ = 0;
  uint32_t capacity_ = kWorldFirstCapacity;
  uint32_t spawnCursor_ = 1;
  uint32_t nextLineNumber_ = 0;
  std::vector<WorldLogLine> console_;
  std::vector<EntitySlot> slots_;
  std::vector<EntityLinks> links_;
  std::vector<Transform> transforms_;
  SparseRecords<Sprite> sprites_;
  SparseRecords<ShapeComponent> shapes_;
  std::vector<GridBody> bodies_;
  std::vector<uint8_t> layers_;
  static constexpr uint16_t kDepthMask = 0x00FF;
  static constexpr uint16_t kOwnVisible = 0x0100;
  static constexpr uint16_t kShown = 0x0200;
  std::vector<uint16_t> hierarchyFlags_;  // the depth, then the flags above
  ReusingMap<uint64_t, ComponentPool> pools_;
  NameHashHook nameHash_;
  ReusingMap<Entity, std::string> names_;
  ReusingMap<Entity, GridMapComponent> gridMaps_;
  RebuiltCache<CollisionScratch> collision_;  // holds the body grid
  RebuiltCache<NearIndex> near_;
  RebuiltCache<QueryScratch> queryScratch_;
  ReusingMap<Entity, CameraComponent> cameras_;
  ReusingMap<Entity, SoundComponent> sounds_;
  ReusingMap<Entity, MusicComponent> music_;
  ReusingMap<Entity, TextComponent> texts_;
  ReusingMap<Entity, MeshComponent> meshes_;
  ReusingMap<Entity, std::string> textContents_;
  std::vector<Tween> tweens_;
  std::vector<Oscillation> oscillations_;
  std::vector<SpriteAnimation> spriteAnimations_;
  std::unordered_map<std::string, StoredValue> storedValues_;
  uint8_t storedValuesChanged_ = 0;
  uint32_t capacityLimit_ = kWorldMaxCapacity;
};
