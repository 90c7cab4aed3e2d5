// The compiled program's records: constant equality that decides sharing,
// component field lookup, and the defaults of a fresh function record.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "script/compiler/program.h"

namespace kelto_script {
namespace {

// The helpers below set only the fields their kind uses and leave the others at their defaults, so
// two constants of one kind differ just in what the case is about.
Constant make(ConstantKind kind) {
  Constant c;
  c.kind = kind;
  return c;
}
Constant boolean(bool b) {
  Constant c = make(ConstantKind::boolean);
  c.flag = b ? 1 : 0;
  return c;
}
Constant integer(std::int64_t n) {
  Constant c = make(ConstantKind::integer);
  c.int_value = n;
  return c;
}
Constant floating(double x) {
  Constant c = make(ConstantKind::floating);
  c.float_value = x;
  return c;
}
// x is held as a double while y is passed as raw bits in extra, so the two halves are compared by
// different rules.
Constant packed(double x, std::uint32_t y_bits) {
  Constant c = make(ConstantKind::packed);
  c.float_value = x;
  c.extra = y_bits;
  return c;
}
// text is an index into the program's names, not characters, so two strings are equal when their
// indices are.
Constant string(std::uint32_t text) {
  Constant c = make(ConstantKind::string);
  c.text = text;
  return c;
}
Constant tuple(std::vector<std::uint32_t> items) {
  Constant c = make(ConstantKind::tuple);
  c.items = std::move(items);
  return c;
}

TEST(ConstantEquality, DecidesWhichConstantsShareAnEntry) {
  // Two NaNs with different payload bits. As NaN == NaN is false in C++, a plain comparison would
  // never let a NaN share an entry; equality has to go by the bit pattern, which also keeps 0.0
  // and -0.0 apart.
  const double nan_a = std::bit_cast<double>(std::uint64_t{0x7FF8000000000001});
  const double nan_b = std::bit_cast<double>(std::uint64_t{0x7FF8000000000002});
  struct Case {
    const char* what;
    Constant a, b;
    bool equal;
  };
  // Kinds must agree first, so 1, 1.0 and True stay three constants. A packed x is compared after
  // narrowing to float: 0.1 equals its float rounding, 1e300 becomes infinity, and a value a
  // trillionth above FLT_MAX rounds back down to FLT_MAX because that is far less than half a
  // float step. The sign survives narrowing, so 1e300 and -1e300 differ.
  const Case cases[] = {
      {"None and None", make(ConstantKind::none), make(ConstantKind::none), true},
      {"1 and 1.0", integer(1), floating(1.0), false},
      {"1 and True", integer(1), boolean(true), false},
      {"1.0 and True", floating(1.0), boolean(true), false},
      {"True and True", boolean(true), boolean(true), true},
      {"True and False", boolean(true), boolean(false), false},
      {"int equal", integer(-7), integer(-7), true},
      {"int differs", integer(7), integer(8), false},
      {"0.0 and -0.0", floating(0.0), floating(-0.0), false},
      {"2.5 and 2.5", floating(2.5), floating(2.5), true},
      {"NaN and the same NaN", floating(nan_a), floating(nan_a), true},
      {"two NaN patterns", floating(nan_a), floating(nan_b), false},
      {"strings by names index", string(4), string(4), true},
      {"strings of two names", string(4), string(5), false},
      {"tuples with equal items", tuple({1, 2, 3}), tuple({1, 2, 3}), true},
      {"tuples of two lengths", tuple({1, 2}), tuple({1, 2, 3}), false},
      {"tuples with other items", tuple({1, 2, 4}), tuple({1, 2, 3}), false},
      {"empty tuples", tuple({}), tuple({}), true},
      {"packed equal as floats", packed(0.1, 7), packed(static_cast<float>(0.1), 7), true},
      {"packed with other extra", packed(1.0, 7), packed(1.0, 8), false},
      {"packed with other x", packed(1.0, 7), packed(2.0, 7), false},
      {"packed beyond float range", packed(1e300, 0), packed(std::numeric_limits<double>::infinity(), 0), true},
      {"packed just above the largest float", packed(static_cast<double>(FLT_MAX) * (1 + 1e-12), 0),
       packed(static_cast<double>(FLT_MAX), 0), true},
      {"packed of opposite signs far out", packed(1e300, 0), packed(-1e300, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(constant_equals(c.a, c.b), c.equal);
    // Asked both ways round, since sharing an entry must not depend on which constant came first.
    EXPECT_EQ(constant_equals(c.b, c.a), c.equal);
  }
}

TEST(ConstantEquality, KindsBeyondTupleAreNeverEqual) {
  // A kind past the known ones does not even equal itself, so such a constant never shares an
  // entry.
  Constant a = make(static_cast<ConstantKind>(7));
  EXPECT_FALSE(constant_equals(a, a));
  Constant b = make(static_cast<ConstantKind>(255));
  EXPECT_FALSE(constant_equals(b, b));
}

TEST(ComponentLayout, FieldIndexIsThePositionOfTheFirstMatchingName) {
  ComponentLayout layout;
  EXPECT_EQ(layout.field_index(0), -1);
  // Name 3 occurs at positions 0 and 2; the search stops at the first, so the string field cannot
  // be reached by name. -1 means not found, also for a layout without fields.
  layout.fields = {{3, FieldType::integer}, {9, FieldType::floating}, {3, FieldType::string}};
  EXPECT_EQ(layout.field_index(3), 0);
  EXPECT_EQ(layout.field_index(9), 1);
  EXPECT_EQ(layout.field_index(4), -1);
  EXPECT_EQ(layout.field_index(0xFFFFFFFF), -1);
}

TEST(FieldLayout, ListAndDictTypesDefaultToIntItemsAndStrKeys) {
  const FieldLayout field;
  EXPECT_EQ(field.element_type, FieldType::integer);
  EXPECT_EQ(field.key_type, FieldType::string);
}

// Lines count from 1, so a zeroed record would not do. The empty code is a state to be filled in:
// the verifier rejects it with no_code.
TEST(FunctionCode, FreshRecordIsEmptyWithFirstLineOne) {
  const FunctionCode f;
  EXPECT_EQ(f.name, 0u);
  EXPECT_EQ(f.module, 0u);
  EXPECT_EQ(f.param_count, 0);
  EXPECT_EQ(f.local_count, 0);
  EXPECT_EQ(f.max_stack, 0);
  EXPECT_TRUE(f.code.empty());
  EXPECT_TRUE(f.lines.empty());
  EXPECT_TRUE(f.local_names.empty());
  EXPECT_EQ(f.first_line, 1u);
}

TEST(Program, MovingTransfersEveryTable) {
  Program p;
  p.constants.push_back(integer(1000));
  p.names = {"main", "main.x"};
  p.functions.emplace_back();
  // 60 is the number of return_nil, the shortest body that verifies.
  p.functions[0].code = {60};
  p.components.push_back({1, {{0, FieldType::boolean}}});
  p.entry_function = 0;
  p.module_functions = {0};
  p.tunes.push_back({1, 0, -1.0, 1.0});
  p.reserved = 42;
  // Only q is read from here on, because a moved-from container is left valid but with unspecified
  // contents.
  Program q = std::move(p);
  ASSERT_EQ(q.constants.size(), 1u);
  EXPECT_EQ(q.names[1], "main.x");
  EXPECT_EQ(q.functions[0].code.size(), 1u);
  EXPECT_EQ(q.components[0].fields.size(), 1u);
  EXPECT_EQ(q.tunes[0].high, 1.0);
  EXPECT_EQ(q.reserved, 42u);
  EXPECT_TRUE(q.diagnostics.empty());
}

}  // namespace
}  // namespace kelto_script
