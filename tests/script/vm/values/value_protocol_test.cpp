/*
 * Checks what the VM's shared value operations answer for each kind of value: type names, truth,
 * ordering, iteration, calls and float remainders. Most tests run a table of values built through
 * the fixture's VM, whose helpers such as i, str and list make script values in short form.
 * Operations that can fail report through a VM::Failure passed by pointer, so the tests read its
 * kind and message beside the returned result. The last test compares float remainders with a real
 * Python interpreter, fed over standard input.
 */
#include "script/vm/values/value_protocol.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "script/builtins/float_text.h"
#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/operators_test_vm.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

using ValueProtocol = testing::VmFixture;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The type name follows what a script can tell apart, not how the value is stored. A null object
// pointer reads as None, a Vector2 passes for a tuple, and slices and native objects share the
// plain word "object".
TEST_F(ValueProtocol, TypeNamesAreTheWordsScriptsSee) {
  struct Case { Value v; const char* name; };
  const Case cases[] = {
      {Value{}, "NoneType"},
      {Value::from_object(nullptr), "NoneType"},
      {b(true), "bool"},
      {i(1), "int"},
      {f(1.5), "float"},
      {Value::from_vector2(1, 2), "tuple"},
      {Value::from_entity(5), "Entity"},
      {str("a"), "str"},
      {list({}), "list"},
      {dict({}), "dict"},
      {set({}), "set"},
      {tuple({}), "tuple"},
      {range(0, 1, 1), "range"},
      {Value::from_object(vm.new_builtin_object(0, false)), "builtin_function_or_method"},
      {Value::from_object(vm.new_slice_object(Value{}, Value{}, Value{}, false)), "object"},
      {Value::from_object(vm.new_native_object(0, false)), "object"},
      {Value::from_object(vm.new_method_object(Value{}, 0, false)), "method"},
      {Value::from_object(vm.new_iterator_object(Value{}, false)), "iterator"},
      {Value::from_object(vm.new_function_object(0, 0, 0, false)), "function"},
      {bytes("x"), "bytes"},
  };
  for (const Case& c : cases) EXPECT_STREQ(type_name(c.v), c.name);
}

// Methods are known by number, and the same number is asked of several kinds: 0 is a list method
// but neither a str nor a tuple one. A null object, a range and the id 59 on a list must answer
// false rather than fail.
TEST_F(ValueProtocol, MethodsBelongToTheirContainerKinds) {
  const Value s = str("a");
  const Value l = list({});
  const Value d = dict({});
  const Value st = set({});
  const Value t = tuple({});
  EXPECT_TRUE(has_method(s.object(), 12));   // upper
  EXPECT_TRUE(has_method(s.object(), 57));   // rpartition
  EXPECT_FALSE(has_method(s.object(), 0));   // append
  EXPECT_TRUE(has_method(l.object(), 10));   // sort
  EXPECT_FALSE(has_method(l.object(), 6));   // get
  EXPECT_TRUE(has_method(d.object(), 25));   // popitem
  EXPECT_FALSE(has_method(d.object(), 26));  // add
  EXPECT_TRUE(has_method(st.object(), 58));  // symmetric_difference
  EXPECT_FALSE(has_method(st.object(), 6));
  EXPECT_TRUE(has_method(t.object(), 5));    // count
  EXPECT_FALSE(has_method(t.object(), 0));
  EXPECT_FALSE(has_method(nullptr, 0));
  EXPECT_FALSE(has_method(range(0, 1, 1).object(), 4));
  EXPECT_FALSE(has_method(l.object(), 59));
  int str_count = 0;
  // Each true adds one, so the sum is how many of the ids 0 to 63 a str answers to. Giving str
  // another method, or taking one away, changes the 35 below.
  for (std::uint16_t id = 0; id < 64; ++id) str_count += has_method(s.object(), id);
  EXPECT_EQ(str_count, 35);
}

// Containers are false when empty, and a range counts by its length: range(5, 5, 1) has no items,
// while range(5, 0, -1) has five. NaN is true because it is not zero. A Vector2 of zeros is true,
// since it has two items like a tuple. An entity handle is false when its low 32 bits are zero,
// even with the high part set, as in 0x700000000.
TEST_F(ValueProtocol, TruthLooksIntoContainers) {
  struct Case { Value v; bool truth; };
  const Case cases[] = {
      {f(0.0), false},
      {f(kNan), true},
      {Value::from_vector2(0, 0), true},
      {range(5, 5, 1), false},
      {range(5, 0, -1), true},
      {Value::from_entity(0x700000000), false},
      {Value::from_entity(0x700000001), true},
      {Value::from_object(nullptr), false},
      {str(""), false},
      {str("a"), true},
      {list({}), false},
      {list({Value{}}), true},
      {tuple({}), false},
      {dict({}), false},
      {set({i(1)}), true},
      {bytes(""), false},
      {Value::from_object(vm.new_function_object(0, 0, 0, false)), true},
      {Value::from_object(vm.new_native_object(0, false)), true},
  };
  for (const Case& c : cases) EXPECT_EQ(vm.truthy(c.v), c.truth) << type_name(c.v);
}

// The order is -1, 0 or 1, with 2 for a pair that has no order because of a NaN, also when the NaN
// sits inside a list. Sequences are decided by the first items that differ, then by length, so (1,
// 2) comes before (1, 2, 0).
TEST_F(ValueProtocol, OrdersStrsNumbersAndSequences) {
  struct Case { Value a, b; int order; };
  // 2^62 + 1 has no exact double: converted, it would round to 2^62 and tie with the float in the
  // table. The expected 1 holds only if the int and the float are compared exactly.
  const Value two62 = i((std::int64_t{1} << 62) + 1);
  const Case cases[] = {
      {str("a"), str("b"), -1},
      {str("ab"), str("abc"), -1},
      {str("\xC3\xA9"), str("z"), 1},
      {str("abc"), str("abc"), 0},
      {i(1), f(1.5), -1},
      {two62, f(4.611686018427388e18), 1},
      {f(kNan), i(1), 2},
      {b(true), i(2), -1},
      {list({i(1), i(2)}), list({i(1), i(3)}), -1},
      {tuple({i(1), i(2)}), tuple({i(1), i(2), i(0)}), -1},
      {Value::from_vector2(1, 2), tuple({f(1.0), f(3.0)}), -1},
      {tuple({f(1.0), f(3.0)}), Value::from_vector2(1, 2), 1},
      {Value::from_vector2(0.1f, 2), tuple({f(0.1), f(2.0)}), 0},
      {list({f(kNan)}), list({f(kNan)}), 2},
      {list({}), list({}), 0},
  };
  for (const Case& c : cases) {
    VM::Failure failure;
    // A Vector2 component has to be read as the short decimal its float stands for. Widened as it
    // is, 0.1f would be about 0.100000001 and come after the tuple's 0.1 instead of being equal to
    // it.
    EXPECT_EQ(vm.compare_order(c.a, c.b, &failure), c.order)
        << vm.value_repr(c.a) << " vs " << vm.value_repr(c.b);
    EXPECT_EQ(failure.kind, kFailNone) << failure.message;
  }
}

// The message names the types of the pair that could not be ordered, not of the outer values: [1,
// 'a'] against [1, 2] passes the equal first items and then reports 'str' and 'int'.
TEST_F(ValueProtocol, RefusesOrderingsAcrossKindsNamingBothTypes) {
  struct Case { Value a, b; const char* message; };
  const Case cases[] = {
      {list({i(1)}), tuple({i(1)}),
       "'<' not supported between instances of 'list' and 'tuple'"},
      {Value{}, i(1), "'<' not supported between instances of 'NoneType' and 'int'"},
      {list({i(1), str("a")}), list({i(1), i(2)}),
       "'<' not supported between instances of 'str' and 'int'"},
      {bytes("a"), bytes("b"), "'<' not supported between instances of 'bytes' and 'bytes'"},
      {i(1), str("1"), "'<' not supported between instances of 'int' and 'str'"},
      {set({}), set({}), "'<' not supported between instances of 'set' and 'set'"},
  };
  for (const Case& c : cases) {
    VM::Failure failure;
    // A refused ordering returns 0, the same number as equal, so a caller must look at the failure
    // before it trusts the result.
    EXPECT_EQ(vm.compare_order(c.a, c.b, &failure), 0);
    EXPECT_EQ(failure.kind, kFailType);
    EXPECT_EQ(failure.message, c.message);
  }
}

// Lists nested far deeper than any C++ stack could recurse through.
// Ordered in one walk down, however deep, and without the C++ stack.
TEST_F(ValueProtocol, DeeplyNestedSequencesAreOrderedWhole) {
  // a and b differ only in the innermost list, so the answer must come back up from the bottom. In
  // c and d the difference comes after an equal nested [5], which makes the walk return from one
  // branch and go on with the next item. The zeros added around them are never what decides.
  Value a = list({i(1)});
  Value b = list({i(2)});
  Value c = list({list({i(5)}), i(1)});
  Value d = list({list({i(5)}), i(2)});
  for (int k = 0; k < 100000; ++k) {
    a = list({a});
    b = list({b});
    c = list({c, i(0)});
    d = list({d, i(0)});
  }
  VM::Failure failure;
  EXPECT_EQ(vm.compare_order(a, b, &failure), -1);
  EXPECT_EQ(vm.compare_order(b, a, &failure), 1);
  EXPECT_EQ(vm.compare_order(c, d, &failure), -1);
  EXPECT_EQ(vm.compare_order(a, a, &failure), 0);
  EXPECT_EQ(failure.kind, kFailNone);
}

// A str gives characters, not bytes: the é takes two bytes but is one item. A dict gives its keys
// in insertion order, and bytes give ints. The range that starts one below the largest int has a
// single item, since its next step of 5 would pass the int64 limit and must not wrap round to a
// negative number.
TEST_F(ValueProtocol, CollectsTheItemsOfEveryIterable) {
  struct Case { Value v; const char* items; };
  const Case cases[] = {
      {str("h\xC3\xA9llo"), "'h' '\xC3\xA9' 'l' 'l' 'o'"},
      {dict({{i(3), i(0)}, {i(1), i(0)}}), "3 1"},
      {set({i(2), str("x")}), "2 'x'"},
      {range(0, -3, -1), "0 -1 -2"},
      {range(1, 8, 3), "1 4 7"},
      {range(std::numeric_limits<std::int64_t>::max() - 1, std::numeric_limits<std::int64_t>::max(), 5),
       "9223372036854775806"},
      {range(3, 3, 1), ""},
      {bytes("AB"), "65 66"},
      {list({i(1), Value{}}), "1 None"},
      {tuple({f(0.5)}), "0.5"},
      {Value::from_vector2(0.1f, 2), "0.1 2.0"},
  };
  for (const Case& c : cases) {
    std::vector<Value> items;
    VM::Failure failure;
    ASSERT_TRUE(vm.collect_items(c.v, items, &failure)) << failure.message;
    std::string text;
    for (const Value& v : items) text += (text.empty() ? "" : " ") + vm.value_repr(v);
    EXPECT_EQ(text, c.items);
  }
}

// The position lives in the iterator object, not in the call. iterator_next takes the 1, the first
// collection gets 2 and 3, and the second one succeeds with nothing left.
TEST_F(ValueProtocol, CollectingAnIteratorConsumesIt) {
  IteratorObject* it = vm.new_iterator_object(list({i(1), i(2), i(3)}), false);
  Value first;
  bool not_iterable = false;
  ASSERT_TRUE(vm.iterator_next(it, &first, &not_iterable));
  std::vector<Value> items;
  VM::Failure failure;
  ASSERT_TRUE(vm.collect_items(Value::from_object(it), items, &failure));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].as_int(), 2);
  items.clear();
  ASSERT_TRUE(vm.collect_items(Value::from_object(it), items, &failure));
  EXPECT_TRUE(items.empty());
}

// An iterator can be made over an int without complaint; the type error comes only when its items
// are asked for.
TEST_F(ValueProtocol, RefusesToCollectWhatIsNotIterable) {
  for (const Value& v : {i(5), Value{}, f(1.0), Value::from_object(vm.new_native_object(0, false)),
                         Value::from_object(vm.new_iterator_object(i(5), false))}) {
    std::vector<Value> items;
    VM::Failure failure;
    EXPECT_FALSE(vm.collect_items(v, items, &failure));
    EXPECT_EQ(failure.kind, kFailType);
  }
  std::vector<Value> items;
  VM::Failure failure;
  vm.collect_items(i(5), items, &failure);
  EXPECT_EQ(failure.message, "'int' object is not iterable");
}

// An iterator over an iterator is collected through the inner one.
TEST_F(ValueProtocol, IteratorsOverIteratorsCollectWithinABoundedDepth) {
  Value shallow = list({i(4), i(5)});
  for (int k = 0; k < 3; ++k) shallow = Value::from_object(vm.new_iterator_object(shallow, false));
  std::vector<Value> items;
  VM::Failure failure;
  ASSERT_TRUE(vm.collect_items(shallow, items, &failure)) << failure.message;
  EXPECT_EQ(items.size(), 2u);
  // A chain this long has to end in a recursion failure, as following it by C++ calls could
  // exhaust the stack.
  Value deep = list({i(1)});
  for (int k = 0; k < 100000; ++k) deep = Value::from_object(vm.new_iterator_object(deep, false));
  items.clear();
  EXPECT_FALSE(vm.collect_items(deep, items, &failure));
  EXPECT_EQ(failure.kind, kFailRecursion);
}

// 2^62 items of 16 bytes come to 2^66 bytes, more than a 64-bit size can count. The length must be
// refused before room for the items is worked out or any of them is made.
TEST_F(ValueProtocol, RangesTooLargeToHoldFailAsOutOfMemory) {
  std::vector<Value> items;
  VM::Failure failure;
  EXPECT_FALSE(vm.collect_items(range(0, std::int64_t{1} << 62, 1), items, &failure));
  EXPECT_EQ(failure.kind, kFailMemory);
  EXPECT_EQ(failure.message, "frame budget exhausted");
}

TEST_F(ValueProtocol, CallingWhatIsNotCallableFails) {
  for (const Value& v : {i(5), str("f"), Value{}, Value::from_object(vm.new_native_object(0, false))}) {
    Value out;
    VM::Failure failure;
    EXPECT_FALSE(vm.call_value(v, nullptr, 0, &out, &failure));
    EXPECT_EQ(failure.kind, kFailNotCallable);
    EXPECT_EQ(failure.message, std::string("'") + type_name(v) + "' object is not callable");
  }
  // A bound method with this flag set is turned away by call_value, and the message names it by
  // its type like any other value.
  MethodObject* engine_method = vm.new_method_object(Value::from_entity(1), 3, false);
  engine_method->flag = 1;
  Value out;
  VM::Failure failure;
  EXPECT_FALSE(vm.call_value(Value::from_object(engine_method), nullptr, 0, &out, &failure));
  EXPECT_EQ(failure.message, "'method' object is not callable");
}

TEST_F(ValueProtocol, CallsNativeEngineFunctionsThroughTheHost) {
  testing::TestHost host(vm);
  vm.set_host(&host);
  // The lookup gives an index into the engine names and a negative number when the name is absent,
  // so it is checked before a native value is made from it.
  const int destroy = vm.engine_names().find("world.destroy");
  ASSERT_GE(destroy, 0);
  const Value native = vm.intern_native(destroy, -1, -1, -1, -1);
  const Value args[] = {i(1)};
  Value out;
  VM::Failure failure;
  EXPECT_FALSE(vm.call_value(native, args, 1, &out, &failure));
  EXPECT_EQ(failure.kind, kFailType);
  EXPECT_EQ(failure.message, "world.destroy failed");
  // The test host refuses calls it has no handler for. This switch changes the kind of the refusal
  // from a type failure to a value failure.
  host.value_error_next = true;
  VM::Failure value_failure;
  EXPECT_FALSE(vm.call_value(native, args, 1, &out, &value_failure));
  EXPECT_EQ(value_failure.kind, kFailValue);
  host.calls["world.destroy"] = [](const NativeCall& call, Value* result, std::string*) {
    *result = Value::from_int(call.args.count);
    return call.receiver.is_none();
  };
  VM::Failure none;
  ASSERT_TRUE(vm.call_value(native, args, 1, &out, &none)) << none.message;
  EXPECT_EQ(out.as_int(), 1);
  // A module is no function: it is not callable.
  VM::Failure not_callable;
  EXPECT_FALSE(vm.call_value(vm.intern_native(vm.engine_names().find("world"), -1, -1, -1, -1),
                             nullptr, 0, &out, &not_callable));
  EXPECT_EQ(not_callable.kind, kFailNotCallable);
  // The VM belongs to the fixture and outlives the local host, so it must let go of the pointer
  // before the host is destroyed.
  vm.set_host(nullptr);
}

// sequence_items points straight at stored items, which a Vector2 does not have. ordering_items
// fills a vector instead, so it can take a Vector2 and give it the class 't' of tuples; that is
// why the two can be ordered against each other while a list, class 'l', cannot be ordered against
// a tuple.
TEST_F(ValueProtocol, SequenceItemsViewListsAndTuplesOnly) {
  const Value* items = nullptr;
  std::uint32_t count = 0;
  EXPECT_TRUE(Value::sequence_items(list({i(1), i(2)}), &items, &count));
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(Value::sequence_items(tuple({i(1)}), &items, &count));
  EXPECT_EQ(count, 1u);
  EXPECT_FALSE(Value::sequence_items(str("ab"), &items, &count));
  EXPECT_FALSE(Value::sequence_items(Value::from_vector2(1, 2), &items, &count));
  std::vector<Value> ordering;
  char sequence_class = 0;
  EXPECT_TRUE(Value::ordering_items(Value::from_vector2(1, 2), ordering, &sequence_class));
  EXPECT_EQ(sequence_class, 't');
  EXPECT_EQ(ordering.size(), 2u);
  EXPECT_TRUE(Value::ordering_items(list({}), ordering, &sequence_class));
  EXPECT_EQ(sequence_class, 'l');
  EXPECT_FALSE(Value::ordering_items(set({}), ordering, &sequence_class));
}

// For -5.5 % 2 the truncated remainder is -1.5, and adding the divisor gives 0.5. An exact
// multiple needs no such step and keeps the sign of the dividend, so -4 % 2 is -0.0. As -0.0 ==
// 0.0, the sign bit is compared on its own.
TEST(FloatMod, TakesTheSignOfTheDivisor) {
  struct Case { double a, b, r; };
  const Case cases[] = {
      {5.5, -2.0, -0.5}, {-5.5, 2.0, 0.5}, {-4.0, 2.0, -0.0}, {4.0, -2.0, 0.0},
      {7.5, 2.0, 1.5},   {-7.5, 2.0, 0.5},
  };
  for (const Case& c : cases) {
    const double r = float_mod(c.a, c.b);
    EXPECT_EQ(r, c.r) << c.a << " % " << c.b;
    EXPECT_EQ(std::signbit(r), std::signbit(c.r)) << c.a << " % " << c.b;
  }
  EXPECT_TRUE(std::isnan(float_mod(kNan, 1.0)));
  EXPECT_TRUE(std::isnan(float_mod(std::numeric_limits<double>::infinity(), 1.0)));
}

TEST(FloatMod, AgreesWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  std::mt19937_64 random(9);
  std::vector<std::pair<double, double>> pairs;
  std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
  for (int k = 0; k < 2000; ++k) {
    double b = spread(random);
    // Whole divisors from -10 to 10, together with the rounded dividends below, make exact
    // multiples likely. A zero divisor becomes 3, because Python raises an error for a remainder
    // by zero.
    if (k % 5 == 0) b = std::round(b / 100.0);
    if (b == 0.0) b = 3.0;
    pairs.emplace_back(k % 7 == 0 ? std::round(spread(random)) : spread(random), b);
  }
  std::string input;
  for (const auto& [a, b] : pairs) input += float_text(a) + " " + float_text(b) + "\n";
  const auto lines = testing::run_python(
      "import sys\n"
      "for line in sys.stdin:\n"
      "    a, b = map(float, line.split())\n"
      "    print(repr(a % b))\n",
      input);
  ASSERT_TRUE(lines.has_value());
  // Results are matched to pairs by position, so a missing or extra line would shift the ones
  // after it.
  ASSERT_EQ(lines->size(), pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // A zero remainder keeps the sign of the dividend here, of the divisor
    // in Python; only the value is compared.
    const double r = float_mod(pairs[k].first, pairs[k].second);
    const std::string& expected = (*lines)[k];
    if (expected == "0.0" || expected == "-0.0") {
      EXPECT_EQ(r, 0.0);
      EXPECT_EQ(std::signbit(r), std::signbit(pairs[k].first));
      continue;
    }
    EXPECT_EQ(float_text(r), expected)
        << float_text(pairs[k].first) << " % " << float_text(pairs[k].second);
  }
}

}  // namespace
}  // namespace kelto_script
