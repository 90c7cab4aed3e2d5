// Entities: slots, generations, growth, destruction, the hierarchy with its
// depth and visibility, names, and copies of a World.
#include <gtest/gtest.h>

#include "tests/engine/world/world_test_support.h"

using namespace world_test;

// Indices start at 1, so a capacity of 16 holds 15 entities: 1 to 15 fit, and the sixteenth spawn
// needs index 16, which doubles the capacity to 32.
TEST(WorldEntities, FreshWorldHandsOutIndicesInOrderAndDoublesOnTheSixteenth) {
  World w;
  EXPECT_EQ(w.capacity(), 16u);
  for (uint32_t i = 1; i <= 15; ++i) {
    Entity e = w.spawn(128);
    EXPECT_EQ(e.index, i);
    EXPECT_EQ(e.generation, 1u);
  }
  EXPECT_EQ(w.capacity(), 16u);
  Entity sixteenth = w.spawn(128);
  EXPECT_EQ(sixteenth.index, 16u);
  EXPECT_EQ(w.capacity(), 32u);
  EXPECT_EQ(w.liveCount(), 16u);
}

TEST(WorldEntities, DestroyedSlotIsReusedWithTheNextGeneration) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 10; ++i) es.push_back(w.spawn(128));
  Entity old = es[2];
  ASSERT_EQ(old.index, 3u);
  w.destroy(old);
  EXPECT_FALSE(w.isAlive(old));
  // The freed slot 3 is taken before the unused slot 11. Its generation goes from 1 to 2, which is
  // what keeps the old handle {3, 1} dead although its index is live again.
  Entity again = w.spawn(128);
  EXPECT_EQ(again.index, 3u);
  EXPECT_EQ(again.generation, 2u);
  EXPECT_FALSE(w.isAlive(old));
  EXPECT_TRUE(w.isAlive(again));
  // Without a destroy, spawning continues past the highest slot.
  EXPECT_EQ(w.spawn(128).index, 11u);
}

TEST(WorldEntities, LivenessOfHandles) {
  World w;
  Entity e = w.spawn(1);
  // The one spawn holds {1, 1}, and a handle is alive only when both its index and its generation
  // match an occupied slot. Index 999 lies beyond the capacity of 16, so it has to be turned down
  // by its range alone.
  struct Case {
    Entity handle;
    bool alive;
  };
  const Case cases[] = {
      {e, true},
      {Entity{}, false},
      {Entity{0, 1}, false},
      {Entity{e.index, e.generation + 1}, false},
      {Entity{e.index, 0}, false},
      {Entity{2, 0}, false},  // a free slot
      {Entity{999, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle.bits());
    EXPECT_EQ(w.isAlive(c.handle), c.alive);
  }
}

TEST(WorldEntities, DestroyWithAStaleHandleLeavesTheSlotsNewEntity) {
  World w;
  Entity first = w.spawn(128);
  w.destroy(first);
  Entity second = w.spawn(128);
  // Without this reuse the stale handle would point at a free slot, and the destroy below would
  // prove nothing.
  ASSERT_EQ(second.index, first.index);
  w.destroy(first);  // older generation of the same slot
  EXPECT_TRUE(w.isAlive(second));
  EXPECT_EQ(w.liveCount(), 1u);
  w.destroy(Entity{});
  w.destroy(Entity{12345, 1});
  EXPECT_EQ(w.liveCount(), 1u);
}

TEST(WorldEntities, SpawnBeyondTheCapacityLimitGivesTheNullEntity) {
  // The constructor's argument caps the capacity. With indices starting at 1, a limit of 32 leaves
  // room for 31 entities.
  World w(32);
  for (int i = 0; i < 31; ++i) ASSERT_FALSE(w.spawn(128).isNull());
  EXPECT_EQ(w.capacity(), 32u);
  EXPECT_TRUE(w.spawn(128).isNull());
  EXPECT_EQ(w.liveCount(), 31u);
  // A destroy frees a slot again.
  w.destroy(w.handleAt(7));
  EXPECT_EQ(w.spawn(128).index, 7u);
}

TEST(WorldEntities, SpawnClearsTheSlotAndSetsLayerAndVisibility) {
  World w;
  Entity e = w.spawn(42);
  EXPECT_EQ(w.layerOf(e.index), 42u);
  // isVisible is the entity's own flag, while isShown also takes its ancestors into account; for
  // an entity without a parent the two agree.
  EXPECT_TRUE(w.isVisible(e.index));
  EXPECT_TRUE(w.isShown(e.index));
  EXPECT_EQ(w.depthOf(e.index), 0u);
  EXPECT_TRUE(w.parentOf(e.index).isNull());
  EXPECT_TRUE(w.childrenOf(e.index).empty());
}

TEST(WorldEntities, DestroyingAParentDestroysItsSubtreeAndWhatItCarried) {
  World w;
  w.setNameHashHook(hashHook());
  ASSERT_TRUE(declare(w, "Health", {{"hp", kFieldInt}}));
  Entity root = w.spawn(1), a = w.spawn(1), a1 = w.spawn(1), b = w.spawn(1), other = w.spawn(1);
  ASSERT_TRUE(w.attach(a, root));
  ASSERT_TRUE(w.attach(a1, a));
  ASSERT_TRUE(w.attach(b, root));
  // Name, script component, camera and tween are spread over a1, b and a, so the cleanup has to
  // reach each destroyed descendant and not just root.
  w.setName(a1, "leaf");
  give(w, a1, "Health");
  w.cameras()[b] = CameraComponent{};
  w.startTween(Tween{a, kPropertyX, 0, 0, 0, 0, 10, 0, 1, 0});
  w.destroy(root);
  for (Entity e : {root, a, a1, b}) EXPECT_FALSE(w.isAlive(e));
  EXPECT_TRUE(w.isAlive(other));
  EXPECT_EQ(w.liveCount(), 1u);
  EXPECT_TRUE(w.findByName("leaf").isNull());
  EXPECT_FALSE(w.hasComponent(a1, key("Health")));
  EXPECT_TRUE(w.cameras().empty());
  EXPECT_TRUE(w.tweens().empty());
  // root held index 1, the lowest of the four freed slots, so the cursor goes back to 1.
  EXPECT_EQ(w.spawnCursor(), 1u);
}

TEST(WorldEntities, DestroyingAChildUnlinksItFromItsSiblings) {
  World w;
  Entity p = w.spawn(1), a = w.spawn(1), b = w.spawn(1), c = w.spawn(1);
  for (Entity e : {a, b, c}) ASSERT_TRUE(w.attach(e, p));
  w.destroy(b);
  EXPECT_EQ(indices(w.childrenOf(p.index)), (std::vector<uint32_t>{a.index, c.index}));
  w.destroy(a);
  EXPECT_EQ(indices(w.childrenOf(p.index)), (std::vector<uint32_t>{c.index}));
  // Losing the last child: a new one still goes to the end of the list.
  Entity d = w.spawn(1), e = w.spawn(1);
  ASSERT_TRUE(w.attach(d, p));
  // d leaves from the end, so the end moves back to c and e is linked after c. When d returns it
  // goes last: the order is that of attachment, not of spawning, since d was spawned before e.
  w.detach(d);
  ASSERT_TRUE(w.attach(e, p));
  ASSERT_TRUE(w.attach(d, p));
  EXPECT_EQ(indices(w.childrenOf(p.index)), (std::vector<uint32_t>{c.index, e.index, d.index}));
  // Now the last child and then the first one go, which leaves e as both ends of the list; f has
  // to be linked behind it.
  w.destroy(d);
  w.destroy(c);
  Entity f = w.spawn(1);
  ASSERT_TRUE(w.attach(f, p));
  EXPECT_EQ(indices(w.childrenOf(p.index)), (std::vector<uint32_t>{e.index, f.index}));
  // destroyTree on a child unlinks it as destroy does.
  w.destroyTree(e);
  EXPECT_EQ(indices(w.childrenOf(p.index)), (std::vector<uint32_t>{f.index}));
}

TEST(WorldEntities, DeepChainIsDestroyedWithoutRecursion) {
  World w;
  Entity root = w.spawn(1), last = root;
  for (int i = 0; i < 30000; ++i) {
    Entity next = w.spawn(1);
    ASSERT_TRUE(w.attach(next, last));
    last = next;
  }
  // Depth is kept in 8 bits and wraps: 30000 is 117 * 256 + 48, so the last entity reports 48. It
  // is no measure of the real depth in chains longer than 255 levels.
  EXPECT_EQ(w.depthOf(last.index), uint8_t(30000 % 256));
  w.destroy(root);
  EXPECT_EQ(w.liveCount(), 0u);
}

TEST(WorldEntities, ReparentingMovesTheEntityAndItsDepthAndVisibilityFollow) {
  World w;
  Entity p1 = w.spawn(1), p2 = w.spawn(1), mid = w.spawn(1), c = w.spawn(1), g = w.spawn(1), x = w.spawn(1);
  ASSERT_TRUE(w.attach(mid, p2));
  ASSERT_TRUE(w.attach(x, mid));
  ASSERT_TRUE(w.attach(c, p1));
  ASSERT_TRUE(w.attach(g, c));
  w.setVisible(p2.index, false);
  EXPECT_EQ(w.depthOf(g.index), 2u);
  // c drops from depth 1 to 2 and takes g along from 2 to 3, so the whole moved subtree is
  // updated. c is added behind x, which was there first.
  ASSERT_TRUE(w.attach(c, mid));
  EXPECT_TRUE(w.childrenOf(p1.index).empty());
  EXPECT_EQ(indices(w.childrenOf(mid.index)), (std::vector<uint32_t>{x.index, c.index}));
  EXPECT_EQ(w.parentOf(c.index), mid);
  EXPECT_EQ(w.depthOf(c.index), 2u);
  EXPECT_EQ(w.depthOf(g.index), 3u);
  EXPECT_FALSE(w.isShown(c.index));
  EXPECT_FALSE(w.isShown(g.index));
  EXPECT_TRUE(w.isVisible(g.index));
  w.detach(c);
  EXPECT_TRUE(w.parentOf(c.index).isNull());
  EXPECT_EQ(w.depthOf(c.index), 0u);
  EXPECT_EQ(w.depthOf(g.index), 1u);
  EXPECT_TRUE(w.isShown(g.index));
  EXPECT_EQ(indices(w.childrenOf(mid.index)), (std::vector<uint32_t>{x.index}));
}

TEST(WorldEntities, AttachingUnderItselfOrADescendantIsRefused) {
  World w;
  Entity a = w.spawn(1), b = w.spawn(1), c = w.spawn(1), d = w.spawn(1);
  ASSERT_TRUE(w.attach(b, a));
  ASSERT_TRUE(w.attach(c, b));
  struct Case {
    const char* what;
    Entity child, parent;
    bool allowed;
  };
  Entity stale{d.index, d.generation + 1};
  const Case cases[] = {
      {"itself", a, a, false},
      {"its child", a, b, false},
      {"its grandchild", a, c, false},
      {"a leaf under itself", c, c, false},
      {"a null parent", d, Entity{}, false},
      {"a stale parent", d, stale, false},
      {"a stale child", stale, a, false},
      {"an unrelated entity", d, c, true},
      {"its own ancestor's sibling", c, d, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // canAttach only answers and links nothing, so each row is judged against the same tree, a
    // over b over c with d alone. That is why d under c and c under d can both be allowed; doing
    // both would close a loop.
    EXPECT_EQ(w.canAttach(k.child, k.parent), k.allowed);
  }
  EXPECT_FALSE(w.attach(a, c));
  // Nothing changed: the tree is as before.
  EXPECT_TRUE(w.parentOf(a.index).isNull());
  EXPECT_EQ(w.parentOf(c.index), b);
  EXPECT_EQ(w.depthOf(c.index), 2u);
}

TEST(WorldEntities, HidingAParentHidesDescendantsAndShowingRestoresTheirOwnVisibility) {
  World w;
  Entity p = w.spawn(1), a = w.spawn(1), b = w.spawn(1), b1 = w.spawn(1);
  ASSERT_TRUE(w.attach(a, p));
  ASSERT_TRUE(w.attach(b, p));
  ASSERT_TRUE(w.attach(b1, b));
  // a is hidden by its own flag before p hides the whole family, so that showing p again must
  // bring back b and b1 but not a.
  w.setVisible(a.index, false);
  w.setVisible(p.index, false);
  for (Entity e : {p, a, b, b1}) EXPECT_FALSE(w.isShown(e.index));
  EXPECT_TRUE(w.isVisible(b.index));
  EXPECT_TRUE(w.isVisible(b1.index));
  w.setVisible(p.index, true);
  EXPECT_TRUE(w.isShown(p.index));
  EXPECT_FALSE(w.isShown(a.index));
  EXPECT_TRUE(w.isShown(b.index));
  EXPECT_TRUE(w.isShown(b1.index));
  // A child attached under a hidden parent is hidden too.
  Entity late = w.spawn(1);
  w.setVisible(p.index, false);
  ASSERT_TRUE(w.attach(late, p));
  EXPECT_FALSE(w.isShown(late.index));
  EXPECT_TRUE(w.isVisible(late.index));
}

TEST(WorldEntities, NamesFindTheLowestIndexAndEmptyNamesRemove) {
  World w;
  Entity a = w.spawn(1), b = w.spawn(1), c = w.spawn(1);
  // c gets the name first, so finding b shows that the lower index wins and not the earlier call.
  // Once b's name is emptied, the search falls through to c.
  w.setName(c, "hero");
  w.setName(b, "hero");
  w.setName(a, "villain");
  EXPECT_EQ(w.findByName("hero"), b);
  EXPECT_TRUE(w.findByName("").isNull());
  EXPECT_TRUE(w.findByName("Hero").isNull());
  w.setName(b, "");
  EXPECT_EQ(w.nameOf(b), "");
  EXPECT_EQ(w.findByName("hero"), c);
  w.setName(c, "hero2");
  EXPECT_EQ(w.nameOf(c), "hero2");
}

TEST(WorldEntities, StoredValuesStartEmptyWithEightBuckets) {
  World w;
  EXPECT_TRUE(w.storedValues().empty());
  EXPECT_GE(w.storedValues().bucket_count(), 8u);
  EXPECT_EQ(w.storedValues().max_load_factor(), 1.0f);
  EXPECT_FALSE(w.storedValuesChanged());
}

TEST(WorldCopies, KeptCopyStaysUnchangedWhileTheLiveWorldGoesOn) {
  World live;
  live.setNameHashHook(hashHook());
  ASSERT_TRUE(declare(live, "Pos", {{"x", kFieldFloat}, {"y", kFieldFloat}}));
  Entity a = spawnAt(live, 1, 2), b = spawnAt(live, 3, 4);
  ASSERT_TRUE(live.attach(b, a));
  give(live, a, "Pos");
  live.setName(a, "a");
  live.log(kLogScript, "hello", 0);
  live.storedValues()["best"] = StoredValue{StoredValue::Int, 7, 0, "", false};
  live.markStoredValuesChanged();
  live.startTween(Tween{a, kPropertyX, 0, 0, 0, 0, 100, 0, 1, 0});

  World kept(live);
  World assigned;
  // The target already holds an entity; the assignment has to replace it, so the live count below
  // is 2 and not 3.
  spawnAt(assigned, 9, 9);
  assigned = live;

  // Destroying a takes its child b with it, so a copy that shared storage with live would lose
  // both entities, the name, the component and the tween.
  live.destroy(a);
  live.spawn(5);
  live.storedValues().clear();
  live.log(kLogScript, "later", 0);
  live.tickTweens(0.5f);

  for (const World* k : {&kept, &assigned}) {
    EXPECT_TRUE(k->isAlive(a));
    EXPECT_TRUE(k->isAlive(b));
    EXPECT_EQ(k->parentOf(b.index), a);
    EXPECT_EQ(k->nameOf(a), "a");
    EXPECT_TRUE(k->hasComponent(a, key("Pos")));
    EXPECT_EQ(k->consoleLines().size(), 1u);
    // The counter starts at 0 and one line was logged before the copies; the later line must not
    // move it.
    EXPECT_EQ(k->nextLineNumber(), 1u);
    EXPECT_EQ(k->storedValues().at("best").intValue, 7);
    EXPECT_TRUE(k->storedValuesChanged());
    ASSERT_EQ(k->tweens().size(), 1u);
    EXPECT_EQ(k->tweens()[0].elapsed, 0.0f);
    EXPECT_EQ(k->transform(a.index).x, 1.0f);
    EXPECT_TRUE(k->nameHashHook().installed());
    EXPECT_EQ(k->liveCount(), 2u);
  }
}

TEST(WorldCopies, CopyAnswersNearLikeTheOriginalAfterTheOriginalIsGone) {
  auto original = std::make_unique<World>();
  for (int i = 0; i < 40; ++i) spawnAt(*original, float(i * 7 % 50), float(i * 13 % 60));
  std::vector<Entity> before, after;
  original->near(20, 20, 15, QuerySpec{}, before);
  World copy(*original);
  World assigned;
  assigned.near(0, 0, 1, QuerySpec{}, after);  // builds its own index first
  assigned = *original;
  original.reset();
  copy.near(20, 20, 15, QuerySpec{}, after);
  EXPECT_EQ(after, before);
  assigned.near(20, 20, 15, QuerySpec{}, after);
  EXPECT_EQ(after, before);
  // Two empty lists would also be equal; this makes sure the comparison had something to compare.
  EXPECT_FALSE(before.empty());
}

// Releasing a kept frame moves an empty World over it: the target's near
// index stays its own and only goes stale, and answers for the new content.
TEST(WorldCopies, AWorldMovedOverAnotherKeepsItsOwnIndexStale) {
  World target;
  for (int i = 0; i < 30; ++i) spawnAt(target, float(i), 0);
  std::vector<Entity> found;
  target.near(0, 0, 100, QuerySpec{}, found);
  ASSERT_EQ(found.size(), 30u);
  ASSERT_EQ(target.nearIndex().rebuildCount, 1u);
  World source;
  const Entity only = spawnAt(source, 5, 5);
  source.near(5, 5, 1, QuerySpec{}, found);  // the source's own index, built once
  target = std::move(source);
  EXPECT_EQ(target.nearIndex().valid, 0);
  EXPECT_EQ(target.nearIndex().rebuildCount, 1u);
  // The stale index describes 30 entities that are gone, so the query rebuilds it first, which
  // makes the count 2, and finds just the one moved in.
  target.near(0, 0, 100, QuerySpec{}, found);
  EXPECT_EQ(found, std::vector<Entity>{only});
  EXPECT_EQ(target.nearIndex().rebuildCount, 2u);
  EXPECT_EQ(target.liveCount(), 1u);
}
