// Queries: world.all with each kind of driver, the visit counter, the
// subtree walk of the entity method all, and world.near with moved entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/world/world_test_support.h"

using namespace world_test;

namespace {

// Twenty entities; A on every second, B on every third, C on 5 and 10.
struct Scene {
  World w;
  std::vector<Entity> es;
  Scene() {
    declare(w, "A");
    declare(w, "B", {{"n", kFieldInt}});
    declare(w, "C");
    for (int i = 1; i <= 20; ++i) es.push_back(w.spawn(1));
    for (Entity e : es) {
      if (e.index % 2 == 0) give(w, e, "A");
      if (e.index % 3 == 0) give(w, e, "B");
      if (e.index == 5 || e.index == 10) give(w, e, "C");
    }
  }
};

// What world.near must find: every live matching entity within the radius
// by its world position, nearest first, ties by slot.
std::vector<Entity> nearBySearchingAll(const World& w, float x, float y, float r, const QuerySpec& spec) {
  std::vector<std::pair<double, uint32_t>> found;
  for (uint32_t slot = 1; slot < w.capacity(); ++slot) {
    if (w.handleAt(slot).isNull() || !w.matches(w.handleAt(slot), spec)) continue;
    const Point2 p = w.worldPosition(slot);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const double dx = double(p.x) - x, dy = double(p.y) - y;
    if (double(r) * double(r) >= dx * dx + dy * dy) found.push_back({dx * dx + dy * dy, slot});
  }
  std::sort(found.begin(), found.end());
  std::vector<Entity> handles;
  for (const auto& [d, slot] : found) handles.push_back(w.handleAt(slot));
  return handles;
}

}  // namespace

TEST(Queries, AllWithEachDriver) {
  Scene s;
  World& w = s.w;
  w.sprite(4).imageId = 1;
  w.sprite(6).imageId = 1;
  w.cameras()[s.es[9]];   // slot 10
  w.cameras()[s.es[11]];  // slot 12
  w.sounds()[s.es[5]];    // slot 6
  struct Case {
    const char* what;
    QuerySpec spec;
    std::vector<uint32_t> expected;
    uint64_t visits;
  };
  QuerySpec notB = with({"A"});
  without(notB, {"B", "Missing"});
  QuerySpec noSprite = with({"A"});
  without(noSprite, {}, kSpriteBit);
  const Case cases[] = {
      {"no names: every live entity", QuerySpec{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20},
      {"a missing pool matches nothing", with({"A", "Missing"}), {}, 0},
      {"smallest pool drives (C, walked and sorted)", with({"A", "C"}), {10}, 2},
      {"a large pool is flagged and scanned", with({"A"}), {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, 10},
      {"the smaller of two pools drives", with({"A", "B"}), {6, 12, 18}, 6},
      {"without names; a missing one is ignored", notB, {2, 4, 8, 10, 14, 16, 20}, 10},
      {"array built-ins never drive", with({}, kSpriteBit), {4, 6}, 20},
      {"without a built-in", noSprite, {2, 8, 10, 12, 14, 16, 18, 20}, 10},
      {"a map built-in drives when smaller", with({"A"}, kCameraBit), {10, 12}, 2},
      {"the first map built-in drives", with({}, kCameraBit | kSoundBit), {}, 1},
      {"an empty map driver stops at once", with({"A"}, kMeshBit), {}, 0},
  };
  std::vector<Entity> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.query(c.spec, out);
    EXPECT_EQ(indices(out), c.expected);
    EXPECT_EQ(w.queryVisits(), c.visits);
    for (Entity e : out) EXPECT_TRUE(w.matches(e, c.spec));
  }
}

TEST(Queries, ResultsComeInSlotOrderWhateverOrderCarriersWereAdded) {
  struct Case {
    const char* what;
    int carriers;  // the last this many of 200 entities carry R, added last slot first
  };
  const Case cases[] = {
      {"few carriers, sorted", 5},
      {"most carriers, put in order by slot", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    declare(w, "R", {{"n", kFieldInt}});
    std::vector<Entity> es;
    for (int i = 0; i < 200; ++i) es.push_back(w.spawn(1));
    for (int i = 199; i >= 200 - c.carriers; --i) give(w, es[size_t(i)], "R");
    // A removal moves the last carrier into the freed place of the dense order.
    w.pool(key("R"))->remove(es[199]);
    for (int i = 200 - c.carriers; i < 199; i += 3) w.sprite(es[size_t(i)].index).imageId = 1;
    std::vector<uint32_t> all, sprites;
    for (int i = 200 - c.carriers; i < 199; ++i) {
      all.push_back(es[size_t(i)].index);
      if ((i - (200 - c.carriers)) % 3 == 0) sprites.push_back(es[size_t(i)].index);
    }
    std::vector<Entity> out;
    w.query(with({"R"}), out);
    EXPECT_EQ(indices(out), all);
    EXPECT_EQ(w.queryVisits(), uint64_t(c.carriers - 1));
    w.query(with({"R"}, kSpriteBit), out);
    EXPECT_EQ(indices(out), sprites);
    // The marks behind the ordering are all cleared again: a second query agrees.
    w.query(with({"R"}), out);
    EXPECT_EQ(indices(out), all);
  }
}

TEST(Queries, DestroyedCarriersAreSkippedByTheDriverWalk) {
  Scene s;
  World& w = s.w;
  // A driver member whose handle is not live any more is walked but skipped.
  w.sounds()[Entity{3, 7}];
  w.sounds()[s.es[3]];
  std::vector<Entity> out;
  w.query(with({}, kSoundBit), out);
  EXPECT_EQ(indices(out), (std::vector<uint32_t>{4}));
  EXPECT_EQ(w.queryVisits(), 2u);
}

TEST(Queries, MatchesIgnoresLiveness) {
  Scene s;
  Entity gone = s.es[1];
  EXPECT_TRUE(s.w.matches(gone, with({"A"})));
  EXPECT_FALSE(s.w.matches(gone, with({"A", "Missing"})));
  QuerySpec q = with({"A"});
  without(q, {"A"});
  EXPECT_FALSE(s.w.matches(gone, q));
}

TEST(Queries, SubtreeWalkIsPreOrder) {
  World w;
  declare(w, "T");
  Entity root = w.spawn(1), a = w.spawn(1), a1 = w.spawn(1), b = w.spawn(1), outside = w.spawn(1);
  ASSERT_TRUE(w.attach(a, root));
  ASSERT_TRUE(w.attach(a1, a));
  ASSERT_TRUE(w.attach(b, root));
  auto walk = [&](const QuerySpec& q, Entity from, bool self) {
    std::vector<uint32_t> seen;
    for (Entity e = w.nextInSubtree(q, from, Entity{}, self); !e.isNull(); e = w.nextInSubtree(q, from, e, self))
      seen.push_back(e.index);
    return seen;
  };
  EXPECT_EQ(walk(QuerySpec{}, root, false), (std::vector<uint32_t>{a.index, a1.index, b.index}));
  EXPECT_EQ(walk(QuerySpec{}, root, true), (std::vector<uint32_t>{root.index, a.index, a1.index, b.index}));
  EXPECT_EQ(walk(QuerySpec{}, a, false), (std::vector<uint32_t>{a1.index}));
  EXPECT_EQ(walk(QuerySpec{}, a1, false), (std::vector<uint32_t>{}));
  give(w, b, "T");
  give(w, outside, "T");
  EXPECT_EQ(walk(with({"T"}), root, true), (std::vector<uint32_t>{b.index}));
  EXPECT_EQ(walk(with({"Missing"}), root, true), (std::vector<uint32_t>{}));
}

TEST(Near, RadiusTiesAndBadArguments) {
  World w;
  Entity centre = spawnAt(w, 10, 10), east = spawnAt(w, 13, 14), west = spawnAt(w, 7, 6), far = spawnAt(w, 100, 0);
  (void)far;
  struct Case {
    const char* what;
    float x, y, radius;
    std::vector<uint32_t> expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"radius 0 finds what is exactly at the point", 10, 10, 0, {centre.index}},
      {"ties come out in slot order", 10, 10, 5, {centre.index, east.index, west.index}},
      {"just short of the ties", 10, 10, 4.99f, {centre.index}},
      {"a negative radius finds nothing", 10, 10, -1, {}},
      {"a NaN radius finds nothing", 10, 10, nan, {}},
      {"a NaN point finds nothing", nan, 10, 5, {}},
      {"an infinite point finds nothing", inf, 10, 5, {}},
      {"an infinite radius finds everything, nearest first", 100, 0, inf, {4, 2, 1, 3}},
  };
  std::vector<Entity> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.near(c.x, c.y, c.radius, QuerySpec{}, out);
    EXPECT_EQ(indices(out), c.expected);
  }
}

// The finds' sort against a plain sort by distance, then slot: every size
// of a query up to a few dozen and two much larger, with few distinct
// distances (many ties broken by slot) or many, finds already in order or
// in reverse, and reaches just the farthest find, beyond it, and none.
TEST(Near, FindsSortNearestFirstTiesBySlot) {
  std::mt19937_64 random(7);
  NearSortScratch scratch;
  const auto plainOrder = [](const NearResult& a, const NearResult& b) {
    return a.distanceBits != b.distanceBits ? a.distanceBits < b.distanceBits
                                            : a.slotAndGeneration < b.slotAndGeneration;
  };
  std::vector<size_t> sizes;
  for (size_t n = 0; n <= 70; ++n) sizes.push_back(n);
  for (size_t n : {127, 128, 129}) sizes.push_back(n);
  sizes.push_back(1000);
  sizes.push_back(40000);
  for (size_t n : sizes)
    for (int shape = 0; shape < 5; ++shape) {
      SCOPED_TRACE("count " + std::to_string(n) + ", shape " + std::to_string(shape));
      std::vector<NearResult> items(n);
      double farthest = 0;
      for (size_t k = 0; k < n; ++k) {
        const double d2 = shape == 0 ? double(random() % 3) : double(random() % 100000) / 7;
        farthest = std::max(farthest, d2);
        // Slots distinct, as an entity is found once; generations any.
        items[k] = {std::bit_cast<uint64_t>(d2), uint64_t(k * 7 + 1) << 32 | (random() & 0xFFFFFFFFu)};
      }
      std::shuffle(items.begin(), items.end(), random);
      if (shape == 2) std::sort(items.begin(), items.end(), plainOrder);
      if (shape == 3) std::sort(items.rbegin(), items.rend(), plainOrder);
      const double reach = shape == 4 ? std::numeric_limits<double>::infinity() : shape == 1 ? 3 * farthest : farthest;
      std::vector<NearResult> expected = items;
      std::sort(expected.begin(), expected.end(), plainOrder);
      sortNearest(items.data(), items.size(), reach, scratch);
      ASSERT_EQ(items.size(), expected.size());
      for (size_t k = 0; k < n; ++k) {
        ASSERT_EQ(items[k].distanceBits, expected[k].distanceBits) << "at " << k;
        ASSERT_EQ(items[k].slotAndGeneration, expected[k].slotAndGeneration) << "at " << k;
      }
    }
}

TEST(Near, UsesWorldPositionsThroughParents) {
  World w;
  Entity parent = spawnAt(w, 100, 0);
  w.transform(parent.index).rotation = 90;
  w.transform(parent.index).scaleX = 2;
  w.transform(parent.index).scaleY = 2;
  Entity child = spawnAt(w, 5, 0);
  ASSERT_TRUE(w.attach(child, parent));
  Point2 p = w.worldPosition(child.index);
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 10, 1e-4);
  std::vector<Entity> out;
  w.near(100, 10, 0.01f, QuerySpec{}, out);
  EXPECT_EQ(indices(out), (std::vector<uint32_t>{child.index}));
}

TEST(Near, MovedEntitiesAreFoundWhereTheyAreNow) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 300; ++i) es.push_back(spawnAt(w, float(i * 10), 0));
  std::vector<Entity> out;
  w.invalidateNear();
  w.near(0, 0, 1, QuerySpec{}, out);
  ASSERT_EQ(w.nearIndex().rebuildCount, 1u);
  // A script moves one entity: the next near of the frame sees it there.
  w.transform(es[5].index).x = 1000.5f;
  w.markMoved(es[5]);
  w.near(1000, 0, 1, QuerySpec{}, out);
  EXPECT_EQ(indices(out), (std::vector<uint32_t>{es[100].index, es[5].index}));
  w.near(50, 0, 1, QuerySpec{}, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(w.nearIndex().rebuildCount, 1u);
  // A destroyed entity is found no more, its slot's next one at its own place.
  w.destroy(es[7]);
  Entity reborn = spawnAt(w, -500, 0);
  ASSERT_EQ(reborn.index, es[7].index);
  w.near(70, 0, 1, QuerySpec{}, out);
  EXPECT_TRUE(out.empty());
  w.near(-500, 0, 1, QuerySpec{}, out);
  EXPECT_EQ(out, (std::vector<Entity>{reborn}));
  EXPECT_EQ(w.nearIndex().rebuildCount, 1u);
  // Both took free entries of the cells they went to.
  EXPECT_TRUE(w.nearIndex().moved.empty());
}

TEST(Near, MovingMoreEntitiesOutOfTheirCellsThanFindPlacesForcesARebuild) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 300; ++i) es.push_back(spawnAt(w, float(i), 0));
  std::vector<Entity> out;
  w.near(0, 0, 1, QuerySpec{}, out);
  ASSERT_EQ(w.nearIndex().rebuildCount, 1u);
  // Far out of their cells, all into the last one, which has few free entries.
  for (Entity e : es) w.transform(e.index).x = 5000.0f + float(e.index);
  for (int i = 0; i < 256; ++i) w.markMoved(es[i]);
  EXPECT_EQ(w.nearIndex().valid, 1);
  w.markMoved(es[0]);  // already listed
  EXPECT_EQ(w.nearIndex().moved.size(), 256u);
  EXPECT_EQ(w.nearIndex().valid, 1);
  for (size_t i = 256; i < es.size(); ++i) w.markMoved(es[i]);
  EXPECT_EQ(w.nearIndex().valid, 0);
  w.near(5010, 0, 1.5f, QuerySpec{}, out);
  EXPECT_EQ(indices(out), (std::vector<uint32_t>{es[9].index, es[8].index, es[10].index}));
  EXPECT_EQ(w.nearIndex().rebuildCount, 2u);
  EXPECT_TRUE(w.nearIndex().moved.empty());
}

// Entities that wrap from one edge of the world to the other land in a
// full cell: they take the free entries of the cells around it rather than
// being tested by every query, and queries there still find them all.
TEST(Near, EntitiesJumpingIntoAFullCellTakeFreeEntriesAroundIt) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 400; ++i) es.push_back(spawnAt(w, float(i % 40), float(i / 40)));
  std::vector<Entity> out;
  w.near(0, 0, 1, QuerySpec{}, out);
  ASSERT_EQ(w.nearIndex().rebuildCount, 1u);
  // The right column's twenty (two columns' worth) go to one point at the left edge.
  int jumped = 0;
  for (Entity e : es) {
    Transform& t = w.transform(e.index);
    if (t.x < 38) continue;
    t.x = 0.25f;
    t.y = 4.5f;
    w.markMoved(e);
    ++jumped;
  }
  ASSERT_EQ(jumped, 20);
  for (const Point2 at : {Point2{0.25f, 4.5f}, Point2{0, 4}, Point2{2.5f, 6.5f}, Point2{3, 2}, Point2{39, 4}}) {
    for (const float r : {0.0f, 0.5f, 2.0f, 3.0f}) {
      SCOPED_TRACE(testing::Message() << at.x << ", " << at.y << " within " << r);
      w.near(at.x, at.y, r, QuerySpec{}, out);
      EXPECT_EQ(out, nearBySearchingAll(w, at.x, at.y, r, QuerySpec{}));
    }
  }
  w.near(0.25f, 4.5f, 0, QuerySpec{}, out);
  EXPECT_EQ(out.size(), 20u);
  EXPECT_TRUE(w.nearIndex().moved.empty());
  EXPECT_EQ(w.nearIndex().rebuildCount, 1u);
}

// Every query finds what a search over every live entity finds while
// entities move a little or far, are destroyed, and their slots are reused
// under a new generation, children follow their parents, and frames end.
TEST(Near, AgreesWithASearchOverEveryEntityUnderRandomChanges) {
  World w;
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> coordinate(-50, 250), step(-1.5f, 1.5f), radius(0, 12);
  std::vector<Entity> live;
  // Each draw into a named local: a call's arguments are worked out in
  // another order by another compiler.
  const auto spawnSomewhere = [&] {
    const float x = coordinate(rng), y = coordinate(rng);
    live.push_back(spawnAt(w, x, y));
  };
  for (int i = 0; i < 400; ++i) spawnSomewhere();
  const auto searched = [&](float x, float y, float r) { return nearBySearchingAll(w, x, y, r, QuerySpec{}); };
  std::vector<Entity> out;
  size_t found = 0;
  for (int op = 0; op < 20000; ++op) {
    SCOPED_TRACE(op);
    const uint32_t roll = rng() % 100;
    Entity e = live[rng() % live.size()];
    Transform& t = w.transform(e.index);
    if (roll < 55) {
      t.x += step(rng);
      t.y += step(rng);
      w.markMoved(e);
    } else if (roll < 62) {
      t.x = coordinate(rng);
      t.y = roll == 61 ? std::numeric_limits<float>::infinity() : coordinate(rng);
      w.markMoved(e);
    } else if (roll < 66) {
      w.destroy(e);
      live.erase(std::remove_if(live.begin(), live.end(), [&](Entity k) { return !w.isAlive(k); }), live.end());
      while (live.size() < 400) spawnSomewhere();
    } else if (roll < 68) {
      w.attach(e, live[rng() % live.size()]);
    } else if (roll < 69) {
      w.detach(e);
    } else if (roll < 70) {
      w.invalidateNear();
    } else {
      const float x = t.x + step(rng), y = t.y + step(rng), r = radius(rng);
      w.near(x, y, r, QuerySpec{}, out);
      ASSERT_EQ(out, searched(x, y, r));
      found += out.size();
    }
  }
  EXPECT_GT(found, 5000u);
  EXPECT_GT(w.nearIndex().rebuildCount, 10u);
}

// A game loop moves every entity a little and asks who is near every few
// entities: the moves within a cell keep the grid, and each query finds
// every entity where it is now, as a search over all of them does.
TEST(Near, SmallMovesBetweenQueriesKeepTheGridAndAreFoundWhereTheyAreNow) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 2000; ++i) es.push_back(spawnAt(w, float(i % 200), float(i / 200) * 3.0f));
  std::vector<Entity> out;
  w.near(0, 0, 1, QuerySpec{}, out);
  ASSERT_EQ(w.nearIndex().rebuildCount, 1u);
  size_t found = 0;
  for (int frame = 0; frame < 3; ++frame) {
    for (size_t i = 0; i < es.size(); ++i) {
      Transform& t = w.transform(es[i].index);
      t.x += 0.75f;
      t.y += i % 3 == 0 ? 0.5f : -0.25f;
      w.markMoved(es[i]);
      if (i % 10 != 0) continue;
      w.near(t.x, t.y, 2.5f, QuerySpec{}, out);
      std::vector<std::pair<double, uint32_t>> by_distance;
      for (const Entity& e : es) {
        const double dx = double(w.transform(e.index).x) - t.x, dy = double(w.transform(e.index).y) - t.y;
        if (dx * dx + dy * dy <= 2.5 * 2.5) by_distance.push_back({dx * dx + dy * dy, e.index});
      }
      std::sort(by_distance.begin(), by_distance.end());
      std::vector<uint32_t> expected_indices;
      for (const auto& [d, index] : by_distance) expected_indices.push_back(index);
      ASSERT_EQ(indices(out), expected_indices) << "frame " << frame << ", entity " << i;
      found += out.size();
    }
  }
  EXPECT_GT(found, 600u * 3u);
  // Entities crossing into other cells were kept apart, few enough to keep the grid.
  EXPECT_LE(w.nearIndex().rebuildCount, 3u);
}

// Entities on a lattice of whole and half coordinates either side of zero,
// some two to a point: many finds tie on distance, many lie exactly on cell
// edges, and a query finds none, one, a few or hundreds. Every case finds
// what a search over every entity finds, on the grid as built, after every
// entity moved half a cell (some into other cells) and after they moved back.
TEST(Near, TiesCellEdgesNegativeCoordinatesAndLargeCountsAgreeWithASearchOverEveryEntity) {
  World w;
  declare(w, "Coin");
  std::vector<Entity> es;
  for (int row = -12; row <= 12; ++row)
    for (int column = -20; column <= 20; ++column) {
      es.push_back(spawnAt(w, float(column) * (row % 2 == 0 ? 1.0f : 0.5f), float(row)));
      if (es.size() % 3 == 0) give(w, es.back(), "Coin");
      if ((row + column) % 7 == 0) es.push_back(spawnAt(w, float(column), float(row)));  // the same point
    }
  QuerySpec coins = with({"Coin"}), notCoins;
  without(notCoins, {"Coin"});
  struct Case {
    const char* what;
    float x, y, radius;
    const QuerySpec* spec;
  };
  const QuerySpec all;
  const Case cases[] = {
      {"radius 0 on a point of two", 0, 0, 0, &all},
      {"radius 0 between points", 0.25f, 0.25f, 0, &all},
      {"four ties at distance 1", 3, 2, 1, &all},
      {"ties at half coordinates", -3.5f, -3, 1.5f, &all},
      {"negative corner", -20, -12, 2.5f, &all},
      {"on a cell edge", -16, 8, 4, &all},
      {"a hundred or so", 1, -1, 6, &all},
      {"hundreds", 0, 0, 15, &all},
      {"every entity", 0, 0, 100, &all},
      {"outside the lattice", 40, 40, 3, &all},
      {"with a component", 2, 3, 5, &coins},
      {"without it", 2, 3, 5, &notCoins},
  };
  std::vector<Entity> out;
  const auto check = [&](const char* when) {
    size_t found = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + ": " + c.what);
      w.near(c.x, c.y, c.radius, *c.spec, out);
      EXPECT_EQ(out, nearBySearchingAll(w, c.x, c.y, c.radius, *c.spec));
      found += out.size();
    }
    EXPECT_GT(found, es.size() + 500);
  };
  check("as built");
  ASSERT_GT(w.nearIndex().cellSize, 0);
  const float half = float(w.nearIndex().cellSize) / 2;
  const auto moveAll = [&](float dx, float dy) {
    for (Entity e : es) {
      w.transform(e.index).x += dx;
      w.transform(e.index).y += dy;
      w.markMoved(e);
    }
  };
  moveAll(half, -half);
  check("moved half a cell");
  moveAll(-half, half);
  check("moved back");
}

TEST(Near, HugeCoordinatesDoubleTheCellUntilTheGridFits) {
  World w;
  Entity a = spawnAt(w, -1e7f, -1e7f), b = spawnAt(w, 1e7f, 1e7f), c = spawnAt(w, 3e38f, 0);
  Entity bad = spawnAt(w, std::numeric_limits<float>::infinity(), 0);
  (void)bad;
  std::vector<Entity> out;
  w.near(1e7f, 1e7f, 1, QuerySpec{}, out);
  EXPECT_EQ(out, (std::vector<Entity>{b}));
  const NearIndex& ni = w.nearIndex();
  EXPECT_LE(int64_t(ni.columns) * ni.rows, 65536);
  EXPECT_GT(ni.cellSize, 32.0);
  // The infinite one is not indexed.
  EXPECT_EQ(std::count_if(ni.cellEntries.begin(), ni.cellEntries.end(), [](const NearEntry& e) { return e.index != 0; }), 3);
  w.near(-1e7f, -1e7f, 0, QuerySpec{}, out);
  EXPECT_EQ(out, (std::vector<Entity>{a}));
  w.near(3e38f, 0, 0, QuerySpec{}, out);
  EXPECT_EQ(out, (std::vector<Entity>{c}));
}

TEST(Near, FiltersByComponents) {
  World w;
  declare(w, "Coin");
  Entity a = spawnAt(w, 0, 0), b = spawnAt(w, 1, 0);
  spawnAt(w, 2, 0);
  give(w, b, "Coin");
  std::vector<Entity> out;
  w.near(0, 0, 10, with({"Coin"}), out);
  EXPECT_EQ(out, (std::vector<Entity>{b}));
  QuerySpec notCoin;
  without(notCoin, {"Coin"});
  w.near(0, 0, 1.5f, notCoin, out);
  EXPECT_EQ(out, (std::vector<Entity>{a}));
  w.near(0, 0, 10, with({"Missing"}), out);
  EXPECT_TRUE(out.empty());
}

TEST(Near, EmptyWorldHasNoGrid) {
  World w;
  std::vector<Entity> out;
  w.near(0, 0, 100, QuerySpec{}, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(w.nearIndex().columns, 0);
  Entity e = spawnAt(w, 3, 3);  // spawned after the rebuild: found through the moved list
  w.near(0, 0, 100, QuerySpec{}, out);
  EXPECT_EQ(out, (std::vector<Entity>{e}));
}
