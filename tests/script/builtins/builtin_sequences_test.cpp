// The builtins over sequences and iterables from script code: against
// python3 where they act as Python's, and on their own where Kelto Script
// is eager (enumerate, zip, reversed, map and filter give lists).
#include <gtest/gtest.h>

#include "tests/script/builtins/builtin_test_support.h"

namespace kelto_script {
namespace {

// Each test hands a table of expression texts to one of two checkers. expect_python_agrees runs
// every expression in python3 and in the VM and compares the two outcomes, while expect_outcomes
// compares the VM's outcome with the text written beside the expression. Both compile a table into
// one program, one function per expression after an optional prelude, so a single expression that
// does not compile fails its whole table before any outcome is compared. The functions then run in
// table order on one shared VM.
TEST(BuiltinSequences, AgreeWithPython) {
  // Failures are compared as well as values: for list(range(1, 10, 0)) both the exception's name
  // and its message must equal python3's. Ties show through the repr, as max(1, True) must give 1
  // and min(False, 0) must give False, the first of the equal items. The set of strings is tested
  // with == because python3 varies string hashes between runs, and with them the printed order.
  testing::expect_python_agrees({
      "list(range(3.0))", "list(range(True))", "list(range(1, 10, 0))", "list(range(5))",
      "list(range(2, 11, 3))", "list(range(10, 0, -4))", "list(range(1, 'a'))", 
      "max(1, 2.5, 2)", "min(3, 1, 1.0)", "max(1, True)", "min(False, 0)", "max(1, float('nan'))",
      "max([], default=None)", "max([], default=7)", "max(1, 2, default=0)",
      "min(['bb', 'a', 'ccc'], key=len)", "max(['bb', 'a', 'ccc'], key=len)", 
      "max('hello')", "min([3, 1, 2], key=None)", "max([[1, 2], [1, 3]])", "min((2, 1), (1, 5))",
      "max(1, 2, key=lambda x: -x)", "min(5)",
      "sum([1, 2, 3])", "sum([1, 2.5])", "sum([], 5)", "sum([[1], [2]], [])",
      "sum(['a'], '')", "sum([1, 'a'])", "sum([1.5, 'a'])", "sum([True, True])", "sum(range(101))",
      "sum([0.1, 0.2, 0.3], 0.5)", "sum([1], start=2)",
      "sum([1], [])", "sum([1, 2], 0.5)", "sum(5)",
      "list()", "list('ab')", "list((1, 2))", "list({1: 'a', 2: 'b'})", "list(5)",
      "tuple()", "tuple([1, 2])", "tuple('xy')", "tuple(range(3))",
      "sorted([3, 1, 2])", "sorted([3, 1, 2], reverse=True)", "sorted('bca')",
      "sorted(['bb', 'a'], key=len)", "sorted([])",
      "sorted({3: 0, 1: 0})", "sorted([1, 'a'])", "sorted([(1, 'b'), (1, 'a'), (0, 'z')])",
      "sorted([2, 1], key=None)",
      "any([])", "all([])", "any([0, '', None])", "any([0, 1])", "all([1, 0])", "all('abc')",
      "any(5)",
      "dict()", "dict([(1, 2), [3, 4]], x=5)", "dict({1: 2}, y=3)", "dict(['abc'])",
      "dict([(1, 2), (3,)])", "dict(a=1, a2=2)", "dict([(1, 2), (1, 3)])", "dict(['ab'])",
      "dict(5)",
      "set([1, 1, 2])", "set()", "set('aab') == {'a', 'b'}", "set(range(3))", "set(5)",
      "next(iter([]), 0)", "next(iter([5, 6]))", "next(iter('ab'), None)", 
      "next(iter({}), 'x')",
      "iter(5)", "list(iter([1, 2]))",
  });
}

// min, max, sum, any and all read a list's or tuple's items in place, with
// ints compared and added inline: these reach the inline runs and every way
// out of them (a float, a bool, a str, an unorderable pair, ties).
TEST(BuiltinSequences, AggregatesOverListsAndTuplesAgreeWithPython) {
  // A tie keeps the earlier item, so min([1, 1.0]) is 1 but max([1.0, 1]) is 1.0. No comparison
  // with nan holds, so its place decides: max([1, nan, 3]) moves on to 3, while min([nan, 1, 0])
  // stays at nan. The lowest int is written as a subtraction because its magnitude is one above
  // the largest int, and the sum of -9223372036854775807 and -1 lands exactly on it without
  // overflowing.
  testing::expect_python_agrees({
      "min([5, 3, 9, 3])", "max([5, 3, 9, 9])", "min((7,))", "max([-9223372036854775807 - 1, 9223372036854775807])",
      "min([1, 1.0])", "max([1.0, 1])", "max([1, 2.5, 2])", "min([3, 2, 0.5, 1])",
      "max([True, 1])", "min([0, False])", "max([False, 2, True])", "min([2, True, 0.5])",
      "max([1, float('nan'), 3])", "min([float('nan'), 1, 0])", "max([float('inf'), 1])",
      "min(['b', 'a', 'c'])", "max(['é', 'e', 'z'])", "max([[1], [2, 0], [2]])",
      "min([(2, 'b'), (2, 'a')])", "min([3, 'a'])", "min([[1], 2])",
      "min([], default='none')", "max((), default=0)",
      "min([4, 2], default=9)", "max([1, 3], key=None)",
      "sum([1, 2, 3])", "sum((4, 5))", "sum([1, 2.5, 3])", "sum([0.5, 1, 2])",
      "sum([True, 2, False])", "sum([1, 2, 'a'])", "sum([1.5, 2, None])", "sum(())",
      "sum([[1], [2]], [0])", "sum([[1], 2], [])", "sum([1, 2], 10)", "sum((1, 2.0), 0.5)",
      "sum([-9223372036854775807, -1])",
      "any([0, 0.0, '', [], ()])", "any((False, None, 3))", "any([False, False])",
      "all([True, True, False])", "all((1, 'x', [0]))", "all([1 > 0, 2 > 1])",
      "any([1 > 2, 'a' == 'b'])", "all(())", "any(())", "all([[]])",
      "min(x * x for x in [3, -1, 2])", "max(abs(x - 4) for x in [1, 9, 5])",
      "sum(1 for x in [5, 60, 70] if x > 50)", "all(h > 0 for h in [3, 1])",
  });
}

// Tuple keys of ints are hashed and compared on a short path; it agrees
// with the general one for equal keys of other kinds (1.0, True, Vector2's
// floats) and for tuples of tuples.
TEST(BuiltinSequences, TupleKeysFindTheirEntriesAsPythonDoes) {
  // The misses matter as much as the hits: (1, 2) must not find (1, 2, 3), nor (2, 1) find (1, 2),
  // nor a bare 5 find (5,). The two larger cases put many keys in one table: the set must hold 30
  // * 30 = 900 distinct pairs, and the sum reads all 400 entries back by freshly built keys. Its
  // one-item list only serves to bind the dict to d inside a single expression.
  testing::expect_python_agrees({
      "{(1, 2): 'a'}[(1.0, 2)]", "{(1.0, 2): 'a'}[(1, 2)]", "{(1, 2): 'a'}.get((True, 2))",
      "{(1, 0): 'a'}.get((True, False))", "(1, 2) in {(1, 2, 3): 0}", "(1, 2, 3) in {(1, 2): 0}",
      "{(1, 2): 1, (2, 1): 2}[(2, 1)]", "{(): 7}[()]", "{(5,): 7}[(5,)]", "{(5,): 7}.get(5)",
      "{(1, (2, 3)): 5}[(1, (2, 3))]", "{(1, 2, 3, 4, 5): 9}[(1, 2, 3, 4, 5)]",
      "{(1, 2, 3, 4): 9}[(1, 2, 3, 4)]", "{(1, 2, 3, 4): 9}.get((1, 2, 3, 4.5))",
      "len({(i, j) for i in range(30) for j in range(30)})",
      "sum(d[(j, i)] for d in [{(i, j): i * 31 + j for i in range(20) for j in range(20)}] "
      "for i in range(20) for j in range(20))",
      "{(-1, -2): 'n'}[(-1, -2)]", "{(9223372036854775807, -9223372036854775807 - 1): 1}"
      "[(9223372036854775807, -9223372036854775807 - 1)]",
      "{(1, 2): 'a'}.get((2, 1))", "{(1, 'a'): 3}[(1, 'a')]", "(1, 2) in {(1.5, 2): 0}",
  });
}

// A key built only to be looked up, d[(x, y)], is looked up without being
// made; a missing key, a set, a list and an unhashable item still answer as
// the subscript does.
TEST(BuiltinSequences, BuiltKeysLookUpAsPythonDoes) {
  // Each function writes its tuple directly inside the subscript, from parameters, which is the
  // form under test. look stores the result before returning it, look_sum does two such lookups in
  // one expression, and look3 has a key of three items. Both python3 and the VM run this text, so
  // it must stay valid in both languages and end with a newline, since the test functions are
  // appended straight after it.
  const std::string prelude =
      "grid = {(x, y): x * 10 + y for x in range(5) for y in range(5)}\n"
      "def look(d, x, y):\n"
      "    v = d[(x, y)]\n"
      "    return v\n"
      "def look_sum(d, x, y):\n"
      "    return d[(x, y)] + d[(x - 1, y)]\n"
      "def look3(d, x, y, z):\n"
      "    return d[(x, y, z)]\n";
  // In grid the entry for (x, y) is x * 10 + y, so look(grid, 2, 3) is 23 and look_sum(grid, 1, 1)
  // is 11 + 1 = 12. look(grid, 9, 9) misses, and its KeyError must still carry the key's text, (9,
  // 9).
  testing::expect_python_agrees(
      {
          "look(grid, 2, 3)", "look_sum(grid, 1, 1)", "look(grid, 9, 9)", "look_sum(grid, 4, 4)",
          "look({(1.5, 2.5): 'v'}, 1.5, 2.5)", "look({(1, 2.5): 'v'}, 1, 2.5)",
          "look({((1, 2), 3): 'n'}, (1, 2), 3)", "look([1, 2], 0, 1)",
          "look({(1, 2): 'a'}, 1.0, 2)", "look({(True, 2): 'a'}, 1, 2)",
          "look3({(1, 2, 3): 'c'}, 1, 2, 3)", "look3({(1, 2, 3): 'c'}, 1, 2, 4)",
          "look({(1, 'a'): 'm'}, 1, 'a')",
      },
      prelude);
  // Kelto's own texts, as the subscript gives them when the key is made.
  testing::expect_outcomes({{"look({(1, 2)}, 1, 2)", "TypeError: value is not subscriptable"},
                            {"look({'a': 1}, [1], 2)", "KeyError: ([1], 2)"},
                            {"look('text', 1, 2)", "TypeError: value is not subscriptable"}},
                           prelude);
}

TEST(BuiltinSequences, EagerBuiltinsGiveLists) {
  // Being eager, these builtins report a bad item at the call itself, as map(abs, ['x']) does. The
  // start of enumerate is checked even when there is nothing to count, and with start
  // 9223372036854775807 the first index fits but the second overflows, so the whole call fails
  // instead of giving a partial list. zip and map stop at the shortest input, and filter keeps an
  // item by the truth of the result, so len drops ''.
  testing::expect_outcomes({
      {"enumerate('ab', 1)", "[(1, 'a'), (2, 'b')]"},
      {"enumerate('ab')", "[(0, 'a'), (1, 'b')]"},
      {"enumerate(['x'], start=-3)", "[(-3, 'x')]"},
      {"enumerate([], start='x')", "TypeError: 'str' object cannot be interpreted as an integer"},
      {"enumerate([], start=None)", "TypeError: 'NoneType' object cannot be interpreted as an integer"},
      {"enumerate([1, 2], 9223372036854775807)", "OverflowError: integer overflow"},
      {"zip()", "[]"},
      {"zip([1, 2, 3], 'ab')", "[(1, 'a'), (2, 'b')]"},
      {"zip([1], [2], [3])", "[(1, 2, 3)]"},
      {"zip([1], 5)", "TypeError: 'int' object is not iterable"},
      {"reversed('abc')", "['c', 'b', 'a']"},
      {"reversed({1: 0, 2: 0})", "[2, 1]"},
      {"reversed({1, 2})", "TypeError: 'set' object is not reversible"},
      {"reversed(range(3))", "[2, 1, 0]"},
      {"map(abs, [-1, 2])", "[1, 2]"},
      {"map(pow, [2, 3], [2])", "[4]"},
      {"map(lambda a, b: a + b, 'ab', 'cd')", "['ac', 'bd']"},
      {"map(abs, [])", "[]"},
      {"map(abs, ['x'])", "TypeError: bad operand type for abs(): 'str'"},
      {"map(abs)", "TypeError: map() takes at least 2 arguments (1 given)"},
      {"map(5, [1])", "TypeError: 'int' object is not callable"},
      {"filter(None, [0, 1, '', 'x'])", "[1, 'x']"},
      {"filter(lambda v: v > 1, [1, 2, 3])", "[2, 3]"},
      {"filter(len, ['', 'a'])", "['a']"},
  });
}

TEST(BuiltinSequences, KeltoTextsWherePythonDiffers) {
  // Plain addition would give 0.9999999999999999 for ten times 0.1, and 0.0 for the 1e100 case,
  // where 1.0 is lost beside 1e100; the compensation brings it back. 2 ** 62 added to itself is 2
  // ** 63, one past the largest int, hence the overflow. max words its type error with '<' where
  // python3 has '>', an empty next is a ValueError and not StopIteration, and sum refuses a None
  // start even for an empty list.
  testing::expect_outcomes({
      {"max(1, 2, x=1)", "TypeError: 'x' is an invalid keyword argument for max()"},
      {"min()", "TypeError: min() takes at least 1 arguments (0 given)"},
      {"max([])", "ValueError: max() iterable argument is empty"},
      {"max()", "TypeError: max() takes at least 1 arguments (0 given)"},
      {"range()", "TypeError: range() takes 1 to 3 arguments (0 given)"},
      {"max([1, 'a'])", "TypeError: '<' not supported between instances of 'str' and 'int'"},
      {"max((3, 4, 'a'))", "TypeError: '<' not supported between instances of 'str' and 'int'"},
      {"min([])", "ValueError: min() iterable argument is empty"},
      {"max(())", "ValueError: max() iterable argument is empty"},
      {"max(float('nan'), 1)", "nan"},
      // Compensated float sums.
      {"sum([0.1] * 10)", "1.0"},
      {"sum([1e100, 1.0, -1e100])", "1.0"},
      {"sorted([1, 2], reverse=None)", "[1, 2]"},
      {"sorted()", "TypeError: sorted() takes 1 argument (0 given)"},
      {"next([5, 6])", "5"},
      {"next(5)", "TypeError: 'int' object is not iterable"},
      {"sum([], None)", "TypeError: unsupported operand type(s) for +: 'NoneType' and 'int'"},
      {"sum([2 ** 62, 2 ** 62])", "OverflowError: integer overflow"},
      {"sum([1, 'a'], start=1.5)", "TypeError: unsupported operand type(s) for +: 'float' and 'str'"},
      {"sum([1], 2, 3)", "TypeError: sum() takes 1 to 2 arguments (3 given)"},
      {"sorted([1], 2)", "TypeError: sorted() takes 1 argument (2 given)"},
      {"sorted([1], cmp=2)", "TypeError: 'cmp' is an invalid keyword argument for sorted()"},
      {"set(a=1)", "set()"},
      {"set([1], a=1)", "{1}"},
      {"list(x=1)", "TypeError: 'x' is an invalid keyword argument for list()"},
      {"next(iter([]))", "ValueError: next() on an empty sequence, and no default was given"},
      {"next([])", "ValueError: next() on an empty sequence, and no default was given"},
      {"dict([1])", "ValueError: dictionary update sequence element #0 has length 0; 2 is required"},
      {"dict([(1, 2), 'abc'])", "ValueError: dictionary update sequence element #1 has length 3; 2 is required"},
  });
}

TEST(BuiltinSequences, NextAdvancesAnIteratorButNotAList) {
  // Every case has to be one expression, so a lambda called on the spot names the iterator and
  // lets it be used several times. The items of the list display run from left to right: after
  // next(it) takes 0 from range(3), list(it) gets only [1, 2]. A list keeps no position, so next
  // gives its first item both times.
  testing::expect_outcomes({
      {"(lambda it: [next(it), next(it), next(it, 'end')])(iter([1, 2]))", "[1, 2, 'end']"},
      {"(lambda items: [next(items), next(items)])([1, 2])", "[1, 1]"},
      {"(lambda it: iter(it) is it)(iter('ab'))", "True"},
      {"(lambda it: [next(it), list(it)])(iter(range(3)))", "[0, [1, 2]]"},
  });
}

}  // namespace
}  // namespace kelto_script
