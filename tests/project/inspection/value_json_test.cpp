// Recorded values as JSON for the AI app: each kind's form, the item and
// depth limits, shared objects and cycles, module grouping, the values
// option and paths into values, with python3's json reading the answers.
#include "project/inspection/value_json.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "support/arena.h"
#include "tests/project/value_history/history_game.h"
#include "tests/support/outside_oracle.h"

namespace klu::mcp {
namespace {

using kelto_script::Value;
using klu::game::testing::HistoryGame;

// The JSON of a value recorded at the next frame.
std::string jsonOf(HistoryGame& g, const Value& v, const World* world = nullptr) {
  // The value passes through a global and a recording because valueJson is given what the history
  // holds, not the live object. g.frame is read after record(), so it names the frame just made.
  g.set("main.v", v);
  g.record();
  // Starts empty on each call; a set carried over would turn an object written earlier into a
  // same_as reference.
  SeenObjects seen;
  return valueJson(world, g.at("main.v", g.frame), "main.v", seen, 0);
}

// Makes a list of 0 to n-1, so the last number shown tells where a cut fell: with 201 items and
// 200 written, the list ends at 199.
Value ints(HistoryGame& g, int n) {
  kelto_script::ListObject* l = g.vm->new_list_object(0, false);
  for (int i = 0; i < n; ++i) g.vm->list_append(l, Value::from_int(i));
  return Value::from_object(l);
}

// Dicts have two forms because JSON member names must be strings: string keys give a plain object,
// while other keys give a list of pairs under "dict".
TEST(ValueJson, EachKindHasItsForm) {
  HistoryGame g;
  kelto_script::DictObject* pairs = g.vm->new_dict_object(4, false);
  g.vm->dict_set(pairs, Value::from_int(1), Value::from_int(2));
  kelto_script::DictObject* named = g.vm->new_dict_object(4, false);
  g.vm->dict_set(named, g.str("x\"y"), Value::from_float(1.5));
  kelto_script::TupleObject* t = g.vm->new_tuple_object(2, false);
  t->items()[0] = Value::from_int(1);
  t->items()[1] = Value::from_int(2);
  kelto_script::DictObject* set = g.vm->new_set_object(4, false);
  // A set is built as a dict object whose members are the keys, so the value stored beside 3 is
  // just an empty one.
  g.vm->dict_set(set, Value::from_int(3), Value{});
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Value value;
    const char* json;
  };
  // JSON has no infinity or NaN, so those floats become strings, and a vector with one such part
  // becomes a string as a whole. 3.0 keeps its decimal so that it isn't read back as an int. The
  // entity packs generation 2 above index 7, giving "7:2", and isn't alive because no world is
  // passed.
  const Case cases[] = {
      {Value{}, "null"},
      {Value::from_bool(true), "true"},
      {Value::from_int(-7), "-7"},
      {Value::from_float(3.0), "3.0"},
      {Value::from_float(1e20), "1e+20"},
      {Value::from_float(0.1), "0.1"},
      {Value::from_float(inf), "\"inf\""},
      {Value::from_float(-std::numeric_limits<double>::quiet_NaN()), "\"-nan\""},
      {Value::from_vector2(1, 2.5f), "[1.0, 2.5]"},
      {Value::from_vector2(1, static_cast<float>(inf)), "\"(1.0, inf)\""},
      {g.str("tab\there"), "\"tab\\there\""},
      {g.list({}), "[]"},
      {Value::from_object(g.vm->new_tuple_object(0, false)), "[]"},
      {Value::from_object(g.vm->new_dict_object(4, false)), "{}"},
      {Value::from_object(g.vm->new_set_object(4, false)), "{\"set\":[]}"},
      {Value::from_object(set), "{\"set\":[3]}"},
      {Value::from_object(t), "[1,2]"},
      {Value::from_object(pairs), "{\"dict\":[[1,2]]}"},
      {Value::from_object(named), "{\"x\\\"y\":1.5}"},
      {Value::from_object(g.vm->new_range_object(0, 3, 1, false)), nullptr},
      {Value::from_entity(uint64_t{2} << 32 | 7), "{\"id\":\"7:2\",\"alive\":false}"},
  };
  for (const Case& c : cases) {
    const std::string json = jsonOf(g, c.value);
    if (c.json) {
      EXPECT_EQ(json, c.json);
    } else {
      // A null json stands for the fallback form, where the VM's own text for the value is wrapped
      // in "text". Joining it in unescaped works only while that text has nothing JSON must
      // escape, as with a range.
      EXPECT_EQ(json, "{\"text\":\"" + g.vm->value_text(c.value) + "\"}");
    }
  }
}

// A living entity gets no "alive" member, and "entity" appears only when it has a name. Only the
// dead one is told apart by "alive":false.
TEST(ValueJson, EntitiesSayWhetherTheyLiveAndTheirName) {
  HistoryGame g;
  World world;
  const Entity named = world.spawn(0);
  world.setName(named, "hero");
  const Entity plain = world.spawn(0);
  const Entity gone = world.spawn(0);
  // The handle outlasts its entity, so the recorded bits can still be looked up and found dead.
  world.destroy(gone);
  const std::string id = std::to_string(named.index) + ":" + std::to_string(named.generation);
  EXPECT_EQ(jsonOf(g, Value::from_entity(named.bits()), &world), "{\"entity\":\"hero\",\"id\":\"" + id + "\"}");
  EXPECT_EQ(jsonOf(g, Value::from_entity(plain.bits()), &world),
            "{\"id\":\"" + std::to_string(plain.index) + ":" + std::to_string(plain.generation) + "\"}");
  EXPECT_NE(jsonOf(g, Value::from_entity(gone.bits()), &world).find("\"alive\":false"), std::string::npos);
}

// The limit is 200 items. A list of 200 stays a bare array, while 201 items are wrapped with the
// full count and the number left out: 201 - 200 = 1.
TEST(ValueJson, LongAndDeepContainersAreBounded) {
  HistoryGame g;
  EXPECT_EQ(jsonOf(g, ints(g, 200)).front(), '[');
  const std::string json201 = jsonOf(g, ints(g, 201));
  EXPECT_EQ(json201.rfind("{\"list\":[0,1,", 0), 0u);
  EXPECT_NE(json201.find(",199],\"count\":201,\"more\":1}"), std::string::npos);
  // A cut dict with string keys keeps them as an object inside the wrapper, so "dict" can hold
  // either an object or a list of pairs.
  kelto_script::DictObject* d = g.vm->new_dict_object(512, false);
  for (int i = 0; i < 201; ++i) g.vm->dict_set(d, g.str("k" + std::to_string(i)), Value::from_int(i));
  const std::string dict = jsonOf(g, Value::from_object(d));
  EXPECT_EQ(dict.rfind("{\"dict\":{\"k0\":0,", 0), 0u);
  EXPECT_NE(dict.find("\"k199\":199},\"count\":201,\"more\":1}"), std::string::npos);
  Value deep = Value::from_int(1);
  // Wraps the 1 in 20 lists. The outer 17 are written as arrays and the 3 left over become the
  // text [[[1]]], which adds up to 20.
  for (int i = 0; i < 20; ++i) deep = g.list({deep});
  const std::string nested = jsonOf(g, deep);
  EXPECT_EQ(nested, std::string(17, '[') + "{\"text\":\"[[[1]]]\"}" + std::string(17, ']'));
}

TEST(ValueJson, SharedObjectsAndCyclesAreWrittenOnce) {
  HistoryGame g;
  // Both names hold one list. Names are written in sorted order, so main.a carries the contents
  // and main.b points to it, although b is given first here.
  g.shareOneList({"main.b", "main.a"});
  g.set("main.x", g.list({g.get("main.a"), g.get("main.a")}));
  g.set("main.self", Value::from_object(g.vm->new_list_object(0, true)));
  kelto_script::ListObject* self = g.listAt("main.self");
  g.vm->list_append(self, Value::from_int(1));
  // The list now holds itself. While it is still being written, meeting it again gives "cycle"; an
  // object that was already finished gives "same_as" with the name it was written under.
  g.vm->list_append(self, Value::from_object(self));
  g.set("main.score", Value::from_int(5));
  // Functions are left out of the answer: main.f is set, but the expected JSON has no f.
  g.set("main.f", Value::from_object(g.vm->new_function_object(0, 0, 0, false)));
  g.set("hud.big", Value::from_int(0));
  g.record();
  std::vector<std::string> changed;
  // Frames count from 1, so this reads the one frame recorded so far. The empty module set means
  // no filter.
  const std::string json = valuesJson(g.history, nullptr, 1, ValuesOption{true, {}}, &changed);
  EXPECT_EQ(json,
            "{\"hud\":{\"big\":0},\"main\":{\"a\":[1],\"b\":{\"same_as\":\"main.a\"},\"score\":5,"
            "\"self\":[1,{\"cycle\":true}],\"x\":[{\"same_as\":\"main.a\"},{\"same_as\":\"main.a\"}]}}");
  EXPECT_TRUE(changed.empty()) << "nothing changes at the first frame";
  EXPECT_EQ(valuesJson(g.history, nullptr, 1, ValuesOption{true, {"hud"}}, nullptr), "{\"hud\":{\"big\":0}}");
  // An unknown module gives an empty object, while a frame that was not recorded gives an empty
  // string, so a caller can tell the two apart.
  EXPECT_EQ(valuesJson(g.history, nullptr, 1, ValuesOption{true, {"nothing"}}, nullptr), "{}");
  EXPECT_EQ(valuesJson(g.history, nullptr, 2, ValuesOption{true, {}}, nullptr), "");
  self->count = 1;  // unhooked, or the VM could not release it

  g.set("main.score", Value::from_int(6));
  // The new x shares nothing with main.a, so its inner list is written in full and not as a
  // reference.
  g.set("main.x", g.list({g.list({Value::from_int(2)}), Value::from_int(0)}));
  g.record();
  const std::string second = valuesJson(g.history, nullptr, 2, ValuesOption{true, {"main"}}, &changed);
  EXPECT_NE(second.find("\"x\":[[2],0]"), std::string::npos);
  // main.self is listed because its count was cut from 2 to 1 above, which is a change in the
  // list's contents though the global still holds the same list. main.a and main.b stayed the same
  // and are missing. The names come sorted and already quoted as JSON strings.
  EXPECT_EQ(changed, (std::vector<std::string>{"\"main.score\"", "\"main.self\"", "\"main.x\""}));
}

// A list over 200 items is normally shortened, but past the size limit the marker replaces the
// whole value and no items are shown.
TEST(ValueJson, ATooLargeValueIsMarked) {
  HistoryGame g;
  g.set("main.big", Value::from_int(0));
  g.record();
  kelto_script::ListObject* big = g.vm->new_list_object(0, true);
  // The number at the end makes each string different, so none can be shared. With at least 61
  // characters each, 12000 strings come to more than 730,000 characters.
  for (int i = 0; i < 12000; ++i) g.vm->list_store(big, g.str(std::string(60, 'x') + std::to_string(i)));
  g.set("main.big", Value::from_object(big));
  g.record();
  EXPECT_EQ(valuesJson(g.history, nullptr, 2, ValuesOption{true, {}}, nullptr), "{\"main\":{\"big\":{\"too_large\":true}}}");
}

// "values" may be true or a list of module names, and "modules" is a second way to name them. A
// modules list turns the values on by itself, even when it is empty or "values" is false. Entries
// that aren't strings, such as the 3, are skipped, and a bare string for "values" counts as not
// asked.
TEST(ValueJson, TheValuesOptionReadsBothForms) {
  struct Case {
    const char* arguments;
    bool wanted;
    std::set<std::string> modules;
  };
  const Case cases[] = {
      {"{}", false, {}},
      {"{\"values\":true}", true, {}},
      {"{\"values\":false}", false, {}},
      {"{\"values\":[\"main\",3,\"hud\"]}", true, {"hud", "main"}},
      {"{\"values\":\"main\"}", false, {}},
      {"{\"values\":false,\"modules\":[\"main\"]}", true, {"main"}},
      {"{\"modules\":[]}", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Declared before the parse that uses it, so it is still there when the option is read from
    // the tree.
    Arena arena;
    const JsonNode* root = json_node_parse(c.arguments, static_cast<int>(strlen(c.arguments)), &arena);
    ASSERT_NE(root, nullptr);
    const ValuesOption option = readValuesOption(root);
    EXPECT_EQ(option.wanted, c.wanted);
    EXPECT_EQ(option.modules, c.modules);
  }
  // A call without any arguments is read as not asking for values.
  EXPECT_FALSE(readValuesOption(nullptr).wanted);
}

TEST(ValueJson, PathsLeadIntoRecordedValues) {
  HistoryGame g;
  // Three items, the last a list itself, so that negative indexes and a second step can both be
  // tried.
  g.set("main.trail", g.list({Value::from_int(10), Value::from_int(20), g.list({Value::from_int(30)})}));
  kelto_script::DictObject* d = g.vm->new_dict_object(8, false);
  g.vm->dict_set(d, g.str("falls"), Value::from_int(1));
  // The int key 3 sits beside string and tuple keys, to show that ['3'] doesn't find it.
  g.vm->dict_set(d, Value::from_int(3), Value::from_int(2));
  kelto_script::TupleObject* t = g.vm->new_tuple_object(2, false);
  t->items()[0] = Value::from_int(1);
  t->items()[1] = Value::from_int(2);
  g.vm->dict_set(d, Value::from_object(t), Value::from_int(3));
  g.set("main.visited", Value::from_object(d));
  g.set("main.empty", Value::from_object(g.vm->new_dict_object(4, false)));
  g.record();
  struct Case {
    const char* path;
    int64_t value;  // -1: no value there
  };
  // Negative indexes count from the end: with three items -1 is the inner list, -3 the first item
  // and -4 outside. A space and a plus sign before the number are accepted. String keys need
  // quotes of either kind, so [falls] finds nothing. Text after the last bracket, an unclosed
  // bracket and a step into an int all fail as well.
  const Case cases[] = {
      {"main.trail[0]", 10},          {"main.trail[-1][0]", 30}, {"main.trail[ +1]", 20},
      {"main.trail[-3]", 10},         {"main.trail[-4]", -1},    {"main.trail[3]", -1},
      {"main.trail[1.5]", -1},        {"main.trail['1']", -1},   {"main.trail[9]", -1},
      {"main.trail[]", -1},           {"main.trail[1]x", -1},    {"main.trail[1][0]", -1},
      {"main.trail[2", -1},           {"main.visited[\"falls\"]", 1}, {"main.visited['falls']", 1},
      {"main.visited[falls]", -1},    {"main.visited[3]", 2},    {"main.visited[(1, 2)]", 3},
      {"main.visited['3']", -1},      {"main.empty[1]", -1},     {"main.nothing[0]", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Value v;
    const bool found = valueAtPath(g.history, c.path, 1, &v);
    // -1 can stand for "no value" because none of the stored numbers is negative.
    EXPECT_EQ(found, c.value >= 0);
    // The value is read only when one was found, so a wrong answer from the lookup fails above and
    // doesn't go on to compare an unset value.
    if (found && c.value >= 0) {
      EXPECT_EQ(v.as_int(), c.value);
    }
  }
  Value whole;
  ASSERT_TRUE(valueAtPath(g.history, "main.trail", 1, &whole));
  // A path without brackets gives the whole value. The count is 3 because the inner list is one
  // item and its 30 isn't counted.
  EXPECT_EQ(klu::game::snapshotNode(whole)->count, 3u);
  EXPECT_FALSE(valueAtPath(g.history, "main.trail[0]", 2, &whole)) << "frame not covered";
}

// Checks with an outside reader what the string comparisons above can't: that the escapes, numbers
// and nesting are real JSON.
TEST(ValueJson, Python3ReadsTheValues) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 was not found";
  HistoryGame g;
  kelto_script::DictObject* d = g.vm->new_dict_object(8, false);
  // Both vector parts are exact in a 32-bit float, so they come back as 0.5 and -2.0 without
  // rounding.
  g.vm->dict_set(d, g.str("caf\xc3\xa9\n"), g.list({Value::from_float(-0.0), Value::from_vector2(0.5f, -2)}));
  g.vm->dict_set(d, g.str("nul\x01"), g.str("\"q\" \\ /"));
  g.set("main.d", Value::from_object(d));
  kelto_script::DictObject* keyed = g.vm->new_dict_object(8, false);
  // A bool key isn't a string, so this dict must come out as pairs, with True still a bool.
  g.vm->dict_set(keyed, Value::from_bool(true), Value{});
  g.set("main.k", Value::from_object(keyed));
  g.set("main.inf", Value::from_float(std::numeric_limits<double>::infinity()));
  // 50 items over the limit: Python must find 0 to 199, a count of 250 and 50 more.
  g.set("main.big", ints(g, 250));
  g.record();
  klu::testing::TempDir dir;
  const std::string path = dir.write("values.json", valuesJson(g.history, nullptr, 1, ValuesOption{true, {}}, nullptr));
  // -0.0 equals 0.0 in Python, so the list comparison can't see a lost sign; copysign is there for
  // that.
  const auto output = klu::testing::runPython(dir, R"PY(
import json, math, sys
v = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))['main']
assert v['d'] == {'caf\u00e9\n': [-0.0, [0.5, -2.0]], 'nul\x01': '"q" \\ /'}, v['d']
assert math.copysign(1, v['d']['caf\u00e9\n'][0]) < 0
assert v['k'] == {'dict': [[True, None]]}, v['k']
assert v['inf'] == 'inf'
assert v['big']['list'] == list(range(200)) and v['big']['count'] == 250 and v['big']['more'] == 50
print('ok')
)PY", {path});
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, "ok\n");
}

}  // namespace
}  // namespace klu::mcp
