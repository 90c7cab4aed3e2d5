// The sort behind sorted() and list.sort: Python's order, key functions
// called once per item, reverse that keeps equal keys in input order, the
// first ordering failure reported with the input left as it was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"
#include "tests/script/builtins/builtin_test_support.h"

namespace kelto_script {
namespace {

TEST(Sorting, AgreesWithPython) {
  testing::expect_python_agrees({
      "sorted([3, 1, 2])", "sorted([3, 1, 2], reverse=True)", "sorted([2.5, 1, True, -3])",
      "sorted([(1, 'a'), (0, 'b'), (1, 'c')], key=lambda t: t[0], reverse=True)",
      "sorted([(1, 'a'), (0, 'b'), (1, 'c')], key=lambda t: t[0])",
      "sorted(['bb', 'a', 'ccc', 'dd'], key=len)", "sorted(['bb', 'a', 'ccc', 'dd'], key=len, reverse=True)",
      "sorted(['b', 'A', 'a', 'B'])", "sorted([[2], [1, 5], [1]])", "sorted([(2, 'x'), (2, 'a')])",
      "sorted([3, float('nan'), 1])", "len(sorted([float('nan'), 2, 1, float('nan'), 0]))",
      "sorted([1, 'a'])", "sorted(['a', 1])", "sorted([1, 2, None])", "sorted([[1], (1,)])",
      "sorted([5, 3, 5, 1], key=lambda v: v % 2)", "sorted([5, 3, 5, 1], key=lambda v: v % 2, reverse=True)",
      "sorted([-3, 2, -1], key=abs)", "sorted([1, 2, 3], key=5)", "sorted([], key=5)",
      "sorted(range(20, 0, -3))", "sorted('hello world')",
      "sorted([0.0, -0.0, 0])",
      // Keys compared without the general ordering: ints with bools, strs
      // past ASCII, tuples of numbers and strs, and the tuples that hand
      // back to it (nested, lists inside, mixed kinds, NaN).
      "sorted([3, True, -1, False, 2])", "sorted(['\u00e9', 'e', 'z', '\u00e4', 'ez', ''])",
      "sorted([(1, 'b'), (1, 'a'), (0, 'z'), (1,)])", "sorted([(1, 2.5), (1, 2), (True, 3)])",
      "sorted([(1, [2]), (1, [1]), (0, [3])])", "sorted([(1, 'a'), (1, 2)])",
      "sorted([((1, 2), 'a'), ((1, 1), 'b')])", "sorted([(float('nan'), 1), (1.0, 2), (0, 0)])",
      "sorted(range(10), key=lambda v: (v % 3, -v))",
      "sorted(range(10), key=lambda v: (v % 3, -v), reverse=True)",
      "sorted([5, 2, 9, 2], key=lambda v: -v, reverse=True)", "sorted([2.5, 1.5, 2.5, -0.0, 0.0])",
      "sorted([(), (0,), ()])", "sorted([], key=len)", "sorted([(1, 2, 3, 4, 5), (1, 2, 3, 4)])",
      "sorted(range(3000), key=lambda v: (v % 7, v % 5))",
      "sorted(range(3000), key=lambda v: (v % 7, -v), reverse=True)",
      "sorted(range(3000), key=lambda v: v % 13, reverse=True)",
      "sorted(range(3000), key=lambda v: str(v % 97))",
      "sorted(range(3000), key=lambda v: 'abcdefgh' + str(v % 11), reverse=True)",
      "sorted([-9223372036854775807 - 1, 9223372036854775807, 0, -1])",
      "sorted([9223372036854775807, -9223372036854775807 - 1, 5], key=lambda v: (v, v % 2))",
      "sorted([(1, None), (0, None)])", "sorted([(1, None), (1, None)])",
      // Tuples of ints and strs with one kind in each place sort as packed
      // records: first places that tie (equal ints, strs sharing eight
      // bytes), bools among ints, lengths that differ, both directions; and
      // keys that leave that shape (a place of two kinds, an empty tuple,
      // more than eight places, a float) for the general ordering.
      "sorted([('p12', 3), ('p1', 9), ('p12', 1), ('abcdefghij', 2), ('abcdefgh', 5), ('abcdefghi', 0)])",
      "sorted([(-3, 'b'), (2, 'a'), (-3, 'a'), (True, 'z'), (1, 'y'), (-9223372036854775807 - 1, '')])",
      "sorted([(1, 'a', 2), (1, 'a'), (1, 'a', 1), (0, 'b', 7)], reverse=True)",
      "sorted(range(40), key=lambda v: (-(v % 4), 'k' + str(v % 3)))",
      "sorted(range(40), key=lambda v: (v % 5, str(v % 2), v // 10), reverse=True)",
      "sorted([('b', 1), ('a', 'x')])", "sorted([(1, 'a'), ('b', 2)])", "sorted([(1,), (), (0,)])",
      "sorted([(1, 2, 3, 4, 5, 6, 7, 8, 9), (1, 2, 3, 4, 5, 6, 7, 8, 0)])",
      "sorted([(1, 'a'), (1.5, 'b'), (1, 'c')])", "sorted([('\u00e9', 1), ('e', 2), ('\u00e9', 0)])",
  });
}

TEST(Sorting, KeyCallsHappenOncePerItemAndStopAtTheFirstFailure) {
  const std::string prelude =
      "calls = 0\n"
      "def key(v):\n"
      "    global calls\n"
      "    calls += 1\n"
      "    return 10 // v\n";
  testing::ScriptRunner runner;
  ASSERT_TRUE(runner.load({"sorted([5, 2, 0, 1], key=key)", "calls", "sorted([5, 2, 1, 4], key=key)",
                           "calls"},
                          prelude));
  EXPECT_EQ(runner.outcome(0).rfind("ZeroDivisionError: ", 0), 0u) << runner.outcome(0);
  EXPECT_EQ(runner.outcome(1), "3");
  EXPECT_EQ(runner.outcome(2), "[5, 4, 2, 1]");
  EXPECT_EQ(runner.outcome(3), "7");
}

class SortValues : public ::testing::Test {
 protected:
  Program program;
  VM vm{program, 0x100000};

  // Sorts a copy of the items and expects the order that a stable sort of
  // their input positions by `less` gives (its reverse keeping equal keys
  // in input order).
  template <typename Less>
  void expect_stable_sort(const std::vector<Value>& original, const Value* key, bool reverse,
                          Less less) {
    std::vector<std::size_t> expected(original.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
      return reverse ? less(y, x) : less(x, y);
    });
    std::vector<Value> items = original;
    VM::Failure failure;
    ASSERT_TRUE(vm.sort_values(items, key, reverse, &failure)) << failure.message;
    for (std::size_t i = 0; i < items.size(); ++i)
      ASSERT_TRUE(Value::identical(items[i], original[expected[i]])) << i;
  }
};

TEST_F(SortValues, FailingOrderLeavesTheItemsAsTheyWere) {
  Value a;
  VM::Failure failure;
  ASSERT_TRUE(vm.make_str("a", 1, &a, &failure));
  // The later item is the left operand of the failing comparison.
  std::vector<Value> pair = {Value::from_int(1), a};
  EXPECT_FALSE(vm.sort_values(pair, nullptr, false, &failure));
  EXPECT_EQ(failure.kind, kFailType);
  EXPECT_EQ(failure.message, "'<' not supported between instances of 'str' and 'int'");
  std::vector<Value> items = {Value::from_int(3), Value::from_int(1), a, Value::from_int(2),
                              Value::from_int(0)};
  const std::vector<Value> before = items;
  VM::Failure mixed;
  EXPECT_FALSE(vm.sort_values(items, nullptr, true, &mixed));
  EXPECT_EQ(mixed.kind, kFailType);
  ASSERT_EQ(items.size(), before.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(Value::identical(items[i], before[i]));
  VM::Failure none_key;
  const Value none;
  std::vector<Value> numbers = {Value::from_int(2), Value::from_int(1)};
  ASSERT_TRUE(vm.sort_values(numbers, &none, false, &none_key));
  EXPECT_EQ(numbers[0].as_int(), 1);
  std::vector<Value> empty;
  const Value not_callable = Value::from_int(5);
  EXPECT_TRUE(vm.sort_values(empty, &not_callable, false, &none_key));
  std::vector<Value> one = {Value::from_int(1)};
  EXPECT_FALSE(vm.sort_values(one, &not_callable, false, &none_key));
  EXPECT_EQ(none_key.message, "'int' object is not callable");
}

// Equal keys keep their input order in both directions over many items:
// strs keyed by len, with only 100 lengths among 100,000 items.
TEST_F(SortValues, HundredThousandItemsSortStablyBothWays) {
  constexpr std::size_t kCount = 100000;
  std::vector<std::size_t> lengths(kCount);
  std::vector<Value> original(kCount);
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  for (std::size_t i = 0; i < kCount; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    lengths[i] = 1 + static_cast<std::size_t>(state >> 33) % 100;
    const std::string text(lengths[i], static_cast<char>('a' + i % 26));
    VM::Failure failure;
    ASSERT_TRUE(vm.make_str(text.data(), text.size(), &original[i], &failure));
  }
  const Value len = vm.get_global("len");
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "forward");
    expect_stable_sort(original, &len, reverse,
                       [&](std::size_t x, std::size_t y) { return lengths[x] < lengths[y]; });
  }
}

TEST_F(SortValues, HundredThousandIntsSortAsTheStandardLibrarySortsThem) {
  constexpr std::size_t kCount = 100000;
  std::vector<std::int64_t> numbers(kCount);
  std::vector<Value> items(kCount);
  std::uint64_t state = 7;
  for (std::size_t i = 0; i < kCount; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    numbers[i] = static_cast<std::int64_t>(state);
    items[i] = Value::from_int(numbers[i]);
  }
  VM::Failure failure;
  ASSERT_TRUE(vm.sort_values(items, nullptr, true, &failure));
  std::sort(numbers.begin(), numbers.end(), [](std::int64_t a, std::int64_t b) { return a > b; });
  for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(items[i].as_int(), numbers[i]) << i;
}

// Int tuples of one length (and plain ints) in number enough for the radix
// passes: columns that span all 64 bits, bools beside ints, few distinct
// keys so that equal keys must keep their input order, both directions.
TEST_F(SortValues, ManyIntTuplesSortStablyAsLexicographicPairs) {
  constexpr std::size_t kCount = 5000;
  const std::int64_t column_values[] = {INT64_MIN, -70000, -1, 0, 1, 3, 2048, INT64_MAX};
  for (const std::uint32_t width : {1u, 2u, 3u}) {
    std::vector<std::vector<std::int64_t>> keys(kCount);
    std::vector<Value> original(kCount);
    std::uint64_t state = 99 + width;
    for (std::size_t i = 0; i < kCount; ++i) {
      TupleObject* t = vm.new_tuple_object(width, false);
      for (std::uint32_t c = 0; c < width; ++c) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const std::int64_t k = column_values[(state >> 40) % 8];
        keys[i].push_back(k);
        // A key of 1 is sometimes True, which orders as 1.
        t->items()[c] = k == 1 && (state >> 20) % 2 == 0 ? Value::from_bool(true) : Value::from_int(k);
      }
      original[i] = width == 1 ? t->items()[0] : Value::from_object(t);
    }
    for (const bool reverse : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (reverse ? " reverse" : " forward"));
      expect_stable_sort(original, nullptr, reverse,
                         [&](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
    }
  }
}

}  // namespace
}  // namespace kelto_script
