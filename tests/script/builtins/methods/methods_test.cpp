// Methods of lists, tuples, dicts and sets: the method table, the count
// and keyword checks, each method's effect checked against python3, the
// exact messages, and what a persistent receiver keeps.
#include "script/builtins/methods/methods.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "script/builtins/methods/methods_names.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/values/value_protocol_tables.h"
#include "tests/script/builtins/methods/methods_test_support.h"

namespace kelto_script {
namespace {

using testing::ExpectedCase;
using testing::MethodCase;

// Ids run from 0 without a gap, and method_name and find_method_id undo each other over the whole
// range. The loop starts from the id, so two ids sharing one name would fail on at least one of
// them.
TEST(MethodNames, IdsAndNamesRoundTrip) {
  EXPECT_EQ(kMethodNameCount, kMethodIdCount);
  for (std::uint16_t id = 0; id < kMethodNameCount; ++id) {
    EXPECT_EQ(find_method_id(method_name(id)), id) << method_name(id);
  }
  // The loop above would still pass if the ids were renumbered together with the names, so a few
  // ids are fixed as plain numbers here. A name added before "format" would move it off 55 and
  // show up at once.
  EXPECT_EQ(find_method_id("append"), 0);
  EXPECT_EQ(find_method_id("symmetric_difference"), 58);
  EXPECT_EQ(find_method_id("format"), 55);
  // A lookup has to match the whole name: "appendx" begins with a valid one and must still miss.
  // The empty text must miss too, although method_name gives it for an id past the last name.
  EXPECT_EQ(find_method_id("appendx"), kNoMethod);
  EXPECT_EQ(find_method_id(""), kNoMethod);
  // One past symmetric_difference at 58, the name is an empty string and not null. The trace text
  // in CallsFindExactlyTheMethodsEachKindHas relies on this, as it appends
  // method_name(kMethodNameCount) to a std::string.
  EXPECT_STREQ(method_name(59), "");
}

// A row holds the receiver, the method, the positional arguments and the keywords as source text,
// which is pasted into a Kelto module and into a python3 script and so must be valid in both.
// Failures are compared by kind alone, so a row cannot show a difference in wording. The set rows
// use small ints written in ascending order, where Kelto's insertion order and the order python3
// prints agree.
TEST(ContainerMethods, AgreeWithPython) {
  // Without python3 the test fails and is not skipped, so a machine that lacks the oracle cannot
  // report agreement.
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // Negative positions count from the end. [1, 2, 1].index(1, -1) starts at -1 + 3 = 2 and gives
  // "2 | [1, 2, 1]", while [1, 2].index(1, -1) starts at 1, past the only 1, and gives "fail
  // ValueError". insert clamps instead of failing: -10 puts the 0 in front, 10 puts it last. In
  // dict.update the item 'xy' is a pair by its length, so it stores 'x': 'y'.
  testing::expect_as_python({
      // list
      {"[1, 2]", "append", "3", ""},
      {"[1]", "extend", "[2, 3]", ""},
      {"[1]", "extend", "(2, 'x')", ""},
      {"[1]", "extend", "'ab'", ""},
      {"[1]", "extend", "range(3)", ""},
      {"[1]", "extend", "{'k': 1, 'j': 2}", ""},
      {"[1]", "extend", "5", ""},
      {"[1, 2]", "insert", "0, 0", ""},
      {"[1, 2]", "insert", "-10, 0", ""},
      {"[1, 2]", "insert", "10, 0", ""},
      {"[1, 2]", "insert", "-1, 0", ""},
      {"[1, 2]", "insert", "True, 0", ""},
      {"[1, 2]", "insert", "1.5, 0", ""},
      {"[1, 2, 3]", "pop", "", ""},
      {"[1, 2]", "pop", "-1", ""},
      {"[1, 2]", "pop", "0", ""},
      {"[1, 2]", "pop", "False", ""},
      {"[1]", "pop", "1", ""},
      {"[1]", "pop", "-2", ""},
      {"[]", "pop", "", ""},
      {"[1, 2]", "pop", "'0'", ""},
      {"[1, 2, 1]", "remove", "1", ""},
      {"[1, 2]", "remove", "3", ""},
      {"[1, 2.0]", "remove", "2", ""},
      {"[1, 2, 1]", "index", "1", ""},
      {"[1, 2, 1]", "index", "1, 1", ""},
      {"[1, 2, 1]", "index", "1, -1", ""},
      {"[1, 2]", "index", "1, -1", ""},
      {"[1, 2, 3, 2]", "index", "2, 0, 2", ""},
      {"[1, 2, 3, 2]", "index", "2, 2, -1", ""},
      {"[1, 2, 3, 2]", "index", "2, -100, 100", ""},
      {"[1, 2]", "index", "2, '0'", ""},
      {"[1, 2, 1, [1]]", "count", "1", ""},
      {"[[1], (1,)]", "count", "[1]", ""},
      {"[1, 2]", "clear", "", ""},
      {"[1, 2, 3]", "reverse", "", ""},
      {"[1, [2]]", "copy", "", ""},
      {"[3, 1, 2]", "sort", "", ""},
      {"[3, 1, 2]", "sort", "", "'reverse': True"},
      {"[3, -1, 2]", "sort", "", "'key': neg"},
      {"['bb', 'a', 'ccc']", "sort", "", "'key': length, 'reverse': True"},
      {"[(1, 'b'), (1, 'a'), (0, 'z')]", "sort", "", ""},
      {"[1, 'a']", "sort", "", ""},
      {"[3, 1]", "sort", "", "'key': None"},
      // tuple
      {"(1, 2, 1)", "index", "1, 1", ""},
      {"(1, 2)", "index", "3", ""},
      {"(1, 2, 1)", "count", "1", ""},
      // dict
      {"{'a': 1}", "get", "'a'", ""},
      {"{'a': 1}", "get", "'b'", ""},
      {"{'a': 1}", "get", "'b', 0", ""},
      {"{'a': 1, 'b': 2}", "keys", "", ""},
      {"{'a': 1, 'b': 2}", "values", "", ""},
      {"{'a': 1, 'b': 2}", "items", "", ""},
      {"{'a': 1, 'b': 2}", "pop", "'a'", ""},
      {"{'a': 1}", "pop", "'b', 7", ""},
      {"{'a': 1}", "pop", "'b'", ""},
      {"{'a': 1, 'b': 2}", "popitem", "", ""},
      {"{}", "popitem", "", ""},
      {"{'a': 1}", "setdefault", "'a', 5", ""},
      {"{'a': 1}", "setdefault", "'b', 5", ""},
      {"{'a': 1}", "setdefault", "'b'", ""},
      {"{'a': 1}", "update", "{'b': 2, 'a': 3}", ""},
      {"{'a': 1}", "update", "[('a', 1), 'xy']", ""},
      {"{'a': 1}", "update", "[(1, 2, 3)]", ""},
      {"{'a': 1}", "update", "", "'b': 2, 'c': 3"},
      {"{'a': 1}", "update", "[('z', 0)]", "'b': 2"},
      {"{'a': 1}", "update", "5", ""},
      {"{'a': 1, 'b': [2]}", "copy", "", ""},
      {"{'a': 1}", "clear", "", ""},
      // set
      {"{1, 2}", "add", "3", ""},
      {"{1, 2}", "add", "2", ""},
      {"{1, 2}", "remove", "2", ""},
      {"{1}", "remove", "2", ""},
      {"{1}", "discard", "2", ""},
      {"{1, 2}", "discard", "1", ""},
      {"{1, 2}", "pop", "", ""},
      {"set()", "pop", "", ""},
      {"{1, 2}", "clear", "", ""},
      {"{1, 2}", "copy", "", ""},
      {"{1}", "update", "[2, 3], (4,)", ""},
      {"{1}", "update", "", ""},
      {"{1}", "update", "5", ""},
      {"{1, 2}", "union", "[2, 3], [4]", ""},
      {"{1}", "union", "", ""},
      {"{1, 2, 3}", "intersection", "[2, 3, 4], {3}", ""},
      {"{1, 2, 3}", "difference", "[2], (3,)", ""},
      {"{1, 2}", "symmetric_difference", "{2, 3}", ""},
      {"{1, 2}", "symmetric_difference", "[3, 3]", ""},
      {"{1, 2}", "issubset", "[1, 2, 3]", ""},
      {"{1, 4}", "issubset", "[1, 2, 3]", ""},
      {"{1, 2, 3}", "issuperset", "[1, 2]", ""},
      {"{1, 2}", "issuperset", "(1, 5)", ""},
      {"{1}", "union", "7", ""},
  });
}

// These rows hold the complete message, so a change of wording in a method has to be made here as
// well. A failing row never shows the receiver, because outcome returns before it is printed; what
// a refused call leaves behind needs a test of its own.
TEST(ContainerMethods, GiveTheirOwnMessages) {
  // Two things are easy to break. list.pop looks for an empty list before it reads the index, so
  // [].pop('x') is an IndexError, whereas [1, 2].pop(None) gets as far as the integer check.
  // KeyError shows the repr of the key, so 'b' keeps its quotes and 3 has none, and the fixed
  // texts of popitem and set.pop are quoted in the same way.
  testing::expect_outcomes({
      {{"[]", "append", "", ""}, "fail TypeError: list.append() takes 1 arguments (0 given)"},
      {{"[]", "append", "1, 2", ""}, "fail TypeError: list.append() takes 1 arguments (2 given)"},
      {{"{}", "get", "", ""}, "fail TypeError: dict.get() takes 1 to 2 arguments (0 given)"},
      {{"[1]", "sort", "1", ""}, "fail TypeError: list.sort() takes 0 arguments (1 given)"},
      {{"[]", "append", "1", "'x': 2"}, "fail TypeError: list.append() takes no keyword arguments"},
      {{"{1}", "update", "", "'x': 2"}, "fail TypeError: set.update() takes no keyword arguments"},
      {{"[1]", "sort", "", "'reversed': True"},
       "fail TypeError: 'reversed' is an invalid keyword argument for sort()"},
      {{"[]", "pop", "0", ""}, "fail IndexError: pop from empty list"},
      {{"[]", "pop", "'x'", ""}, "fail IndexError: pop from empty list"},
      {{"[1]", "pop", "-2", ""}, "fail IndexError: pop index out of range"},
      {{"[1]", "pop", "1", ""}, "fail IndexError: pop index out of range"},
      {{"[1, 2]", "pop", "None", ""},
       "fail TypeError: 'NoneType' object cannot be interpreted as an integer"},
      {{"[1, 2]", "pop", "1.0", ""},
       "fail TypeError: 'float' object cannot be interpreted as an integer"},
      {{"[1, 2]", "insert", "1.5, 0", ""},
       "fail TypeError: 'float' object cannot be interpreted as an integer"},
      {{"[1, 2]", "index", "1, '0'", ""},
       "fail TypeError: 'str' object cannot be interpreted as an integer"},
      {{"[1, 2]", "index", "1, 0, 1.5", ""},
       "fail TypeError: 'float' object cannot be interpreted as an integer"},
      {{"[1, 2]", "remove", "3", ""}, "fail ValueError: list.remove(x): x not in list"},
      {{"[1, 2]", "index", "1, -1", ""}, "fail ValueError: list.index(x): x not in list"},
      {{"(1, 2)", "index", "3", ""}, "fail ValueError: tuple.index(x): x not in tuple"},
      {{"{}", "popitem", "", ""}, "fail KeyError: 'popitem(): dictionary is empty'"},
      {{"{'a': 1}", "pop", "'b'", ""}, "fail KeyError: 'b'"},
      {{"{'a': 1}", "pop", "3", ""}, "fail KeyError: 3"},
      {{"{'a': 1}", "update", "[(1, 2, 3)]", ""},
       "fail ValueError: dictionary update sequence element #0 has length 3; 2 is required"},
      {{"{'a': 1}", "update", "[(5, 6), 7]", ""},
       "fail ValueError: dictionary update sequence element #1 has length 0; 2 is required"},
      {{"set()", "pop", "", ""}, "fail KeyError: 'pop from an empty set'"},
      {{"{1}", "remove", "2", ""}, "fail KeyError: 2"},
      {{"{1}", "remove", "'b'", ""}, "fail KeyError: 'b'"},
      {{"(1,)", "append", "2", ""},
       "fail AttributeError: 'tuple' object has no attribute 'append'"},
      {{"{1}", "get", "1", ""}, "fail AttributeError: 'set' object has no attribute 'get'"},
      {{"{'a': 1}", "add", "1", ""}, "fail AttributeError: 'dict' object has no attribute 'add'"},
      {{"5", "count", "1", ""}, "fail AttributeError: 'int' object has no attribute 'count'"},
      {{"{1}", "issubset", "", ""}, "fail TypeError: set.issubset() takes 1 arguments (0 given)"},
  });
}

// What Kelto does on purpose unlike Python.
TEST(ContainerMethods, KeepTheirOwnRules) {
  // The outcomes are written out because python3 would order these sets differently and refuses
  // None as a bound of index. In {9, 2}.symmetric_difference([1, 2]) the 2 is on both sides and
  // drops out, 9 stays in its place from the receiver, and 1 follows from the argument. pop takes
  // the item inserted first, hence 5 from {5, 1, 3}.
  testing::expect_outcomes({
      // Sets keep insertion order, and so does the algebra.
      {{"{3, 1, 2}", "copy", "", ""}, "{3, 1, 2} | {3, 1, 2}"},
      {{"{5, 1}", "union", "[0, 9]", ""}, "{5, 1, 0, 9} | {5, 1}"},
      {{"{5, 1, 3}", "pop", "", ""}, "5 | {1, 3}"},
      {{"{9, 2}", "symmetric_difference", "[1, 2]", ""}, "{9, 1} | {9, 2}"},
      // None as index's start or end means absent.
      {{"[1, 2]", "index", "2, None, None", ""}, "1 | [1, 2]"},
      // An update item that cannot be iterated counts as length 0.
      {{"{'a': 1}", "update", "[(5, 6), 7]", ""},
       "fail ValueError: dictionary update sequence element #1 has length 0; 2 is required"},
  });
}

// A list and a dict built and changed inside one VM, through the same
// receiver Value.
class ReceiverTest : public ::testing::Test {
 protected:
  // The single row only gives the runner something to compile. Its outcome is not asked for; the
  // tests use the VM that the runner builds and starts.
  testing::MethodRunner runner{{{"0", "count", "", ""}}};
  // Declared after runner, since members are initialized in order of declaration and the reference
  // needs the finished runner.
  VM& vm = runner.vm();

  // Runs a call that must succeed and returns its result. call_args points into args, which is a
  // parameter by value and so lives until the call is over. The check is an EXPECT because an
  // ASSERT can only be used in a function that returns void; after a failure the test goes on with
  // whatever out holds.
  Value call(std::uint16_t id, const Value& receiver, std::vector<Value> args) {
    VM::CallArgs call_args;
    call_args.positional = args.data();
    call_args.count = static_cast<std::uint32_t>(args.size());
    Value out;
    VM::Failure failure;
    EXPECT_TRUE(vm.call_method(id, receiver, call_args, &out, &failure)) << failure.message;
    return out;
  }
  // The length comes from strlen, so text cannot contain a null character.
  Value str(const char* text) {
    Value v;
    VM::Failure failure;
    EXPECT_TRUE(vm.make_str(text, std::strlen(text), &v, &failure));
    return v;
  }
};

// The method tables that calls run are the ones attribute reads consult:
// every id a kind lacks fails as a missing attribute, every id it has
// reaches its method (which may refuse the empty argument list otherwise).
TEST_F(ReceiverTest, CallsFindExactlyTheMethodsEachKindHas) {
  // One receiver for each kind under test. The int is the one built without a heap object, and it
  // goes through the same comparison.
  const Value receivers[] = {
      str("a b"),
      Value::from_object(vm.new_list_object(4, false)),
      Value::from_object(vm.new_dict_object(4, false)),
      Value::from_object(vm.new_set_object(4, false)),
      Value::from_object(vm.new_tuple_object(0, false)),
      Value::from_object(vm.new_range_object(0, 3, 1, false)),
      Value::from_int(3),
  };
  // A receiver is not rebuilt between ids, so clear or pop may already have changed it when a
  // later id is tried. That does no harm, as the check asks only whether the method was found.
  for (const Value& receiver : receivers) {
    // The bound is inclusive, so kMethodNameCount itself, one past the last id, is tried too: the
    // call and has_method must agree there as well.
    for (std::uint16_t id = 0; id <= kMethodNameCount; ++id) {
      SCOPED_TRACE(std::string(type_name(receiver)) + "." + method_name(id));
      VM::CallArgs none;
      Value out;
      VM::Failure failure;
      vm.call_method(id, receiver, none, &out, &failure);
      // The equality works in both directions: it catches a method that calls reach but has_method
      // denies, and the reverse. append without arguments fails with a TypeError and so counts as
      // found. A call that succeeds, such as copy, leaves the kind of the fresh failure alone,
      // which is why failure is declared inside the loop.
      EXPECT_EQ(failure.kind == kFailAttribute, !has_method(receiver.object(), id))
          << failure.message;
    }
  }
}

// The list is source and target at once, so extend has to settle how many items it takes before
// adding the first. Walking to an end that moves with each added item would never finish. Here it
// takes two, and 1, 2 becomes 1, 2, 1, 2.
TEST_F(ReceiverTest, ExtendingAListWithItselfDoublesIt) {
  const Value list = Value::from_object(vm.new_list_object(4, false));
  call(method_id::append, list, {Value::from_int(1)});
  call(method_id::append, list, {Value::from_int(2)});
  call(method_id::extend, list, {list});
  EXPECT_EQ(vm.value_repr(list), "[1, 2, 1, 2]");
}

// Each key read from the source is already in the target, so update only writes back values that
// are there and must not add entries while it walks them.
TEST_F(ReceiverTest, UpdatingADictWithItselfChangesNothing) {
  const Value dict = Value::from_object(vm.new_dict_object(4, false));
  ASSERT_TRUE(vm.dict_set(as_dict_object(dict), str("a"), Value::from_int(1)));
  call(method_id::update, dict, {dict});
  EXPECT_EQ(vm.value_repr(dict), "{'a': 1}");
}

// Takes the other way into a method, through call_value on a MethodObject that carries the
// receiver, so the argument count is 1 and leaves the receiver out. The result is read through the
// original list pointer, which shows that the method object refers to that list and not to a copy.
TEST_F(ReceiverTest, AMethodObjectKeepsItsReceiver) {
  ListObject* list = vm.new_list_object(4, false);
  MethodObject* bound = vm.new_method_object(Value::from_object(list), method_id::append, false);
  const Value arg = Value::from_int(7);
  Value out;
  VM::Failure failure;
  ASSERT_TRUE(vm.call_value(Value::from_object(bound), &arg, 1, &out, &failure)) << failure.message;
  EXPECT_EQ(vm.value_repr(Value::from_object(list)), "[7]");
}

TEST_F(ReceiverTest, PersistentContainersStorePersistentCopiesThatOutliveTheFrame) {
  vm.set_global("kept", Value::from_object(vm.new_list_object(4, false)));
  vm.set_global("table", Value::from_object(vm.new_dict_object(4, false)));
  vm.set_global("seen", Value::from_object(vm.new_set_object(4, false)));
  const Value kept = vm.get_global("kept");
  const Value table = vm.get_global("table");
  const Value seen = vm.get_global("seen");
  // The calls below go to the containers as get_global hands them back. If kept still lay in the
  // frame, the rest of the test would show nothing about persistent storage, so it stops here.
  ASSERT_FALSE(vm.heap().in_frame(kept.object()));
  call(method_id::append, kept, {str("frame text")});
  call(method_id::insert, kept, {Value::from_int(0), str("first")});
  call(method_id::setdefault, table, {str("k"), str("v")});
  // The table is updated from itself while its key and value are already the stored copies.
  // Releasing the old value before the new one is secured would leave the entry pointing at freed
  // memory.
  call(method_id::update, table, {vm.get_global("table")});
  call(method_id::add, seen, {str("s")});
  // insert at 0 puts 'first' ahead of 'frame text', so items[0] and items[1] are both strings that
  // were built in the frame. A set is read through as_dict_object, with its items as the keys of
  // the entries.
  for (const Value& item :
       {as_list_object(kept)->items[0], as_list_object(kept)->items[1],
        as_dict_object(table)->entries[0].key, as_dict_object(table)->entries[0].value,
        as_dict_object(seen)->entries[0].key}) {
    EXPECT_FALSE(vm.heap().in_frame(item.object()));
  }
  // From here on the strings made by str above may no longer be used. The globals are read again,
  // and their text must come from the stored copies.
  vm.end_frame();
  EXPECT_EQ(vm.value_repr(vm.get_global("kept")), "['first', 'frame text']");
  EXPECT_EQ(vm.value_repr(vm.get_global("table")), "{'k': 'v'}");
  EXPECT_EQ(vm.value_repr(vm.get_global("seen")), "{'s'}");
  // What a kept container drops is released: nothing is left behind for
  // the sanitizers to find when the VM goes.
  call(method_id::remove, vm.get_global("kept"), {str("first")});
  call(method_id::clear, vm.get_global("table"), {});
  // This "s" is a new string, not the object that add received, so discard has to find the item by
  // its content.
  call(method_id::discard, vm.get_global("seen"), {str("s")});
  vm.end_frame();
  EXPECT_EQ(vm.value_repr(vm.get_global("kept")), "['frame text']");
  EXPECT_EQ(vm.value_repr(vm.get_global("table")), "{}");
}

// Each method here needs memory for its result or for its receiver's growth. With none left it
// must report kFailMemory and leave out as None. Everything the calls use is built first, because
// even str would fail once the limit is set.
TEST_F(ReceiverTest, MethodsFailCleanlyWhenTheFrameBudgetIsSpent) {
  ListObject* full = vm.new_list_object(4, false);
  // Fills the four places asked for above, so that append and insert have to grow the list and run
  // into the limit.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(vm.list_append(full, Value::from_int(i)));
  const Value list = Value::from_object(full);
  const Value dict = Value::from_object(vm.new_dict_object(4, false));
  // The dict needs an entry: popitem on an empty one would fail with a KeyError before it came to
  // build a pair.
  ASSERT_TRUE(vm.dict_set(as_dict_object(dict), Value::from_int(1), Value::from_int(2)));
  const Value set = Value::from_object(vm.new_set_object(4, false));
  const Value text = str("a b");
  const Value comma = str(",");
  const Value space = str(" ");
  const Value words = Value::from_object(vm.new_list_object(4, false));
  ASSERT_TRUE(vm.list_append(as_list_object(words), text));
  ASSERT_TRUE(vm.list_append(as_list_object(words), comma));
  VMLimits spent = vm.limits();
  // Sets the limit to exactly what is in use, leaving no spare bytes. The other limits keep their
  // values, as spent starts as a copy of the current ones.
  spent.frame_bytes = vm.heap().frame_bytes();
  vm.set_limits(spent);
  struct Case {
    std::uint16_t method;
    Value receiver;
    std::vector<Value> args;
  };
  // The rows share receivers and run in order, so those that need the dict's entry stand before
  // popitem, which removes it. lower, strip and rstrip(',') give back "a b" unchanged and are
  // still expected to fail: a shortcut that returned the receiver when nothing changes would break
  // these rows. The widths of zfill and center are 9 because "a b" has 3 characters and must
  // really be padded.
  const Case cases[] = {
      {method_id::append, list, {Value::from_int(9)}},
      {method_id::insert, list, {Value::from_int(0), Value::from_int(9)}},
      {method_id::copy, list, {}},
      {method_id::items, dict, {}},
      {method_id::copy, dict, {}},
      {method_id::popitem, dict, {}},
      {method_id::union_, set, {list}},
      {method_id::copy, set, {}},
      {method_id::split, text, {}},
      {method_id::split, text, {space}},
      {method_id::upper, text, {}},
      {method_id::lower, text, {}},
      {method_id::title, text, {}},
      {method_id::swapcase, text, {}},
      {method_id::capitalize, text, {}},
      {method_id::strip, text, {}},
      {method_id::rstrip, text, {comma}},
      {method_id::replace, text, {space, comma}},
      {method_id::join, comma, {words}},
      {method_id::zfill, text, {Value::from_int(9)}},
      {method_id::center, text, {Value::from_int(9)}},
      {method_id::partition, text, {comma}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(method_name(c.method));
    VM::CallArgs args;
    args.positional = c.args.data();
    args.count = static_cast<std::uint32_t>(c.args.size());
    Value out;
    VM::Failure failure;
    EXPECT_FALSE(vm.call_method(c.method, c.receiver, args, &out, &failure));
    EXPECT_EQ(failure.kind, kFailMemory);
    EXPECT_EQ(failure.message, "frame budget exhausted");
    // out starts as None, so this catches a method that writes a partly built result before it
    // fails.
    EXPECT_TRUE(out.is_none());
  }
  // append and insert leave the list as it was; popitem's entry is gone.
  EXPECT_EQ(vm.value_repr(list), "[0, 1, 2, 3]");
  EXPECT_EQ(as_dict_object(dict)->live, 0u);
}

// The counterpart of the persistent case: a container in the frame ends together with its items,
// so it keeps the very same string object and makes no copy.
TEST_F(ReceiverTest, FrameContainersStoreValuesAsTheyAre) {
  const Value list = Value::from_object(vm.new_list_object(4, false));
  const Value text = str("x");
  call(method_id::append, list, {text});
  EXPECT_TRUE(Value::identical(as_list_object(list)->items[0], text));
}

// Method calls written in a script: the call opcode and the set operators
// reach the same methods, checked against python3.
constexpr const char* kScriptCalls =
    "kept = []\n"
    "\n"
    "def keep(v):\n"
    "    kept.append([v, 'frame'])\n"
    "    kept.insert(0, (v,))\n"
    "\n"
    "def run():\n"
    "    xs = [3, 1, 2]\n"
    "    xs.append(4)\n"
    "    xs.sort()\n"
    "    xs.reverse()\n"
    "    out = [xs.index(2), xs.pop(), xs.pop(0), xs]\n"
    "    d = {'a': 1}\n"
    "    d.update([('b', 2)])\n"
    "    out.append(d.setdefault('e', 5))\n"
    "    out.append(list(d.items()))\n"
    "    s = {1, 2}\n"
    "    out.append(s | {3})\n"
    "    out.append(s & {2})\n"
    "    out.append(s - {2})\n"
    "    out.append(s ^ {2, 3})\n"
    "    out.append(', '.join(['a', 'b']).upper().split(', '))\n"
    "    out.append('{}-{}'.format('x', 2).center(7, '*'))\n"
    "    return out\n";

// Members are destroyed in reverse order, so the host, built over *vm, goes before the VM, and the
// VM before the program and package it was compiled from.
class ScriptCalls : public ::testing::Test {
 protected:
  testing::Package package;
  Program program;
  std::unique_ptr<VM> vm;
  std::unique_ptr<testing::TestHost> host;

  void SetUp() override {
    program = testing::compile_one(package, "main", kScriptCalls);
    ASSERT_TRUE(package.parse_diagnostics.empty());
    vm = std::make_unique<VM>(program, 0x100000);
    host = std::make_unique<testing::TestHost>(*vm);
    vm->set_host(host.get());
    // Running the module executes its top level, which creates kept and defines the functions, so
    // it has to come before call_by_name. An ASSERT that fails in SetUp keeps the test body from
    // running.
    const RunResult r = vm->run_modules();
    ASSERT_TRUE(r.ok()) << r.failure.message;
  }
};

TEST_F(ScriptCalls, AgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // The same source runs in python3 with one print added. The repr of the result stays on one
  // line, so exactly one line is expected.
  const auto expected = testing::run_python(std::string(kScriptCalls) + "print(repr(run()))\n", "");
  ASSERT_TRUE(expected && expected->size() == 1);
  // By hand: xs is [4, 3, 2, 1] after the sort and reverse. The list display is evaluated from
  // left to right, so index(2) gives 2 before pop() takes 1 and pop(0) takes 4, and out starts as
  // [2, 1, 4, [3, 2]]. Its last item is 'x-2' centered to width 7, '**x-2**'.
  const RunResult r = vm->call_by_name("main.run", {});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(vm->value_repr(r.value), expected->front());
}

// The script stores a fresh list and a fresh tuple, so the nested values and the string inside
// them have to outlive the frame too, not only the outer items.
TEST_F(ScriptCalls, AGlobalListKeepsWhatItsMethodsStoreAfterTheFrameEnds) {
  ASSERT_TRUE(vm->call_by_name("main.keep", {Value::from_int(7)}).ok());
  // Ends the frame between the calls, so the second keep works on a list whose items come from a
  // frame that is gone. The first call leaves [(7,), [7, 'frame']]; the second appends [8,
  // 'frame'] and then inserts (8,) in front.
  vm->end_frame();
  ASSERT_TRUE(vm->call_by_name("main.keep", {Value::from_int(8)}).ok());
  vm->end_frame();
  EXPECT_EQ(vm->value_repr(vm->get_global("main.kept")),
            "[(8,), (7,), [7, 'frame'], [8, 'frame']]");
}

}  // namespace
}  // namespace kelto_script
