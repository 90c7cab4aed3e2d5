// Scripts reaching the World through the engine host: spawning with
// keywords, destroying, the finders and their component queries, an
// entity's own attributes, log, and the routing of unbound calls.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/host/script_name_hash.h"
#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// Drives one fixed script module against a real World and checks what its calls leave behind.
// SetUp loads the module for each test, so every test starts with an empty World of its own. Tests
// come in by three routes: calling the script's functions, reading and writing attributes through
// the VM as a script would, and calling the host directly with an entity's bits. Results are
// compared with the World's own state, with the reprs of values and with the console, where kind 0
// holds logged text and kind 2 warnings. Hits for world.pick come from the list set in the fake
// services.
constexpr const char* kWorldCallsGame =
    "component Player:\n  score: int\n"
    "def spawn_plain():\n    return world.spawn()\n"
    "def spawn_bad():\n    return world.spawn(Enemy=True, hp=3)\n"
    "def spawn_big():\n    return world.spawn(Player={'score': 2147483648})\n"
    "def spawn_list():\n    return world.spawn(Stuff=[1, 2])\n"
    "def spawn_full():\n"
    "    return world.spawn(x=1.5, y=-2, rotation=30, visible=False, scale=2, name='hero',\n"
    "                       Player={'score': 3}, Enemy=True)\n"
    "def spawn_on(layer):\n    return world.spawn(layer=layer)\n"
    "def spawn_child(p):\n    return world.spawn(parent=p, x=3)\n"
    "def spawn_child_on(p, layer):\n    return world.spawn(parent=p, layer=layer)\n"
    "def destroy(e):\n    world.destroy(e)\n"
    "def destroy_bad():\n    world.destroy(3)\n"
    "def players():\n    return world.all('Player')\n"
    "def friends():\n    return world.all('Player', without=['Enemy'])\n"
    "def friends_str():\n    return world.all('Player', without='Enemy')\n"
    "def everyone():\n    return world.all()\n"
    "def misspelt():\n    return world.all('player', 5, without=['Enemi'])\n"
    "def near():\n    return world.near(0, 0, 10.0)\n"
    "def near_bool():\n    return world.near(1, 2, True)\n"
    "def pick_none():\n    return world.pick(5, 5, w=0)\n"
    "def pick_players():\n    return world.pick(5, 5, 'Player')\n"
    "def get(n):\n    return world.get(n)\n"
    "def get_nothing():\n    return world.get()\n"
    "def put_far(e, v):\n    e.x = v\n    e.y = -v\n    e.rotation = v\n    return [e.x, e.y, e.rotation]\n"
    "def near_far(v):\n    return [len(world.near(v, 0, 1)), len(world.near(0, 0, v))]\n"
    "def move_players():\n"
    "    for e in world.all('Player'):\n"
    "        e.x = e.x + 1\n"
    "        e.y -= 2\n"
    "def say(v):\n    log(v)\n"
    "def net_call():\n    return net.recv()\n"
    "def math_call():\n    return math.sin(0)\n"
    "def entity_method(e):\n    e.tween(x=3)\n";

class HostWorld : public HostRun {
 protected:
  void SetUp() override { load(kWorldCallsGame); }

  // The entity's attribute as a script reads it, and an assignment to it.
  std::string read(Entity e, const std::string& name) {
    Value out;
    VM::Failure failure;
    // The failure text takes the place of the repr, so a comparison that goes wrong shows the
    // reason.
    if (!vm->get_attribute(ent(e), name, &out, &failure)) return "failed: " + failure.message;
    return vm->value_repr(out);
  }
  // False means the assignment was refused; the message is dropped, so tests that care about the
  // reason go through a script function instead.
  bool write(Entity e, const std::string& name, const Value& v) {
    VM::Failure failure;
    return vm->set_attribute(ent(e), name, v, &failure);
  }
  Value list(std::initializer_list<Value> items) {
    ListObject* l = vm->new_list_object(static_cast<uint32_t>(items.size()), false);
    for (const Value& v : items) EXPECT_TRUE(vm->list_append(l, v));
    return Value::from_object(l);
  }
};

TEST_F(HostWorld, SpawnWithoutKeywordsGivesTheDefaults) {
  const Entity e = entity_of(value_of("spawn_plain"));
  ASSERT_TRUE(world.isAlive(e));
  const Transform& t = world.transform(e.index);
  EXPECT_EQ(t.x, 0.0f);
  EXPECT_EQ(t.y, 0.0f);
  EXPECT_EQ(t.scaleX, 1.0f);
  EXPECT_EQ(t.scaleY, 1.0f);
  EXPECT_EQ(t.rotation, 0.0f);
  // 128 is the layer of an entity that was given none; a layer assigned as something other than an
  // int lands there too.
  EXPECT_EQ(world.layerOf(e.index), 128);
}

TEST_F(HostWorld, SpawnKeywordsSetAttributesAndComponents) {
  const Entity e = entity_of(value_of("spawn_full"));
  const Transform& t = world.transform(e.index);
  EXPECT_EQ(t.x, 1.5f);
  EXPECT_EQ(t.y, -2.0f);
  EXPECT_EQ(t.rotation, 30.0f);
  // A single scale number sets both axes.
  EXPECT_EQ(t.scaleX, 2.0f);
  EXPECT_EQ(t.scaleY, 2.0f);
  EXPECT_FALSE(world.isVisible(e.index));
  EXPECT_EQ(world.nameOf(e), "hero");
  Value score;
  // Player is declared by the script with a score field, so its dict is stored field by field;
  // Enemy is declared nowhere and is still carried as a bare flag.
  ASSERT_TRUE(host->get_field(e.bits(), "Player", "score", &score));
  EXPECT_EQ(score.as_int(), 3);
  EXPECT_TRUE(host->has_component_named(e.bits(), "Enemy"));
  // The name set during the spawn has to be found by the World's own lookup as well, not just
  // stored on the entity.
  EXPECT_EQ(world.findByName("hero"), e);
}

TEST_F(HostWorld, AFailedSpawnLeavesNoEntity) {
  struct Case {
    const char* function;
    std::string message;
  };
  // Each call breaks on a different rule. In the first, Enemy=True comes ahead of the bad hp, and
  // in the second the score is one more than the largest 32-bit int, 2147483647.
  const Case cases[] = {
      {"spawn_bad", "world.spawn cannot set 'hp': a component is a dict or a bool"},
      {"spawn_big", "2147483648 does not fit 'score' (an int field): the engine stores ints in 32 "
                    "bits (-2147483648 to 2147483647)"},
      {"spawn_list", "world.spawn cannot set 'Stuff': a component is a dict or a bool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(failure_of(c.function), c.message);
    // A spawn that fails part way must take its entity with it, or scripts would find a half-built
    // one later.
    EXPECT_EQ(world.liveCount(), 0u);
    std::string left;
    // The call itself has already carried the failure out, so no message may stay pending for a
    // later call to pick up.
    EXPECT_FALSE(host->take_pending(&left));
  }
}

TEST_F(HostWorld, ChildrenTakeTheirParentsLayerUnlessGivenOne) {
  const Entity parent = entity_of(value_of("spawn_on", {Value::from_int(5)}));
  EXPECT_EQ(world.layerOf(parent.index), 5);
  const Entity child = entity_of(value_of("spawn_child", {ent(parent)}));
  EXPECT_EQ(world.parentOf(child.index), parent);
  // No layer was given, so the child has its parent's 5 rather than the default 128.
  EXPECT_EQ(world.layerOf(child.index), 5);
  EXPECT_EQ(world.transform(child.index).x, 3.0f);
  const Entity placed = entity_of(value_of("spawn_child_on", {ent(parent), Value::from_int(9)}));
  // An explicit layer wins over the parent's.
  EXPECT_EQ(world.layerOf(placed.index), 9);
  // The children read as a tuple, in the order they were attached.
  EXPECT_EQ(read(parent, "children"), std::string("(").append(vm->value_repr(ent(child))) + ", " + vm->value_repr(ent(placed)) + ")");
  EXPECT_EQ(read(child, "parent"), vm->value_repr(ent(parent)));
}

TEST_F(HostWorld, DestroyTakesOnlyEntitiesAndForgivesTheDead) {
  const Entity e = entity_of(value_of("spawn_plain"));
  EXPECT_TRUE(call("destroy", {ent(e)}).ok());
  EXPECT_FALSE(world.isAlive(e));
  // Destroying the same entity a second time is no error, so scripts may hold on to stale handles;
  // a value that is no entity at all still fails.
  EXPECT_TRUE(call("destroy", {ent(e)}).ok());
  EXPECT_EQ(failure_of("destroy_bad"), "world.destroy needs an entity");
}

TEST_F(HostWorld, AllFindsCarriersInTheWorldsOrder) {
  std::vector<Entity> players;
  for (int i = 0; i < 5; ++i) {
    const Entity e = entity_of(value_of("spawn_plain"));
    ASSERT_TRUE(host->set_component(e.bits(), "Player", Value::from_bool(true), nullptr));
    // Players 1 and 3 also carry Enemy, which without=['Enemy'] has to filter out.
    if (i == 1 || i == 3) {
      ASSERT_TRUE(host->set_component(e.bits(), "Enemy", Value::from_bool(true), nullptr));
    }
    players.push_back(e);
  }
  // Spawned before the destroy below, so it cannot move into the slot that player 2 gives up, and
  // the expected order stays plain.
  const Entity bystander = entity_of(value_of("spawn_plain"));
  call("destroy", {ent(players[2])});
  EXPECT_EQ(entities_of(value_of("players")), (std::vector<Entity>{players[0], players[1], players[3], players[4]}));
  // Of the four players left, 1 and 3 are enemies, leaving 0 and 4.
  EXPECT_EQ(entities_of(value_of("friends")), (std::vector<Entity>{players[0], players[4]}));
  // without= given a str is no list of names: it is ignored.
  EXPECT_EQ(entities_of(value_of("friends_str")).size(), 4u);
  EXPECT_EQ(entities_of(value_of("everyone")),
            (std::vector<Entity>{players[0], players[1], players[3], players[4], bystander}));
}

TEST_F(HostWorld, QueriesWarnAboutLikelyMisspellings) {
  const Entity e = entity_of(value_of("spawn_plain"));
  // Both components must exist somewhere for the warnings below to have a name to suggest.
  ASSERT_TRUE(host->set_component(e.bits(), "Enemy", Value::from_bool(true), nullptr));
  ASSERT_TRUE(host->set_component(e.bits(), "Player", Value::from_bool(true), nullptr));
  // The lower-case 'player' has no carriers, so the result is empty; the 5 among the names is
  // passed over without a warning.
  EXPECT_TRUE(entities_of(value_of("misspelt")).empty());
  EXPECT_EQ(console_texts(2), (std::vector<std::string>{
                                  "Component 'player' does not exist; did you mean 'Player'?",
                                  "Component 'Enemi' in without= does not exist; did you mean 'Enemy'?"}));
  QuerySpec query;
  const Value names[] = {str("sprite"), str("Player"), str(""), Value::from_int(5), str("text")};
  VM::CallArgs args;
  args.positional = names;
  args.count = 5;
  host->build_query(args, 0, 0, query);
  // Builtin components become bits of a mask, sprite 1 and text 64, while script components are
  // kept as name hashes. The empty string and the 5 add to neither.
  EXPECT_EQ(query.withMask, 1u | 64u);
  EXPECT_EQ(query.withCount, 1u);
  EXPECT_EQ(query.withKeys[0], script_name_hash("Player"));
  QuerySpec from_third;
  // Reading starts at the third argument, which leaves sprite and Player out and keeps text.
  host->build_query(args, 2, 0, from_third);
  EXPECT_EQ(from_third.withMask, 64u);
  EXPECT_EQ(from_third.withCount, 0u);
}

TEST_F(HostWorld, QueriesTakeAtMostSixteenScriptNames) {
  std::vector<Value> names;
  // One name more than a query can hold, C0 to C16, with a builtin name behind them.
  for (int i = 0; i < 17; ++i) names.push_back(str(std::string("C").append(std::to_string(i))));
  names.push_back(str("sprite"));
  VM::CallArgs args;
  args.positional = names.data();
  args.count = static_cast<uint32_t>(names.size());
  QuerySpec query;
  host->build_query(args, 0, 0, query);
  EXPECT_EQ(query.withCount, 16u);
  // Reading stops once sixteen script names are taken, so the sprite behind them is not seen
  // either, although it would need a mask bit and no key.
  EXPECT_EQ(query.withMask, 0u);
  EXPECT_EQ(query.withKeys[15], script_name_hash("C15"));
}

TEST_F(HostWorld, NearNeedsNumbersAndFindsNearestFirst) {
  // True is refused as a radius here, even though an entity's y accepts it as 1.0.
  EXPECT_EQ(failure_of("near_bool"), "world.near needs x, y and a radius");
  const Entity far = entity_of(value_of("spawn_plain"));
  const Entity close = entity_of(value_of("spawn_plain"));
  const Entity away = entity_of(value_of("spawn_plain"));
  ASSERT_TRUE(write(far, "x", Value::from_int(8)));
  ASSERT_TRUE(write(close, "y", Value::from_int(2)));
  ASSERT_TRUE(write(away, "x", Value::from_int(50)));
  // The distances from the origin are 8, 2 and 50 against a radius of 10. The farther match was
  // spawned first, so the result shows sorting by distance and not by spawn order.
  EXPECT_EQ(entities_of(value_of("near")), (std::vector<Entity>{close, far}));
}

TEST_F(HostWorld, NumbersPastTheFloatRangeAreInfinitiesInScriptsToo) {
  // The same through the script's own reads and writes, and as world.near's
  // numbers: an infinite place finds nothing, an infinite radius everyone.
  const Entity e = entity_of(value_of("spawn_plain"));
  // 1e300 does not fit a float and is stored as infinity. The function reads the attributes back
  // after writing them, so the script must see the stored value and not the number it assigned.
  EXPECT_EQ(vm->value_repr(value_of("put_far", {ent(e), Value::from_float(1e300)})), "[inf, -inf, inf]");
  EXPECT_EQ(world.transform(e.index).y, -std::numeric_limits<float>::infinity());
  // Back to the origin, so that the entity has a finite distance for the queries that follow.
  ASSERT_TRUE(write(e, "x", Value::from_int(0)));
  ASSERT_TRUE(write(e, "y", Value::from_int(0)));
  // From an infinite x nothing lies within radius 1; from the origin an infinite radius reaches
  // the one entity.
  EXPECT_EQ(vm->value_repr(value_of("near_far", {Value::from_float(1e300)})), "[0, 1]");
}

TEST_F(HostWorld, PickKeepsMatchesFromTheTopDown) {
  EXPECT_TRUE(entities_of(value_of("pick_none")).empty());
  const Entity a = entity_of(value_of("spawn_plain"));
  const Entity b = entity_of(value_of("spawn_plain"));
  const Entity c = entity_of(value_of("spawn_plain"));
  for (Entity e : {a, c}) ASSERT_TRUE(host->set_component(e.bits(), "Player", Value::from_bool(true), nullptr));
  services.picked = {a, b, c};
  // The hit list runs from the bottom up and the result is turned round, so c comes before a; b is
  // hit too but is no Player.
  EXPECT_EQ(entities_of(value_of("pick_players")), (std::vector<Entity>{c, a}));
}

TEST_F(HostWorld, GetFindsByExactName) {
  const Entity e = entity_of(value_of("spawn_full"));
  EXPECT_EQ(value_of("get", {str("hero")}).entity_handle(), e.bits());
  // Case matters in names. A name that is not found, an argument that is no str and a missing
  // argument give a none-like value instead of a failure.
  EXPECT_TRUE(value_of("get", {str("Hero")}).is_none_like());
  EXPECT_TRUE(value_of("get", {Value::from_int(4)}).is_none_like());
  EXPECT_TRUE(value_of("get_nothing").is_none_like());
}

TEST_F(HostWorld, UpdatesMoveEveryQueriedEntity) {
  std::vector<Entity> players;
  for (int i = 0; i < 3; ++i) {
    const Entity e = entity_of(value_of("spawn_plain"));
    ASSERT_TRUE(host->set_component(e.bits(), "Player", Value::from_bool(true), nullptr));
    players.push_back(e);
  }
  ASSERT_TRUE(call("move_players").ok());
  // A second run must build on the first one's results: x goes 0, 1, 2 and y goes 0, -2, -4. The
  // script uses a plain assignment for x and an augmented one for y, so both forms are covered.
  ASSERT_TRUE(call("move_players").ok());
  for (Entity e : players) {
    EXPECT_EQ(world.transform(e.index).x, 2.0f);
    EXPECT_EQ(world.transform(e.index).y, -4.0f);
  }
}

TEST_F(HostWorld, EntityAttributesConvertWhatTheyAreGiven) {
  const Entity e = entity_of(value_of("spawn_plain"));
  struct Case {
    const char* name;
    Value value;
    const char* read_back;
  };
  // The rows run in order on one entity, and each is read back right after its write. A layer
  // keeps the low byte of an int (300 - 256 = 44), but a bool is no layer and gives 128, not 1. A
  // bool flip sets the horizontal part alone, and a name that is no str is stored as empty.
  const Case cases[] = {
      {"x", Value::from_float(2.25), "2.25"},
      {"y", Value::from_bool(true), "1.0"},
      {"rotation", Value::from_int(45), "45.0"},
      // Past the float range a number stores as the infinity of its sign.
      {"x", Value::from_float(1e300), "inf"},
      {"rotation", Value::from_float(-1e300), "-inf"},
      {"scale", Value::from_float(1e300), "(inf, inf)"},
      {"layer", Value::from_int(300), "44"},
      {"layer", Value::from_bool(true), "128"},
      {"scale", Value::from_int(2), "(2.0, 2.0)"},
      {"scale", Value::from_vector2(2, 0.5f), "(2.0, 0.5)"},
      {"visible", Value::from_int(0), "False"},
      {"visible", Value::from_int(3), "True"},
      {"flip", Value::from_bool(true), "(1.0, 0.0)"},
      {"flip", Value::from_vector2(0, 1), "(0.0, 1.0)"},
      {"name", Value::from_int(3), "''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + vm->value_repr(c.value));
    ASSERT_TRUE(write(e, c.name, c.value));
    EXPECT_EQ(read(e, c.name), c.read_back);
  }
  ASSERT_TRUE(write(e, "layer", str("front")));
  // A str is accepted without failing and puts the entity on the default layer.
  EXPECT_EQ(world.layerOf(e.index), 128);
  ASSERT_TRUE(write(e, "scale", list({Value::from_int(3)})));
  // One number in a list scales both axes, like a bare number.
  EXPECT_EQ(read(e, "scale"), "(3.0, 3.0)");
  ASSERT_TRUE(write(e, "flip", list({})));
  // An empty list clears both flips; the row before had left the second one set.
  EXPECT_EQ(read(e, "flip"), "(0.0, 0.0)");
  ASSERT_TRUE(write(e, "color", list({Value::from_float(0.5)})));
  const float* tint = world.sprite(e.index).color;
  EXPECT_EQ(tint[0], 0.5f);
  // Alpha was not given and becomes 1.
  EXPECT_EQ(tint[3], 1.0f);
  ASSERT_TRUE(write(e, "name", str("boss")));
  EXPECT_EQ(read(e, "name"), "'boss'");
  // Still visible from the last visible row of the table, which assigned 3.
  EXPECT_EQ(read(e, "is_visible"), "True");
  EXPECT_EQ(read(e, "children"), "()");
}

TEST_F(HostWorld, ParentsAreEntitiesOrNone) {
  const Entity a = entity_of(value_of("spawn_plain"));
  const Entity b = entity_of(value_of("spawn_plain"));
  EXPECT_FALSE(write(a, "parent", Value::from_int(5)));
  // An empty Value is None, which detaches the entity; doing so without a parent is fine.
  EXPECT_TRUE(write(a, "parent", Value{}));
  EXPECT_TRUE(world.parentOf(a.index).isNull());
  EXPECT_TRUE(write(a, "parent", ent(b)));
  EXPECT_EQ(world.parentOf(a.index), b);
  // A parent may not become its own descendant's child.
  EXPECT_FALSE(write(b, "parent", ent(a)));
  // The refused assignment changes nothing.
  EXPECT_TRUE(world.parentOf(b.index).isNull());
  EXPECT_TRUE(write(a, "parent", Value{}));
  EXPECT_TRUE(world.parentOf(a.index).isNull());
}

TEST_F(HostWorld, NoneRemovesTheNamedComponent) {
  const Entity e = entity_of(value_of("spawn_full"));
  EXPECT_TRUE(write(e, "Player", Value{}));
  EXPECT_FALSE(host->has_component_named(e.bits(), "Player"));
  // Removing a component the entity does not carry succeeds, and so does a name that no component
  // has.
  EXPECT_TRUE(write(e, "map", Value{}));
  EXPECT_TRUE(write(e, "nothing_at_all", Value{}));
  // Put into the World directly, because the fake services refuse to open music.
  world.music()[e] = MusicComponent{};
  EXPECT_TRUE(write(e, "music", Value{}));
  EXPECT_TRUE(world.music().empty());
  // Removing the component must also close the entity's music, exactly once, or the playing stream
  // would be left behind.
  EXPECT_EQ(services.closed_music, (std::vector<Entity>{e}));
  // The other components stay.
  EXPECT_TRUE(host->has_component_named(e.bits(), "Enemy"));
}

TEST_F(HostWorld, LogWritesTheDisplayText) {
  ASSERT_TRUE(call("say", {Value::from_int(3)}).ok());
  ASSERT_TRUE(call("say", {str("hi")}).ok());
  // A str is logged without quotes, unlike its repr.
  EXPECT_EQ(console_texts(0), (std::vector<std::string>{"3", "hi"}));
}

TEST_F(HostWorld, CallsOfOtherModulesAndEntityMethodsReachTheirOwnParts) {
  const Entity e = entity_of(value_of("spawn_plain"));
  EXPECT_EQ(vm->value_repr(value_of("net_call")), "()");
  EXPECT_EQ(vm->value_repr(value_of("math_call")), "0.0");
  // An empty failure text means the call succeeded; the tween it asked for must then be in the
  // World.
  ASSERT_EQ(failure_of("entity_method", {ent(e)}), "");
  EXPECT_EQ(world.tweens().size(), 1u);
  const uint64_t before = host->builtin_call_count();
  ASSERT_TRUE(call("spawn_plain").ok());
  // The spawn is the one builtin the function calls, so the count grows by exactly 1.
  EXPECT_EQ(host->builtin_call_count(), before + 1);
}

TEST_F(HostWorld, MissingBuiltinComponentsWarnOncePerFrame) {
  const Entity e = entity_of(value_of("spawn_plain"));
  const std::string warning =
      "entity has no 'sound'; reading gives nil and writing does nothing (said once per frame)";
  Value first;
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "sound", &first));
  // Reading a missing component still succeeds and gives a reference. It carries the id of the
  // name, the entity's index and its generation, which tells the entity from a later one in the
  // same slot.
  const HeapObject* o = first.object();
  ASSERT_TRUE(o && o->kind == ObjectKind::native);
  const auto* ref = static_cast<const NativeObject*>(o);
  EXPECT_EQ(ref->id, host->names().find_in(kScopeEntity, "sound"));
  EXPECT_EQ(ref->a0, static_cast<int32_t>(e.index));
  EXPECT_EQ(ref->a2, static_cast<int32_t>(e.generation));
  Value again;
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "sound", &again));
  // The second read in the same frame adds no warning.
  EXPECT_EQ(console_texts(2), (std::vector<std::string>{warning}));
  // A new frame lets the same warning through again.
  host->begin_frame(1);
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "sound", &again));
  EXPECT_EQ(console_texts(2), (std::vector<std::string>{warning, warning}));
  // A present component and the lists of tweens warn about nothing.
  world.cameras()[e] = CameraComponent{};
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "camera", &again));
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "tweens", &again));
  EXPECT_EQ(console_texts(2).size(), 2u);
  // shape is refused outright, with false instead of a reference and a warning.
  EXPECT_FALSE(host->builtin_attribute(e.bits(), "shape", &again));
}

TEST_F(HostWorld, SpriteAndColourReadAsValues) {
  const Entity e = entity_of(value_of("spawn_plain"));
  ASSERT_TRUE(write(e, "color", list({Value::from_float(0.25), Value::from_float(0.5)})));
  Value colour;
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "color", &colour));
  float c[4] = {};
  ASSERT_EQ(host->floats_from_value(colour, c, 4), 4u);
  // The two numbers given come back first; blue is filled in with 0 and alpha with 1.
  EXPECT_EQ(c[0], 0.25f);
  EXPECT_EQ(c[1], 0.5f);
  EXPECT_EQ(c[2], 0.0f);
  EXPECT_EQ(c[3], 1.0f);
  Value sprite;
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "sprite", &sprite));
  const HeapObject* o = sprite.object();
  ASSERT_TRUE(o && o->kind == ObjectKind::engine_value);
  EXPECT_EQ(static_cast<const EngineValueObject*>(o)->type, host->names().find("Sprite"));
  // The value holds the whole Sprite record, although the entity was given no sprite.
  EXPECT_EQ(static_cast<const EngineValueObject*>(o)->length, sizeof(Sprite));
  // This single warning comes from the sprite read; reading the colour before it warned about
  // nothing.
  EXPECT_EQ(console_texts(2), (std::vector<std::string>{
                                  "entity has no 'sprite'; reading gives nil and writing does "
                                  "nothing (said once per frame)"}));
  // Starts as an int, so that the None checked below must have been written by the host.
  Value animation = Value::from_int(1);
  ASSERT_TRUE(host->builtin_attribute(e.bits(), "animation", &animation));
  EXPECT_TRUE(animation.is_none());
  EXPECT_EQ(console_texts(2).size(), 1u);
}

TEST_F(HostWorld, DeadEntitiesHaveNoAttributes) {
  const Entity e = entity_of(value_of("spawn_plain"));
  // Destroyed in the World directly. The old handle still names the slot, but both reading and
  // assigning must answer false for it.
  world.destroy(e);
  Value out;
  EXPECT_FALSE(host->builtin_attribute(e.bits(), "x", &out));
  EXPECT_FALSE(host->assign_builtin(e.bits(), "x", Value::from_int(1)));
}

}  // namespace
}  // namespace kelto_script::testing
