// World inspection: entity ids and names, finding an entity, flat fields,
// and the world and entity JSON with their filters and limit, read back by
// python3's json.
#include "project/inspection/world_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/world/world_test_support.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::DescribedFrame;
using klu::mcp::WorldFilter;

// An id is the slot index, a colon and the generation. Both are unsigned 32-bit numbers, so the
// largest handle prints 4294967295 twice and not -1.
TEST(WorldJson, IdsNamesAndLowerCase) {
  EXPECT_EQ(klu::mcp::entityIdText(Entity{12, 3}.bits()), "12:3");
  EXPECT_EQ(klu::mcp::entityIdText(Entity{0xFFFFFFFFu, 0xFFFFFFFFu}.bits()), "4294967295:4294967295");
  World world;
  const Entity e = world_test::spawnAt(world, 0, 0);
  EXPECT_EQ(klu::mcp::entityName(world, e.bits()), "");
  world.setName(e, "hero");
  EXPECT_EQ(klu::mcp::entityName(world, e.bits()), "hero");
  // Only A to Z change. The two bytes of the accented capital stay as they are; lowering single
  // bytes above 127 could break the UTF-8.
  EXPECT_EQ(klu::mcp::lowerAscii("GridMap \xc3\x89Z9"), "gridmap \xc3\x89z9");
}

TEST(WorldJson, FindEntityTakesTheFirstMatchInSlotOrder) {
  World world;
  std::vector<Entity> spawned;
  for (int i = 0; i < 20; ++i) spawned.push_back(world_test::spawnAt(world, 0, 0));
  // Slots count from 1 in a new world, so the twelfth spawn at position 11 has index 12. The check
  // below stops the test if that ever shifts.
  const Entity twelve = spawned[11];
  ASSERT_EQ(twelve.index, 12u);
  const std::string id = klu::mcp::entityIdText(twelve.bits());
  world.setName(spawned[19], id);  // slot 20 is named like slot 12's id
  uint64_t found = 0;
  ASSERT_TRUE(klu::mcp::findEntity(world, id, &found));
  EXPECT_EQ(found, twelve.bits());
  // With slot 12 dead, its id no longer matches there, and the same text now finds slot 20 through
  // its name.
  world.destroy(twelve);
  ASSERT_TRUE(klu::mcp::findEntity(world, id, &found));
  EXPECT_EQ(found, spawned[19].bits());
  world.setName(spawned[2], "Hero");
  // Names are matched by exact case, so "hero" doesn't find "Hero".
  EXPECT_FALSE(klu::mcp::findEntity(world, "hero", &found));
  EXPECT_TRUE(klu::mcp::findEntity(world, "Hero", &found));
  EXPECT_EQ(found, spawned[2].bits());
  EXPECT_FALSE(klu::mcp::findEntity(world, "0:0", &found));
}

TEST(WorldJson, EntityFieldsAreFlatPairs) {
  World world;
  const Entity e = world_test::spawnAt(world, 1.5f, 2, 3);
  world.sprite(e.index).imageId = 4;
  DescribedFrame frame;
  // Answers "hero" for whatever image it is asked about, so the field shows this text in place of
  // the number 4.
  frame.imageName = [](uint32_t) { return std::string("hero"); };
  std::set<std::string> names;
  const auto fields = klu::mcp::entityFields(frame, world, e.bits(), &names);
  ASSERT_GE(fields.size(), 5u);
  // The pairs are named by component and field, and the values are display text: 1.5 becomes
  // "1.50". Sprite.image is at position 3, after three Entity fields.
  EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"Entity.x", "1.50"}));
  EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"Sprite.image", "hero"}));
  // The component names are collected in lower case, the form that the world filter is compared
  // with.
  EXPECT_EQ(names, (std::set<std::string>{"entity", "sprite", "flags"}));
  // A handle that names no living entity gives no fields, and null is accepted when the names
  // aren't wanted.
  EXPECT_TRUE(klu::mcp::entityFields(frame, world, Entity{9, 9}.bits(), nullptr).empty());
}

TEST(WorldJson, EntityJsonOfKnownLines) {
  World world;
  Entity e;
  // Keeps only the last handle. The twelfth spawn in a new world has index 12 and generation 1,
  // hence "12:1".
  for (int i = 0; i < 12; ++i) e = world.spawn(0);
  world.setName(e, "hero");
  // A line with its first text filled opens a component, and a line with that text empty adds a
  // field to the component opened last. Camera is followed by no field and still appears, as an
  // empty object.
  const std::vector<klu::ComponentLine> lines = {
      {"Sprite", "", "", ""}, {"", "image", "hero", ""}, {"Camera", "", "", ""}};
  EXPECT_EQ(klu::mcp::entityJson(world, e.bits(), lines),
            "{\"id\":\"12:1\",\"name\":\"hero\",\"components\":{\"Sprite\":{\"image\":\"hero\"},\"Camera\":{}}}");
  // An empty name leaves the member out; it isn't written as "".
  world.setName(e, "");
  EXPECT_EQ(klu::mcp::entityJson(world, e.bits(), {}), "{\"id\":\"12:1\",\"components\":{}}");
  world.setName(e, std::string("a\tb\x01", 4));
  EXPECT_EQ(klu::mcp::entityJson(world, e.bits(), {}),
            "{\"id\":\"12:1\",\"name\":\"a\\tb\\u0001\",\"components\":{}}");
}

TEST(WorldJson, AnEmptyWorldHasFrameAliveAndNoEntities) {
  World world;
  EXPECT_EQ(klu::mcp::worldJson({}, world, 0, {}), "{\"frame\":0,\"alive\":0,\"entities\":[]}");
}

// "matched" appears when a filter is set and counts before the limit. "shown" appears when the
// limit cuts the list. "alive" stays 37 throughout, whatever is filtered.
TEST(WorldJson, FiltersCountMatchesAndTheLimitCountsShown) {
  World world;
  world.setNameHashHook(world_test::hashHook());
  ASSERT_TRUE(world_test::declare(world, "Enemy"));
  std::vector<Entity> all;
  for (int i = 0; i < 37; ++i) all.push_back(world_test::spawnAt(world, float(i), 0));
  // These are positions in the vector, not slot numbers: position 4 is slot 5.
  for (int i : {4, 9, 30}) world_test::give(world, all[size_t(i)], "Enemy");
  world.setName(all[9], "boss");
  const DescribedFrame frame;
  // Counts entities by the text that opens each one, so it relies on "id" being written first in
  // an entity.
  auto count = [](const std::string& json) {
    size_t n = 0;
    for (size_t at = json.find("{\"id\""); at != std::string::npos; at = json.find("{\"id\"", at + 1)) ++n;
    return n;
  };

  WorldFilter enemies;
  enemies.components = {"enemy"};
  std::string json = klu::mcp::worldJson(frame, world, 240, enemies);
  EXPECT_EQ(json.rfind("{\"frame\":240,\"alive\":37,\"matched\":3,\"entities\":[", 0), 0u) << json;
  EXPECT_EQ(count(json), 3u);
  // Three still match but two are listed, so "matched":3 and "shown":2 stand side by side.
  enemies.limit = 2;
  json = klu::mcp::worldJson(frame, world, 240, enemies);
  EXPECT_EQ(json.rfind("{\"frame\":240,\"alive\":37,\"matched\":3,\"shown\":2,\"entities\":[", 0), 0u) << json;
  EXPECT_EQ(count(json), 2u);

  WorldFilter capital;
  capital.components = {"Enemy"};  // headers are compared in lower case, the filter as given
  EXPECT_EQ(klu::mcp::worldJson(frame, world, 1, capital), "{\"frame\":1,\"alive\":37,\"matched\":0,\"entities\":[]}");

  WorldFilter byName;
  // Ids and names can be mixed, and one that finds nothing is passed over. The answer follows slot
  // order, not the filter's order: 1:1 comes before boss although boss is named first.
  byName.entities = {"boss", klu::mcp::entityIdText(all[0].bits()), "nobody"};
  json = klu::mcp::worldJson(frame, world, 5, byName);
  EXPECT_EQ(json.rfind("{\"frame\":5,\"alive\":37,\"matched\":2,\"entities\":[{\"id\":\"1:1\",", 0), 0u) << json;
  EXPECT_NE(json.find("\"name\":\"boss\""), std::string::npos);

  WorldFilter limited;
  // Zero is a real limit and doesn't mean "no limit". Without a filter there is no "matched"
  // member, only "shown":0.
  limited.limit = 0;
  EXPECT_EQ(klu::mcp::worldJson(frame, world, 5, limited), "{\"frame\":5,\"alive\":37,\"shown\":0,\"entities\":[]}");
}

TEST(WorldJson, Python3ReadsTheWorld) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 was not found";
  World world;
  world.setNameHashHook(world_test::hashHook());
  ASSERT_TRUE(world_test::declare(world, "Stats", {{"label", kFieldStr}, {"hp", kFieldInt}}));
  const Entity hero = world_test::spawnAt(world, 10.25f, -3, 2);
  world.setName(hero, "hero \"one\"\t\\ \xc3\xa9");
  world.sprite(hero.index).imageId = 1;
  world_test::give(world, hero, "Stats");
  ComponentPool* stats = world.pool(world_test::key("Stats"));
  // Copies exactly a, a quote, a newline and 0x02, without the literal's closing zero. The field's
  // text then gets plain quotes around it, and the JSON escaping comes on top of that, which is
  // why Python sees the inner quote bare.
  std::memcpy(stats->fieldBytes(hero, *stats->findField("label")), "a\"\n\x02", 4);
  world_test::spawnAt(world, 0, 0);
  // Spawned and destroyed at once, so that Python must find two entities alive and not three.
  world.destroy(world_test::spawnAt(world, 0, 0));
  DescribedFrame frame;
  frame.imageName = [](uint32_t) { return std::string("hero/walk"); };
  klu::testing::TempDir dir;
  const std::string path = dir.write("world.json", klu::mcp::worldJson(frame, world, 90, {}));
  // The exact member list also proves that "matched" and "shown" are absent without a filter or
  // limit. Field values are strings even for numbers, such as '10.25' and '0'.
  const auto output = klu::testing::runPython(dir, R"PY(
import json, sys
w = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))
assert list(w) == ['frame', 'alive', 'entities'], list(w)
assert w['frame'] == 90 and w['alive'] == 2
hero, other = w['entities']
assert hero['id'] == '1:1' and hero['name'] == 'hero "one"\t\\ \u00e9'
assert list(hero['components']) == ['Entity', 'Sprite', 'Flags', 'Stats'], list(hero['components'])
assert hero['components']['Entity']['x'] == '10.25'
assert hero['components']['Sprite']['image'] == 'hero/walk'
assert hero['components']['Stats'] == {'label': '"a"\n\x02"', 'hp': '0'}, hero['components']['Stats']
assert other['id'] == '2:1' and 'name' not in other
print('ok')
)PY", {path});
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, "ok\n");
}

}  // namespace
