// Components: presence by bit, removal, script component layouts and rows,
// the entity-to-row index, and the suggestion for misspelt names.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "tests/engine/world/world_test_support.h"

using namespace world_test;

// Offsets are the running sum of the widths before them, 4 + 4 + 4 + 32 + 8 = 52, with no padding.
// The entity field therefore starts at 44, which is not a multiple of 8, so field bytes have to be
// copied with memcpy and not read through a typed pointer.
TEST(Components, LayoutOfEveryFieldKind) {
  const FieldDeclaration fields[] = {
      {"i", kFieldInt}, {"f", kFieldFloat}, {"b", kFieldBool}, {"s", kFieldStr}, {"e", kFieldEntity}};
  auto pool = layoutComponentPool("Mixed", fields, hashHook());
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->rowSize(), 52u);
  const uint32_t offsets[] = {0, 4, 8, 12, 44};
  const uint32_t widths[] = {4, 4, 4, 32, 8};
  ASSERT_EQ(pool->fields().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(pool->fields()[i].offset, offsets[i]);
    EXPECT_EQ(pool->fields()[i].width, widths[i]);
    EXPECT_EQ(pool->fields()[i].nameHash, uint32_t(key(fields[i].name)));
  }
  EXPECT_STREQ(pool->fields()[3].name, "s");
  EXPECT_EQ(pool->name(), "Mixed");
}

// Eight str fields of 32 bytes make 256 and still get a pool, while a ninth makes 288 and gets
// none, so the limit itself is allowed. Those fields also share one name, which shows that the
// layout accepts duplicate names. A list without fields is valid and gives a tag.
TEST(Components, RowLimitAndUnknownKinds) {
  struct Case {
    const char* what;
    std::vector<FieldDeclaration> fields;
    bool pooled;
  };
  const Case cases[] = {
      {"eight str fields, exactly 256 bytes", std::vector<FieldDeclaration>(8, {"s", kFieldStr}), true},
      {"nine str fields, 288 bytes", std::vector<FieldDeclaration>(9, {"s", kFieldStr}), false},
      {"an unknown kind", {{"x", 5}}, false},
      {"no fields: a tag", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(layoutComponentPool("C", c.fields, hashHook()).has_value(), c.pooled);
  }
}

TEST(Components, DestroyedCarriersRowsAreReusedLastFreedFirst) {
  World w;
  ASSERT_TRUE(declare(w, "Pos", {{"x", kFieldFloat}, {"y", kFieldFloat}}));
  ComponentPool& p = *w.pool(key("Pos"));
  std::vector<Entity> es;
  // Rows are handed out in order on a fresh pool, so es[i] sits in row i with x = i and y = 10 *
  // i. Five rows of 8 bytes give the 40 bytes checked below.
  for (int i = 0; i < 5; ++i) {
    es.push_back(w.spawn(1));
    uint8_t row[8];
    float x = float(i), y = float(10 * i);
    std::memcpy(row, &x, 4);
    std::memcpy(row + 4, &y, 4);
    p.add(es.back(), row);
  }
  EXPECT_EQ(p.data().size(), 40u);
  // Destroying an entity gives its row back to the pool without a call on the pool itself. The
  // order of these calls matters: it leaves the free list as 1, 3, 4, and later adds take from its
  // end.
  w.destroy(es[1]);
  w.destroy(es[3]);
  w.destroy(es[4]);
  EXPECT_EQ(p.freeRows(), (std::vector<uint32_t>{1, 3, 4}));
  Entity n1 = w.spawn(1), n2 = w.spawn(1);
  // An empty span asks for a zeroed row. n1 takes row 4 and n2 row 3, so the data stays at 40
  // bytes and row 1 remains free.
  p.add(n1, {});
  p.add(n2, {});
  EXPECT_EQ(p.data().size(), 40u);
  EXPECT_EQ(*p.index().find(n1), 4u);
  EXPECT_EQ(*p.index().find(n2), 3u);
  // The rows reused were zero-filled; an untouched carrier keeps its data.
  float x;
  // n1's row held x = 4 from es[4] before, so a zero here proves the row was cleared on reuse and
  // not just handed over.
  std::memcpy(&x, p.fieldBytes(n1, p.fields()[0]), 4);
  EXPECT_EQ(x, 0.0f);
  std::memcpy(&x, p.fieldBytes(es[2], p.fields()[1]), 4);
  EXPECT_EQ(x, 20.0f);
  // Row 1 is still allocated but on the free list; the lookup goes through the entity, so a
  // destroyed carrier gives null and not old bytes.
  EXPECT_EQ(p.fieldBytes(es[1], p.fields()[0]), nullptr);
}

// The second add finds the entity in the index and writes to the same 4-byte row. Appending
// instead would leave size at 2 or data at 8 bytes.
TEST(Components, AddingToACarrierOverwritesItsRow) {
  World w;
  ASSERT_TRUE(declare(w, "Hp", {{"hp", kFieldInt}}));
  ComponentPool& p = *w.pool(key("Hp"));
  Entity e = w.spawn(1);
  int32_t v = 3;
  p.add(e, {reinterpret_cast<uint8_t*>(&v), 4});
  v = 9;
  p.add(e, {reinterpret_cast<uint8_t*>(&v), 4});
  EXPECT_EQ(p.size(), 1u);
  EXPECT_EQ(p.data().size(), 4u);
  int32_t back;
  std::memcpy(&back, p.fieldBytes(e, p.fields()[0]), 4);
  EXPECT_EQ(back, 9);
}

// Setting a tag twice counts the carrier once. A tag has no row, so clearing it must put nothing
// on the free list; an entry there would name a row that does not exist. A key that was never
// declared simply reads as not carried.
TEST(Components, TagsAreCarriedWithoutRows) {
  World w;
  ASSERT_TRUE(declare(w, "Enemy"));
  ComponentPool& p = *w.pool(key("Enemy"));
  Entity e = w.spawn(1);
  p.setTag(e, true);
  p.setTag(e, true);
  EXPECT_TRUE(w.hasComponent(e, key("Enemy")));
  EXPECT_EQ(p.size(), 1u);
  EXPECT_TRUE(p.data().empty());
  p.setTag(e, false);
  EXPECT_FALSE(w.hasComponent(e, key("Enemy")));
  EXPECT_FALSE(w.hasComponent(e, key("Nothing")));
  EXPECT_TRUE(p.freeRows().empty());
}

// Declaring a name again succeeds, but the new pool starts empty even when the fields are the
// same, so entities that carried the component before no longer do.
TEST(Components, PoolUnderAnExistingKeyReplacesIt) {
  World w;
  ASSERT_TRUE(declare(w, "A"));
  Entity e = w.spawn(1);
  give(w, e, "A");
  ASSERT_TRUE(declare(w, "A"));
  EXPECT_FALSE(w.hasComponent(e, key("A")));
}

TEST(Components, StrFieldsKeepThirtyOneBytesAndWholeCharacters) {
  uint8_t field[32];
  struct Case {
    std::string text, stored;
  };
  // The field is 32 bytes with the last one kept for the terminator. With 30 letters the two-byte
  // character would need bytes 30 and 31, so the text is cut back to 30; with 29 letters it ends
  // at byte 30 and the stored text is exactly 31 bytes.
  const Case cases[] = {
      {std::string(40, 'a'), std::string(31, 'a')},
      {"short", "short"},
      {"", ""},
      // A two-byte character straddling the cut is left out whole.
      {std::string(30, 'b') + "\xC3\xA9" + "tail", std::string(30, 'b')},
      {std::string(29, 'c') + "\xC3\xA9" + "tail", std::string(29, 'c') + "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The field starts as nonzero filler so that the final zero must have been written by
    // setStrFieldText. Otherwise a missing terminator could pass on memory that happened to be
    // zero.
    std::memset(field, 0xAA, sizeof field);
    setStrFieldText(field, c.text);
    EXPECT_EQ(std::string(strFieldText(field)), c.stored);
    EXPECT_EQ(field[31], 0);
  }
}

namespace {

Sprite spriteOf(uint32_t image, float red) {
  Sprite s;
  s.imageId = image;
  s.color[0] = red;
  s.source[2] = s.source[3] = 16;
  return s;
}

// Compares every byte with a value-initialised record, so data left over in any field is noticed,
// including fields the tests never name.
bool allZero(const Sprite& s) {
  const Sprite zero{};
  return std::memcmp(&s, &zero, sizeof s) == 0;
}

bool allZero(const ShapeComponent& s) {
  const ShapeComponent zero{};
  return std::memcmp(&s, &zero, sizeof s) == 0;
}

}  // namespace

// Sprites and shapes are kept only for the slots that have one; whatever
// becomes of a slot's record, the slot must read as its own record or as
// none, never another slot's.
TEST(Components, SpriteAndShapeRecordsBelongToTheirSlotThroughRemovalDestroyReuseAndCopies) {
  World w;
  std::vector<Entity> es;
  for (int i = 0; i < 40; ++i) es.push_back(w.spawn(1));
  // Reads go through a const reference to pick the const overload, which answers with an all-zero
  // record for a slot that has none. The non-const overload gives a record to write to, so using
  // it for checks could change the presence under test.
  const World& read = w;
  EXPECT_TRUE(allZero(read.sprite(es[3].index)));
  // This reference is held while 39 more records are made and is written through afterwards.
  // Record storage must therefore not move existing records when it grows.
  Sprite& kept = w.sprite(es[0].index);
  kept = spriteOf(7, 0.5f);
  // Many records made after a reference was taken leave it good.
  for (size_t i = 1; i < es.size(); ++i) w.sprite(es[i].index) = spriteOf(uint32_t(100 + i), float(i));
  kept.color[1] = 0.25f;
  EXPECT_EQ(read.sprite(es[0].index).imageId, 7u);
  EXPECT_EQ(read.sprite(es[0].index).color[1], 0.25f);
  w.shape(es[5].index).kind = kShapeRect;
  w.shape(es[5].index).fill[0] = 1;

  // The copy must own its records: the writes to it below may not show in w, where es[1] still
  // reads 100 + 1 = 101. Later the removals in w may not reach the copy either.
  World copy = w;
  copy.sprite(es[1].index).imageId = 999;
  copy.shape(es[5].index).fill[0] = 0.5f;
  EXPECT_EQ(read.sprite(es[1].index).imageId, 101u);
  EXPECT_EQ(read.shape(es[5].index).fill[0], 1.0f);

  // Removing and destroying give records back; the slots read as none, and
  // the records made next, for other slots, start all zero.
  EXPECT_EQ(w.removeBuiltin(es[2], kSpriteBit), 1u);
  EXPECT_TRUE(allZero(read.sprite(es[2].index)));
  w.destroy(es[4]);
  w.destroy(es[5]);
  EXPECT_TRUE(allZero(read.sprite(es[4].index)));
  EXPECT_TRUE(allZero(read.shape(es[5].index)));
  Entity again = w.spawn(1);  // reuses the lowest freed slot
  EXPECT_EQ(again.index, es[4].index);
  EXPECT_TRUE(allZero(read.sprite(again.index)));
  EXPECT_TRUE(allZero(read.shape(again.index)));
  Entity fresh = w.spawn(1);
  // Here the non-const overload makes records for a slot that has just been taken, after three
  // entities gave theirs back. A recycled record must be cleared first, or it would show the image
  // or fill of its former slot.
  EXPECT_TRUE(allZero(w.sprite(fresh.index)));
  EXPECT_TRUE(allZero(w.shape(fresh.index)));
  // Entities from 6 on were not touched, so a record handed to two slots or moved by the removals
  // would show up as a wrong image number.
  for (size_t i = 6; i < es.size(); ++i) EXPECT_EQ(read.sprite(es[i].index).imageId, uint32_t(100 + i));
  // The copy kept its own.
  EXPECT_EQ(copy.sprite(es[4].index).imageId, 104u);
  EXPECT_EQ(copy.shape(es[5].index).kind, kShapeRect);
  EXPECT_EQ(copy.sprite(es[2].index).imageId, 102u);
}

// Sprite, body and shape are reached by slot index and count as present once a field is set, while
// cameras, sounds, music, maps, texts and meshes are entries keyed by the entity. hasBuiltin has
// to give one answer over both kinds of storage.
TEST(Components, BuiltinPresenceByBit) {
  World w;
  Entity e = w.spawn(1), bare = w.spawn(1);
  w.sprite(e.index).imageId = 3;
  w.body(e.index).present = 1;
  w.shape(e.index).kind = kShapeCircle;
  w.cameras()[e];
  w.sounds()[e];
  w.music()[e];
  w.gridMaps()[e];
  w.setText(e, TextComponent{}, "hi");
  w.meshes()[e];
  const uint32_t bits[] = {kSpriteBit, kBodyBit, kCameraBit, kSoundBit, kMusicBit,
                           kMapBit,    kTextBit, kShapeBit,  kMeshBit};
  for (uint32_t bit : bits) {
    SCOPED_TRACE(bit);
    EXPECT_TRUE(w.hasBuiltin(e, bit));
    EXPECT_FALSE(w.hasBuiltin(bare, bit));
  }
  // The query takes exactly one bit. Zero and combined bits are false even though e carries both a
  // sprite and a body, so callers must test bits one at a time.
  EXPECT_FALSE(w.hasBuiltin(e, 0));
  EXPECT_FALSE(w.hasBuiltin(e, kSpriteBit | kBodyBit));
  // Maps look up the full handle: an older generation does not carry it.
  EXPECT_FALSE(w.hasBuiltin(Entity{e.index, e.generation + 1}, kCameraBit));
  // The result is the number of components removed: 1 the first time, then 0, so repeating a
  // removal is harmless.
  for (uint32_t bit : bits) {
    SCOPED_TRACE(bit);
    EXPECT_EQ(w.removeBuiltin(e, bit), 1u);
    EXPECT_FALSE(w.hasBuiltin(e, bit));
    EXPECT_EQ(w.removeBuiltin(e, bit), 0u);
  }
  // The characters of a text are stored apart from its TextComponent, and removing the component
  // must drop them as well or they would pile up.
  EXPECT_TRUE(w.textContents().empty());
}

// An exact name gets no suggestion because nothing is misspelt, but a difference in case does:
// health gives Health. Two wrong letters are still close enough, as in Veloxxty for Velocity,
// while xyz is near nothing and gives an empty string.
TEST(Components, SuggestionsForMisspeltNames) {
  World w;
  ASSERT_TRUE(declare(w, "Health"));
  ASSERT_TRUE(declare(w, "Velocity"));
  struct Case {
    const char* typed;
    const char* suggestion;
  };
  const Case cases[] = {
      {"sprit", "sprite"},   {"Sprte", "sprite"},     {"camrea", "camera"}, {"xyz", ""},
      {"Health", ""},        {"health", "Health"},    {"Helth", "Health"},  {"Velocty", "Velocity"},
      {"Veloxxty", "Velocity"}, {"sond", "sound"},   {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(w.suggestComponent(c.typed), c.suggestion);
  }
}

// A slot holds one entity at a time: a handle of another generation of a
// held slot takes the entry over, and a stale handle finds nothing.
TEST(EntityRowMap, AgreesWithAMapBySlotUnderRandomChanges) {
  EntityRowMap m;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> oracle;  // slot: generation, row
  std::mt19937 rng(7);
  for (int step = 0; step < 20000; ++step) {
    // Slots run from 1 to 300 with three generations each, so handles often collide on a slot. The
    // seed is fixed and the braces evaluate left to right, so each run makes the same sequence of
    // changes.
    Entity e{uint32_t(1 + rng() % 300), uint32_t(rng() % 3)};
    switch (rng() % 3) {
      // Two of three draws insert, which keeps the map well filled. An insert replaces whatever
      // generation held the slot, just as the assignment to the oracle does.
      case 0:
      case 1:
        m.insert(e, uint32_t(step));
        oracle[e.index] = {e.generation, uint32_t(step)};
        break;
      // An erase counts only if the slot is held by that very generation; a stale handle must
      // return false and leave the entry alone.
      case 2: {
        auto it = oracle.find(e.index);
        const bool held = it != oracle.end() && it->second.first == e.generation;
        if (held) oracle.erase(it);
        EXPECT_EQ(m.erase(e), held);
        break;
      }
    }
    if (step % 1000 == 0) {
      ASSERT_EQ(m.size(), oracle.size());
      // The range goes one slot below and one above those used, so entries invented at either end
      // would be found too.
      for (uint32_t slot = 0; slot <= 301; ++slot) {
        auto it = oracle.find(slot);
        for (uint32_t g = 0; g < 3; ++g) {
          const uint32_t* row = m.find(Entity{slot, g});
          if (it != oracle.end() && it->second.first == g) {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(*row, it->second.second);
          } else {
            EXPECT_EQ(row, nullptr);
          }
        }
      }
      size_t visited = 0;
      // Checking each visited entry against the oracle catches wrong ones, and the count catches
      // entries skipped or visited twice.
      m.forEach([&](Entity k, uint32_t v) {
        ++visited;
        ASSERT_EQ(oracle.count(k.index), 1u);
        EXPECT_EQ(oracle.at(k.index), std::make_pair(k.generation, v));
      });
      EXPECT_EQ(visited, oracle.size());
    }
  }
  // A default-made handle is refused as a key and is never found.
  EXPECT_FALSE(m.insert(Entity{}, 1));
  EXPECT_EQ(m.find(Entity{}), nullptr);
}

// A carrier added under a slot's new generation takes over the row the
// slot's earlier carrier left, so no row is lost.
TEST(Components, ANewGenerationOfASlotTakesOverItsRow) {
  World w;
  ASSERT_TRUE(declare(w, "Pos", {{"x", kFieldFloat}}));
  ComponentPool& p = *w.pool(key("Pos"));
  // These handles are made by hand and not spawned, because the pool only looks at slot and
  // generation. a and b share slot 5, so a gets row 0, c row 1, and b then takes row 0 from a.
  const Entity a{5, 1}, b{5, 2}, c{6, 1};
  p.add(a, {});
  p.add(c, {});
  const uint8_t row[4] = {1, 2, 3, 4};
  p.add(b, row);
  EXPECT_EQ(p.size(), 2u);
  EXPECT_EQ(p.data().size(), 8u);
  EXPECT_FALSE(p.has(a));
  ASSERT_TRUE(p.has(b));
  EXPECT_EQ(*p.index().find(b), 0u);
  EXPECT_EQ(p.fieldBytes(a, p.fields()[0]), nullptr);
  EXPECT_EQ(std::memcmp(p.fieldBytes(b, p.fields()[0]), row, 4), 0);
  p.remove(a);  // stale: nothing happens
  EXPECT_EQ(p.size(), 2u);
  // Only the current carrier frees the row, and it is freed once; had the stale removal also freed
  // it, row 0 would be listed twice and could go to two entities.
  p.remove(b);
  EXPECT_EQ(p.freeRows(), (std::vector<uint32_t>{0}));
}
