// Script components in the World through the engine host: the layouts of
// declared components and their problems, fields of every type by index and
// by name, the 32-bit rule, and whole components from dicts and bools.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/host/script_name_hash.h"
#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// Small scripts are compiled and run against a World, and the tests then compare what the
// component stores hold with what scripts and direct host calls read back. A declared component
// gets its store when the script is loaded, while set_component can make one for a new name at run
// time. Values enter by field index, from compiled scripts or write_field, or by field name
// through set_field and set_component, and the two routes convert and refuse values differently. A
// refusal shows up as a failed script call, as a false result, or as a pending message that
// take_pending hands over, so the tests check which channel was used.
constexpr const char* kRange = ": the engine stores ints in 32 bits (-2147483648 to 2147483647)";

// A str field takes 32 bytes of a row, so n sets the row size directly: 8 fields make 256 bytes
// and 9 make 288, one on each side of the size limit.
std::string str_fields(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string("  s").append(std::to_string(i)) + ": str\n";
  return s;
}

class HostComponents : public HostRun {
 protected:
  // Stores are keyed by the hash of the component's name. The result is null when the name has no
  // store, which the tests use to show that a refused component left nothing behind.
  const ComponentPool* pool(std::string_view name) const {
    return world.pool(script_name_hash(name));
  }
};

// The order of the fields matters: tests that call write_field and component_field pass plain
// indexes, where component 0 is Stats, field 0 is hp and field 1 is speed. Moving a field or
// declaring another component first would silently redirect those calls.
constexpr const char* kStats =
    "component Stats:\n"
    "  hp: int\n"
    "  speed: float\n"
    "  alive: bool\n"
    "  label: str\n"
    "  target: Entity\n"
    "def set_hp(e, v):\n    e.Stats.hp = v\n"
    "def hp(e):\n    return e.Stats.hp\n"
    "def set_speed(e, v):\n    e.Stats.speed = v\n"
    "def speed(e):\n    return e.Stats.speed\n"
    "def set_alive(e, v):\n    e.Stats.alive = v\n"
    "def alive(e):\n    return e.Stats.alive\n"
    "def set_label(e, v):\n    e.Stats.label = v\n"
    "def label(e):\n    return e.Stats.label\n"
    "def set_target(e, v):\n    e.Stats.target = v\n"
    "def target(e):\n    return e.Stats.target\n"
    "def has(e):\n    return e.has(Stats)\n";

TEST_F(HostComponents, DeclaredComponentsGetPackedLayouts) {
  load(kStats);
  EXPECT_TRUE(layouts_ok);
  EXPECT_TRUE(problems.empty());
  const ComponentPool* stats = pool("Stats");
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->name(), "Stats");
  // The terms follow the declaration order: int, float and bool take 4 bytes each, str takes 32
  // and Entity takes 8, which makes 52.
  EXPECT_EQ(stats->rowSize(), 4u + 4 + 4 + 32 + 8);
  const uint32_t kinds[] = {kFieldInt, kFieldFloat, kFieldBool, kFieldStr, kFieldEntity};
  // Each offset is the sum of the sizes before it. The Entity starts at 12 + 32 = 44, which is no
  // multiple of 8, so the layout adds no alignment padding and the row must not be read as an
  // ordinary C++ struct.
  const uint32_t offsets[] = {0, 4, 8, 12, 44};
  ASSERT_EQ(stats->fields().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(stats->fields()[i].kind, kinds[i]);
    EXPECT_EQ(stats->fields()[i].offset, offsets[i]);
  }
  // The field's hash is compared after a cast to 32 bits, while the component's hash below is
  // compared as the hash function returns it.
  EXPECT_EQ(stats->fields()[0].nameHash, static_cast<uint32_t>(script_name_hash("hp")));
  ASSERT_EQ(host->component_hashes().size(), 1u);
  EXPECT_EQ(host->component_hashes()[0], script_name_hash("Stats"));
}

TEST_F(HostComponents, UnstorableFieldsAndOversizedComponentsAreProblems) {
  load("component Player:\n  pos: Vector2\n  hp: int\n  items: list[int]\n"
       "component Bag:\n" + str_fields(9) +
       "component Purse:\n" + str_fields(8) +
       "def set_hp(e, v):\n    e.Player.hp = v\n"
       "def hp(e):\n    return e.Player.hp\n");
  EXPECT_FALSE(layouts_ok);
  // Problems come in declaration order. A field of an unstorable type is left out and its
  // component survives, but a component whose row is too large loses its store altogether.
  EXPECT_EQ(problems, (std::vector<std::string>{"Player.pos : Vector2", "Player.items : list",
                                                 "Bag : exceeds the engine's 256-byte limit"}));
  ASSERT_NE(pool("Player"), nullptr);
  // With pos and items left out, hp is the first stored field although it was declared second, so
  // declared and stored indexes differ here.
  EXPECT_EQ(pool("Player")->fields().size(), 1u);
  EXPECT_EQ(pool("Bag"), nullptr);
  ASSERT_NE(pool("Purse"), nullptr);
  // Eight str fields fill exactly 8 * 32 = 256 bytes, so the limit itself is still allowed.
  EXPECT_EQ(pool("Purse")->rowSize(), 256u);
  // The field after a left-out one is still reached by its declared index.
  const Entity e = world.spawn(128);
  ASSERT_TRUE(call("set_hp", {ent(e), Value::from_int(7)}).ok());
  EXPECT_EQ(value_of("hp", {ent(e)}).as_int(), 7);
  Value out;
  ASSERT_TRUE(host->get_field(e.bits(), "Player", "hp", &out));
  EXPECT_EQ(out.as_int(), 7);
}

TEST_F(HostComponents, FieldsOfEveryTypeRoundTripByIndex) {
  load(kStats);
  const Entity e = world.spawn(128);
  const Entity other = world.spawn(128);
  // A spawned entity does not carry Stats. The first field write below adds the component, which
  // is why has turns true without any separate step.
  EXPECT_FALSE(value_of("has", {ent(e)}).as_bool());
  ASSERT_TRUE(call("set_hp", {ent(e), Value::from_int(-12)}).ok());
  EXPECT_TRUE(value_of("has", {ent(e)}).as_bool());
  EXPECT_EQ(value_of("hp", {ent(e)}).as_int(), -12);
  ASSERT_TRUE(call("set_speed", {ent(e), Value::from_float(0.1)}).ok());
  // The field holds 32 bits, and widening that float directly would give about 0.100000001490116.
  // Equality with the double 0.1 holds because a read turns the stored float back into the short
  // decimal.
  EXPECT_EQ(value_of("speed", {ent(e)}).as_float(), 0.1);
  // A bool field accepts a number and keeps its truth, so 5 reads back as true.
  ASSERT_TRUE(call("set_alive", {ent(e), Value::from_int(5)}).ok());
  EXPECT_TRUE(value_of("alive", {ent(e)}).as_bool());
  ASSERT_TRUE(call("set_label", {ent(e), str("hero")}).ok());
  EXPECT_EQ(text_of(value_of("label", {ent(e)})), "hero");
  ASSERT_TRUE(call("set_target", {ent(e), ent(other)}).ok());
  EXPECT_EQ(value_of("target", {ent(e)}).entity_handle(), other.bits());
  // Fields keep 0 until written; other carriers do not share rows.
  ASSERT_TRUE(call("set_label", {ent(other), str("x")}).ok());
  EXPECT_EQ(value_of("hp", {ent(other)}).as_int(), 0);
  EXPECT_EQ(value_of("hp", {ent(e)}).as_int(), -12);
}

TEST_F(HostComponents, IntFieldsKeepTheThirtyTwoBitRule) {
  load(kStats);
  const Entity e = world.spawn(128);
  // An empty message means that the write is accepted. For a refused value, stored is the 0
  // written just before it, not a converted result.
  struct Case {
    Value value;
    int64_t stored;
    std::string message;
  };
  // The first two cases are the ends of the 32-bit range and are accepted; one step beyond either
  // end is refused. Floats are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. A refused int is
  // quoted in the message, while NaN and 1e300 are called "this number".
  const Case cases[] = {
      {Value::from_int(2147483647), 2147483647, ""},
      {Value::from_int(-2147483648LL), -2147483648LL, ""},
      {Value::from_float(3.9), 3, ""},
      {Value::from_float(-3.9), -3, ""},
      {Value::from_bool(true), 1, ""},
      {Value::from_int(2147483648LL), 0,
       std::string("2147483648 does not fit an int component field") + kRange},
      {Value::from_int(-2147483649LL), 0,
       std::string("-2147483649 does not fit an int component field") + kRange},
      {Value::from_float(std::nan("")), 0,
       std::string("this number does not fit an int component field") + kRange},
      {Value::from_float(1e300), 0,
       std::string("this number does not fit an int component field") + kRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vm->value_repr(c.value));
    // Resetting to 0 keeps the cases independent: after a refusal the field must still hold this
    // 0, not the value of an earlier case.
    ASSERT_TRUE(call("set_hp", {ent(e), Value::from_int(0)}).ok());
    EXPECT_EQ(failure_of("set_hp", {ent(e), c.value}), c.message);
    EXPECT_EQ(value_of("hp", {ent(e)}).as_int(), c.stored);
    std::string left;
    // A refusal by index travels in the script call's own failure. A message left pending as well
    // would be reported a second time by whoever takes it next.
    EXPECT_FALSE(host->take_pending(&left));
  }
}

TEST_F(HostComponents, FloatFieldsTakeEveryNumberByIndex) {
  // The extra functions reach the same field through a local that holds e.Stats, so that both ways
  // of writing and both ways of reading are held to the same rules.
  load(kStats +
       std::string("def set_speed_by_view(e, v):\n    s = e.Stats\n    s.speed = v\n"
                   "def speed_by_view(e):\n    s = e.Stats\n    return s.speed\n"));
  // A number of any kind is narrowed to a 32-bit float as a C++ cast
  // narrows it, and reads back as any 32-bit float does; anything else is
  // refused and leaves the field as it was.
  struct Case {
    Value value;
    float stored;
    std::string message;
  };
  // A float has 24 significant bits, so 2^40 + 1 = 1099511627777 is stored as 1099511627776. 1e300
  // becomes infinity instead of being refused, unlike in an int field. The str and nil cases
  // expect the 0.7 that was there before.
  const Case cases[] = {
      {Value::from_float(0.1), static_cast<float>(0.1), ""},
      {Value::from_float(-0.0), -0.0f, ""},
      {Value::from_float(1e300), std::numeric_limits<float>::infinity(), ""},
      {Value::from_int(3), 3.0f, ""},
      {Value::from_int((1LL << 40) + 1), static_cast<float>((1LL << 40) + 1), ""},
      {Value::from_bool(true), 1.0f, ""},
      {Value::from_bool(false), 0.0f, ""},
      {str("fast"), 0.7f, "cannot store a str value in 'speed' (float fields take a number)"},
      {Value(), 0.7f, "cannot store a nil value in 'speed' (float fields take a number)"},
  };
  const Entity e = world.spawn(128);
  for (const char* setter : {"set_speed", "set_speed_by_view"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(setter) + " " + vm->value_repr(c.value));
      ASSERT_TRUE(call("set_speed", {ent(e), Value::from_float(0.7)}).ok());
      const std::string failure = failure_of(setter, {ent(e), c.value});
      // Searching for an empty message succeeds on any text, so this line alone would let an
      // unexpected failure through. The comparison of the two empty() results closes that gap.
      EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
      EXPECT_EQ(failure.empty(), c.message.empty()) << failure;
      // The expected value takes the same route from 32 bits as a field read does. Comparing with
      // a plain cast of the float to double would fail for values such as 0.1.
      const double stored = Value::from_float32(c.stored).as_float();
      for (const char* getter : {"speed", "speed_by_view"}) {
        const double read = value_of(getter, {ent(e)}).as_float();
        EXPECT_EQ(read, stored) << getter;
        // -0.0 and 0.0 compare equal, so only the sign bit shows whether the negative zero
        // survived the store and the read.
        EXPECT_EQ(std::signbit(read), std::signbit(stored)) << getter;
      }
      std::string left;
      EXPECT_FALSE(host->take_pending(&left)) << left;
    }
  }
  // A float written to a live entity without the component gives it a
  // zeroed one; to a gone entity it is refused.
  const Entity bare = world.spawn(128);
  // The arguments after the handle are component index 0 and field index 1, which is Stats.speed.
  // 2.5 is exact in 32 bits, so it can be compared directly.
  EXPECT_TRUE(host->write_field(bare.bits(), 0, 1, Value::from_float(2.5)));
  EXPECT_EQ(value_of("speed", {ent(bare)}).as_float(), 2.5);
  EXPECT_EQ(value_of("hp", {ent(bare)}).as_int(), 0);
  world.destroy(bare);
  // The old handle bits are still at hand after the destroy, but they no longer name a live
  // entity, so the write must not add a component the way it did above.
  EXPECT_FALSE(host->write_field(bare.bits(), 0, 1, Value::from_float(2.5)));
  Value out;
  EXPECT_FALSE(host->component_field(bare.bits(), 0, 1, &out));
}

TEST_F(HostComponents, NamedAccessFollowsItsOwnConversions) {
  load(kStats);
  const Entity e = world.spawn(128);
  ASSERT_TRUE(call("set_hp", {ent(e), Value::from_int(9)}).ok());
  // By name, only an int or a float is a number for an int field (a bool
  // writes 0 there, unlike by index); a float field takes any value as a
  // number, non-numbers as 0. Neither refuses a value.
  struct Case {
    // stored is the repr of the value read back, which tells the types apart as well as the
    // values: "0" is an int and "0.0" a float.
    const char* field;
    Value value;
    const char* stored;
  };
  const Case cases[] = {
      {"hp", Value::from_bool(true), "0"},       {"hp", str("many"), "0"},
      {"hp", Value(), "0"},                {"hp", Value::from_float(-2.9), "-2"},
      {"speed", Value::from_bool(true), "1.0"},  {"speed", str("fast"), "0.0"},
      {"speed", Value(), "0.0"},           {"speed", Value::from_int(3), "3.0"},
      {"alive", str("yes"), "True"},             {"alive", Value(), "False"},
      {"label", Value::from_int(4), "''"},       {"label", str("hero"), "'hero'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + vm->value_repr(c.value));
    // The 7 goes in first so that a zero result proves a write. If hp ignored the bool, it would
    // still read 7 instead of 0.
    ASSERT_TRUE(host->set_field(e.bits(), "Stats", c.field, Value::from_int(7)));
    // Even a str for an int field returns true here, and no message is pending afterwards: the
    // named route replaces the value with a zero instead of reporting it.
    EXPECT_TRUE(host->set_field(e.bits(), "Stats", c.field, c.value));
    std::string message;
    EXPECT_FALSE(host->take_pending(&message)) << message;
    Value out;
    ASSERT_TRUE(host->get_field(e.bits(), "Stats", c.field, &out));
    EXPECT_EQ(vm->value_repr(out), c.stored);
  }
  // The same bool that wrote 0 by name writes 1 by index.
  EXPECT_TRUE(host->write_field(e.bits(), 0, 0, Value::from_bool(true)));
  EXPECT_EQ(value_of("hp", {ent(e)}).as_int(), 1);
  // Range is the one thing an int field does check by name. 2^33 = 8589934592 returns false, and
  // since no script call is there to fail, the reason waits in take_pending.
  EXPECT_FALSE(host->set_field(e.bits(), "Stats", "hp", Value::from_int(1LL << 33)));
  std::string message;
  ASSERT_TRUE(host->take_pending(&message));
  EXPECT_EQ(message, std::string("8589934592 does not fit 'hp' (an int field)") + kRange);
  // By index a str is still refused with its reason.
  EXPECT_EQ(failure_of("set_hp", {ent(e), str("many")}),
            "cannot store a str value in 'hp' (int fields take a number)");
  // Still the 1 written by index above: neither the out-of-range int nor the str changed the
  // field.
  EXPECT_EQ(value_of("hp", {ent(e)}).as_int(), 1);
  // An Entity field does refuse an int by name, so the lenient conversions above do not extend to
  // handles.
  EXPECT_FALSE(host->set_field(e.bits(), "Stats", "target", Value::from_int(3)));
  EXPECT_FALSE(host->write_field(e.bits(), 0, 1, str("fast")));
  EXPECT_FALSE(host->set_field(e.bits(), "Stats", "missing", Value::from_int(3)));
  Value out;
  EXPECT_FALSE(host->get_field(e.bits(), "Nothing", "hp", &out));
  world.destroy(e);
  // The component and field names are still valid here; the lookup fails because the entity is
  // gone.
  EXPECT_FALSE(host->get_field(e.bits(), "Stats", "hp", &out));
  EXPECT_FALSE(host->write_field(e.bits(), 0, 0, Value::from_int(1)));
  EXPECT_FALSE(host->has_component(e.bits(), 0));
}

TEST_F(HostComponents, StrFieldsAndFieldNamesAreCutTo31Bytes) {
  // 40 bytes is past the 31 that are kept, so this name is cut in the layout, and the text of the
  // same length below is cut in the row.
  const std::string long_name(40, 'f');
  load("component Note:\n  " + long_name + ": int\n  text: str\n"
       "def set_text(e, v):\n    e.Note.text = v\n");
  const Entity e = world.spawn(128);
  ASSERT_TRUE(call("set_text", {ent(e), str(std::string(40, 'q'))}).ok());
  Value out;
  ASSERT_TRUE(host->get_field(e.bits(), "Note", "text", &out));
  EXPECT_EQ(text_of(out), std::string(31, 'q'));
  // The caller's name is not cut before the lookup, so the full 40-byte name finds nothing and
  // only its first 31 bytes match the stored field.
  EXPECT_FALSE(host->get_field(e.bits(), "Note", long_name, &out));
  EXPECT_TRUE(host->get_field(e.bits(), "Note", long_name.substr(0, 31), &out));
  // A cut never leaves half a UTF-8 character behind.
  ASSERT_TRUE(call("set_text", {ent(e), str(std::string(30, 'a') + "\xC3\xA9")}).ok());
  // The text is 30 letters and a two-byte character, 32 bytes in total. Byte 31 would be the first
  // half of that character, so the cut moves back to 30.
  ASSERT_TRUE(host->get_field(e.bits(), "Note", "text", &out));
  EXPECT_EQ(text_of(out), std::string(30, 'a'));
}

class HostSetComponent : public HostComponents {
 protected:
  // Only Score is declared. Other names used by these tests have no store until set_component
  // makes one.
  void SetUp() override { load("component Score:\n  points: int\n  name: str\n"); }

  // The order of the pairs matters, since a new component lays out its fields in the order of the
  // dict's entries.
  Value dict(std::initializer_list<std::pair<Value, Value>> pairs) {
    DictObject* d = vm->new_dict_object(static_cast<uint32_t>(pairs.size()), false);
    for (const auto& [k, v] : pairs) EXPECT_TRUE(vm->dict_set(d, k, v));
    return Value::from_object(d);
  }
  // Folds the result and the reason into one string. A bare "refused: " therefore means that the
  // call failed without filling in a message.
  std::string set(Entity e, std::string_view name, const Value& v) {
    std::string message;
    return host->set_component(e.bits(), name, v, &message) ? "ok" : "refused: " + message;
  }
  // A failed lookup is recorded as a test failure, but the function still goes on to read out, so
  // use it only where the field should exist.
  int64_t int_field(Entity e, std::string_view component, std::string_view field) {
    Value out;
    EXPECT_TRUE(host->get_field(e.bits(), component, field, &out));
    return out.as_int();
  }
};

TEST_F(HostSetComponent, ADictMakesANewComponentFromItsEntries) {
  const Entity e = world.spawn(128);
  EXPECT_EQ(set(e, "Hero", dict({{str("hp"), Value::from_int(3)}, {str("name"), str("x")},
                                 {str("alive"), Value::from_bool(true)},
                                 {str("friend"), ent(e)}, {str("speed"), Value::from_float(2.5)},
                                 {str("odd"), Value{}}})),
            "ok");
  const ComponentPool* hero = pool("Hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->fields().size(), 6u);
  // Kinds come from the values, as there is no declaration to consult. The nil under odd gives no
  // type and becomes a float field.
  const uint32_t kinds[] = {kFieldInt, kFieldStr, kFieldBool, kFieldEntity, kFieldFloat, kFieldFloat};
  // The sizes are those of declared components: the str runs from 4 to 36, the bool to 40, the
  // Entity to 48, and the two floats start at 48 and 52.
  const uint32_t offsets[] = {0, 4, 36, 40, 48, 52};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(hero->fields()[i].kind, kinds[i]);
    EXPECT_EQ(hero->fields()[i].offset, offsets[i]);
  }
  EXPECT_EQ(int_field(e, "Hero", "hp"), 3);
  Value out;
  ASSERT_TRUE(host->get_field(e.bits(), "Hero", "name", &out));
  EXPECT_EQ(text_of(out), "x");
  EXPECT_TRUE(host->has_component_named(e.bits(), "Hero"));
}

TEST_F(HostSetComponent, TwoEntriesGiveTheDocumentedRow) {
  const Entity e = world.spawn(128);
  EXPECT_EQ(set(e, "Small", dict({{str("hp"), Value::from_int(3)}, {str("name"), str("x")}})), "ok");
  ASSERT_NE(pool("Small"), nullptr);
  // An int and a str need 4 + 32 = 36 bytes.
  EXPECT_EQ(pool("Small")->rowSize(), 36u);
  EXPECT_EQ(pool("Small")->fields()[1].offset, 4u);
}

TEST_F(HostSetComponent, RefusalsNameTheirCause) {
  const Entity e = world.spawn(128);
  EXPECT_EQ(set(e, "Bad", dict({{Value::from_int(1), Value::from_int(2)}})),
            "refused: component field names must be strings");
  // The bad key is found before a store is made, so the name stays free for a later, valid dict.
  EXPECT_EQ(pool("Bad"), nullptr);
  // Nine str entries need 9 * 32 = 288 bytes, over the limit of 256.
  DictObject* big = vm->new_dict_object(9, false);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(vm->dict_set(big, str(std::string("s").append(std::to_string(i))), str("t")));
  EXPECT_EQ(set(e, "Big", Value::from_object(big)),
            "refused: Big exceeds the engine's 256-byte component limit");
  EXPECT_EQ(pool("Big"), nullptr);
  // An int is neither a dict nor a bool. It is refused without a reason.
  EXPECT_EQ(set(e, "Score", Value::from_int(3)), "refused: ");
  world.destroy(e);
  EXPECT_EQ(set(e, "Score", Value::from_bool(true)), "refused: entity no longer exists");
}

TEST_F(HostSetComponent, AnUnknownKeyChangesNothing) {
  const Entity e = world.spawn(128);
  ASSERT_EQ(set(e, "Score", dict({{str("points"), Value::from_int(5)}})), "ok");
  // The known key comes first in the dict, yet points keeps its 5 below. The unknown key must
  // therefore be noticed before any entry takes effect.
  EXPECT_EQ(set(e, "Score", dict({{str("points"), Value::from_int(9)}, {str("lives"), Value::from_int(1)}})),
            "refused: 'Score' has no field 'lives'");
  EXPECT_EQ(int_field(e, "Score", "points"), 5);
}

TEST_F(HostSetComponent, ALongKeyMakesTheStoreThenFails) {
  const Entity e = world.spawn(128);
  const std::string key(40, 'k');
  // The new store's field name is cut to 31 bytes, but the entry is then looked up by its full
  // 40-byte key, which no longer matches. The message quotes the full key.
  EXPECT_EQ(set(e, "Named", dict({{str(key), Value::from_int(1)}})),
            "refused: 'Named' has no field '" + key + "'");
  // The failure does not undo the store, so Named exists from here on with the cut field name.
  ASSERT_NE(pool("Named"), nullptr);
  EXPECT_EQ(std::string(pool("Named")->fields()[0].name), key.substr(0, 31));
}

TEST_F(HostSetComponent, MissingEntriesAreZeroAndOutOfRangeIntsFail) {
  const Entity e = world.spawn(128);
  ASSERT_EQ(set(e, "Score", dict({{str("points"), Value::from_int(5)}, {str("name"), str("a")}})), "ok");
  ASSERT_EQ(set(e, "Score", dict({{str("name"), str("b")}})), "ok");
  // A dict replaces the whole row instead of merging into it: the second one names only name, so
  // points falls from 5 to 0.
  EXPECT_EQ(int_field(e, "Score", "points"), 0);
  // 2^31 is one past the largest int. The returned message stays empty because the reason is left
  // pending, so a caller has to look in both places.
  EXPECT_EQ(set(e, "Score", dict({{str("points"), Value::from_int(1LL << 31)}})), "refused: ");
  std::string message;
  ASSERT_TRUE(host->take_pending(&message));
  EXPECT_EQ(message, std::string("2147483648 does not fit 'points' (an int field)") + kRange);
}

TEST_F(HostSetComponent, BoolsAddAndRemoveTags) {
  const Entity e = world.spawn(128);
  EXPECT_EQ(set(e, "Enemy", Value::from_bool(true)), "ok");
  EXPECT_EQ(set(e, "Enemy", Value::from_bool(true)), "ok");
  ASSERT_NE(pool("Enemy"), nullptr);
  EXPECT_EQ(pool("Enemy")->rowSize(), 0u);
  // Setting true twice leaves one row, so adding a tag again is harmless. Tags have no fields,
  // hence the row size of 0.
  EXPECT_EQ(pool("Enemy")->size(), 1u);
  bool carried = false;
  // The return value says whether the component name is known, and carried says whether this
  // entity has it. After the removal below the first is still true and the second false.
  EXPECT_TRUE(host->has_component_row(e.bits(), "Enemy", &carried));
  EXPECT_TRUE(carried);
  EXPECT_EQ(set(e, "Enemy", Value::from_bool(false)), "ok");
  EXPECT_TRUE(host->has_component_row(e.bits(), "Enemy", &carried));
  EXPECT_FALSE(carried);
  EXPECT_FALSE(host->has_component_row(e.bits(), "Nobody", &carried));
  // An empty dict on a new name is a tag the entity carries.
  EXPECT_EQ(set(e, "Marked", dict({})), "ok");
  EXPECT_TRUE(host->has_component_named(e.bits(), "Marked"));
}

TEST_F(HostSetComponent, TrueOnAComponentWithFieldsGivesItsOwnZeroedRow) {
  const Entity a = world.spawn(128);
  const Entity b = world.spawn(128);
  ASSERT_EQ(set(a, "Score", dict({{str("points"), Value::from_int(5)}})), "ok");
  // The other entity already holds 5 in this component, so the 0 read next shows that the new row
  // is zeroed and not copied.
  EXPECT_EQ(set(b, "Score", Value::from_bool(true)), "ok");
  EXPECT_EQ(int_field(b, "Score", "points"), 0);
  EXPECT_TRUE(host->set_field(b.bits(), "Score", "points", Value::from_int(8)));
  EXPECT_EQ(int_field(a, "Score", "points"), 5);
  // For an entity that already carries the component, true changes nothing and points stays 5. A
  // dict, in contrast, would zero the fields it leaves out.
  EXPECT_EQ(set(a, "Score", Value::from_bool(true)), "ok");
  EXPECT_EQ(int_field(a, "Score", "points"), 5);
}

}  // namespace
}  // namespace kelto_script::testing
