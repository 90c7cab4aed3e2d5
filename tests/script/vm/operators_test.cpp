// The operator opcodes run one at a time on a VM's operand stack.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/builtins/float_text.h"
#include "script/vm/values/number_buffer.h"
#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/operators_test_vm.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

// Runs operator opcodes one at a time through the VM's op_ methods and checks the text of what
// stays on the operand stack, or of the failure. Small tables hold an opcode, its operands and the
// expected text; the broad tests write Python expressions beside the VM's answers, send them to
// python3 in one batch and compare line by line. Operands are listed bottom of the stack first,
// and describe prints in that order. Containers, iterators and globals made in a test live on in
// the fixture's VM, so a later step sees what an earlier one changed.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The helpers are protected because TEST_F derives a class from the fixture, and Subscripts below
// derives from it too.
class Operators : public testing::VmFixture {
 protected:
  // The right operand ends up on top of the stack. A result and a failure both come back as text,
  // the latter as "fail <kind>: <message>", so one string comparison covers either outcome.
  std::string arithmetic(Opcode op, Value a, Value b) {
    return describe(run(&VM::op_arithmetic, op, 0, {a, b}));
  }
  // Goes through the same op_arithmetic as the binary operators, with a single value on the stack:
  // the opcode decides how many operands are taken.
  std::string unary(Opcode op, Value a) { return describe(run(&VM::op_arithmetic, op, 0, {a})); }
  std::string compare(Opcode op, Value a, Value b) {
    return describe(run(&VM::op_compare, op, 0, {a, b}));
  }
  // Makes an engine value in the frame with 4 bytes for each component, so three components take
  // 12. Nothing here matches the number of components to the type id; the caller must pass as many
  // as the type has.
  Value vector(std::int32_t type, std::initializer_list<float> components) {
    EngineValueObject* e =
        vm.new_engine_value_object(type, static_cast<std::uint32_t>(4 * components.size()), false);
    std::uint32_t k = 0;
    // The bits of a float are written whatever the type, for vector3i as well; components() reads
    // them back as floats. Copying bytes avoids treating the object's raw storage as an array of
    // float.
    for (float c : components) std::memcpy(e->data() + 4 * k++, &c, 4);
    return Value::from_object(e);
  }
  // The count is taken from the view and not from the caller, so comparing the returned vector
  // also checks how many components the result has.
  std::vector<float> components(const Value& v) {
    VectorView view;
    EXPECT_TRUE(vm.vector_view(v, &view));
    std::vector<float> out(view.components);
    for (std::uint32_t k = 0; k < view.components; ++k) std::memcpy(&out[k], view.data + 4 * k, 4);
    return out;
  }
};

// The rows sit on the edges of 64 bits. 2 ** 62 fits, 2 ** 63 is one past kMax and fails, yet (-2)
// ** 63 is exactly kMin and must succeed, so an overflow check on the magnitude alone would refuse
// too much. 2^32 * 2^31 is the same 2^63.
TEST_F(Operators, IntegerArithmeticIsExactOrFails) {
  struct Case { Opcode op; Value a, b; const char* result; };
  // Division floors and the remainder takes the divisor's sign: 7 // -2 floors -3.5 to -4, so 7 %
  // -2 is 7 - (-4)(-2) = -1, and -7 % 2 is -7 - (-4)(2) = 1. kMin // -1 would be 2^63 and fails,
  // while kMin % -1 is 0. C++ leaves both undefined for that pair, so neither can be left to the
  // plain operators.
  const Case cases[] = {
      {Opcode::add, i(kMax), i(1), "fail 15: integer overflow"},
      {Opcode::subtract, i(kMin), i(1), "fail 15: integer overflow"},
      {Opcode::multiply, i(std::int64_t{1} << 32), i(std::int64_t{1} << 31), "fail 15: integer overflow"},
      {Opcode::floor_divide, i(kMin), i(-1), "fail 15: integer overflow"},
      {Opcode::modulo, i(kMin), i(-1), "0"},
      {Opcode::floor_divide, i(7), i(-2), "-4"},
      {Opcode::modulo, i(7), i(-2), "-1"},
      {Opcode::modulo, i(-7), i(2), "1"},
      {Opcode::divide, i(7), i(2), "3.5"},
      {Opcode::divide, i(6), i(3), "2.0"},
      {Opcode::floor_divide, f(7.5), i(2), "3.0"},
      {Opcode::modulo, f(-7.5), i(2), "0.5"},
      {Opcode::power, i(2), i(62), "4611686018427387904"},
      {Opcode::power, i(2), i(63), "fail 15: integer power overflows a 64-bit result"},
      {Opcode::power, i(-2), i(63), "-9223372036854775808"},
      {Opcode::power, i(2), i(-1), "0.5"},
      {Opcode::power, i(0), i(0), "1"},
      {Opcode::power, i(0), i(-1), "fail 7: zero cannot be raised to a negative power"},
      {Opcode::power, f(0.0), i(-1), "fail 7: zero cannot be raised to a negative power"},
      {Opcode::divide, i(1), i(0), "fail 7: division by zero"},
      {Opcode::divide, f(1.0), f(0.0), "fail 7: division by zero"},
      {Opcode::floor_divide, i(1), i(0), "fail 7: division by zero"},
      {Opcode::modulo, f(1.0), f(-0.0), "fail 7: division by zero"},
      {Opcode::add, b(true), b(true), "2"},
      {Opcode::multiply, b(true), f(2.5), "2.5"},
      {Opcode::add, Value{}, i(1), "fail 1: unsupported operand type(s) for +: 'NoneType' and 'int'"},
      {Opcode::subtract, i(1), Value{}, "fail 1: unsupported operand type(s) for -: 'int' and 'NoneType'"},
      {Opcode::multiply, Value{}, Value{},
       "fail 1: unsupported operand type(s) for *: 'NoneType' and 'NoneType'"},
      {Opcode::divide, list({i(1)}), i(2), "fail 1: unsupported operand type(s) for /: 'list' and 'int'"},
      {Opcode::power, i(2), Value{},
       "fail 1: unsupported operand type(s) for ** or pow(): 'int' and 'NoneType'"},
      {Opcode::floor_divide, str("a"), i(1), "fail 1: unsupported operand type(s) for //: 'str' and 'int'"},
      {Opcode::modulo, f(1.5), tuple({i(1)}),
       "fail 1: unsupported operand type(s) for %: 'float' and 'tuple'"},
      {Opcode::add, str("a"), i(1), "fail 1: unsupported operand type(s) for +: 'str' and 'int'"},
      {Opcode::subtract, i(5), f(0.5), "4.5"},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch. The trace names the opcode, since the
  // two strings alone would not tell which operator gave them.
  for (const Case& c : cases) {
    SCOPED_TRACE(opcode_name(c.op));
    EXPECT_EQ(arithmetic(c.op, c.a, c.b), c.result);
  }
}

// kMin has no positive counterpart in 64 bits, so negating it fails, while kMax has one. Negating
// 0.0 must give -0.0, which subtracting from zero would not: 0.0 - 0.0 is 0.0. Bools count as
// numbers in addition but are refused by negate and invert.
TEST_F(Operators, UnaryAndBitwiseOperators) {
  EXPECT_EQ(unary(Opcode::negate, i(kMin)), "fail 15: integer overflow");
  EXPECT_EQ(unary(Opcode::negate, i(kMax)), "-9223372036854775807");
  EXPECT_EQ(unary(Opcode::negate, f(0.0)), "-0.0");
  EXPECT_EQ(unary(Opcode::negate, b(true)), "fail 1: cannot negate this value");
  EXPECT_EQ(unary(Opcode::negate, str("a")), "fail 1: cannot negate this value");
  EXPECT_EQ(unary(Opcode::invert, i(5)), "-6");
  EXPECT_EQ(unary(Opcode::invert, b(true)), "fail 1: ~ needs an integer");
  struct Case { Opcode op; Value a, b; const char* result; };
  // Two bools stay a bool under & and ^, but one int among them makes the result an int, and
  // shifting bools gives an int: True << True is 2. Shift counts may pass 63, where the C++ shift
  // is undefined: 0 << 100 stays 0, and -8 >> 100 settles at -1 because the sign fills in. 1 << 63
  // would need 2^63 and fails.
  const Case cases[] = {
      {Opcode::bit_and, b(true), b(true), "True"},
      {Opcode::bit_xor, b(true), b(true), "False"},
      {Opcode::bit_and, b(true), i(1), "1"},
      {Opcode::bit_or, i(12), i(3), "15"},
      {Opcode::shift_left, i(1), i(62), "4611686018427387904"},
      {Opcode::shift_left, i(1), i(63), "fail 15: integer overflow"},
      {Opcode::shift_left, i(0), i(100), "0"},
      {Opcode::shift_left, b(true), b(true), "2"},
      {Opcode::shift_right, i(-8), i(100), "-1"},
      {Opcode::shift_left, i(1), i(-1), "fail 5: negative shift count"},
      {Opcode::shift_right, i(1), i(-1), "fail 5: negative shift count"},
      {Opcode::bit_and, f(1.0), i(1), "fail 1: bitwise operations need integers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(opcode_name(c.op));
    EXPECT_EQ(arithmetic(c.op, c.a, c.b), c.result);
  }
}

TEST_F(Operators, SequencesJoinAndRepeat) {
  struct Case { Opcode op; Value a, b; const char* result; };
  // The limit is on the items of the result, not on the count: one item 16777216 times and two
  // items 8388608 times both come to 2^24 and are refused. With kMax the product itself would
  // wrap, 2 * kMax becoming -2 in 64 bits, so the size has to be judged before multiplying. An
  // empty list repeats kMax times at once as [], and a negative count acts as 0.
  const Case cases[] = {
      {Opcode::add, str("ab"), str("\xC3\xA9"), "'ab\xC3\xA9'"},
      {Opcode::add, list({i(1)}), list({i(2)}), "[1, 2]"},
      {Opcode::add, list({}), list({}), "[]"},
      {Opcode::add, tuple({i(1)}), tuple({i(2)}), "(1, 2)"},
      {Opcode::add, list({i(1)}), tuple({i(2)}), "fail 1: cannot add a list and a tuple"},
      {Opcode::add, tuple({i(2)}), list({i(1)}), "fail 1: cannot add a list and a tuple"},
      {Opcode::multiply, str("ab"), i(-3), "''"},
      {Opcode::multiply, i(3), str("ab"), "'ababab'"},
      {Opcode::multiply, list({i(1), i(2)}), i(2), "[1, 2, 1, 2]"},
      {Opcode::multiply, tuple({i(1)}), i(0), "()"},
      {Opcode::multiply, list({i(1)}), i(16777216),
       "fail 5: repeating this sequence would make it too large"},
      {Opcode::multiply, list({i(1), i(2)}), i(8388608),
       "fail 5: repeating this sequence would make it too large"},
      {Opcode::multiply, list({i(1), i(2)}), i(kMax),
       "fail 5: repeating this sequence would make it too large"},
      {Opcode::multiply, list({}), i(kMax), "[]"},
      {Opcode::multiply, str("a"), b(true), "fail 1: unsupported operand type(s) for *: 'str' and 'bool'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(opcode_name(c.op));
    EXPECT_EQ(arithmetic(c.op, c.a, c.b), c.result);
  }
  // The largest list a repeat makes (256 MB of items) needs a budget above it.
  VMLimits roomy = vm.limits();
  // The limits are copied from the VM first, so that the frame budget is the one value that
  // changes. 512 << 20 is 536870912 bytes, twice what the items take.
  roomy.frame_bytes = 512ull << 20;
  vm.set_limits(roomy);
  // 16777215 is 2^24 - 1, one below the refused size. The item count is read from the list itself,
  // because describing the result would write out sixteen million items.
  const Outcome big = run(&VM::op_arithmetic, Opcode::multiply, 0, {list({i(1)}), i(16777215)});
  ASSERT_TRUE(big.ok);
  EXPECT_EQ(as_list_object(big.stack[0])->count, 16777215u);
}

// A number is applied to both components on whichever side it stands: (1.5, -2) * 2 is (3, -4),
// and 10 - (1, 2) is (9, 8), not its negation. A bool is not taken as a number here, though it is
// beside an int. One zero component in the divisor is enough to fail the whole division.
TEST_F(Operators, Vector2ArithmeticIsComponentWise) {
  const Outcome scaled = run(&VM::op_arithmetic, Opcode::multiply, 0, {Value::from_vector2(1.5f, -2), i(2)});
  ASSERT_TRUE(scaled.ok);
  EXPECT_EQ(scaled.stack[0].vec_x(), 3.0f);
  EXPECT_EQ(scaled.stack[0].vec_y(), -4.0f);
  const Outcome sum = run(&VM::op_arithmetic, Opcode::subtract, 0,
                          {f(10), Value::from_vector2(1, 2)});
  ASSERT_TRUE(sum.ok);
  EXPECT_EQ(sum.stack[0].vec_x(), 9.0f);
  EXPECT_EQ(sum.stack[0].vec_y(), 8.0f);
  EXPECT_EQ(arithmetic(Opcode::add, Value::from_vector2(1, 2), b(true)),
            "fail 1: unsupported operand type(s) for +: 'Vector2' and 'bool'");
  EXPECT_EQ(arithmetic(Opcode::divide, Value::from_vector2(1, 2), Value::from_vector2(1, 0)),
            "fail 7: division by zero");
  EXPECT_EQ(arithmetic(Opcode::modulo, Value::from_vector2(1, 2), i(2)),
            "fail 1: unsupported operand type(s) for %: 'Vector2' and 'int'");
  const Outcome negated = run(&VM::op_arithmetic, Opcode::negate, 0, {Value::from_vector2(1, -2)});
  ASSERT_TRUE(negated.ok);
  EXPECT_EQ(negated.stack[0].vec_x(), -1.0f);
  EXPECT_EQ(negated.stack[0].vec_y(), 2.0f);
}

TEST_F(Operators, EngineVectorsWorkComponentWiseInTheirOwnType) {
  const EngineTypeIds& types = vm.engine_types();
  // The vectors below are built from these type ids, so a negative one ends the test before it is
  // used.
  ASSERT_GE(types.vector3i, 0);
  ASSERT_GE(types.color, 0);
  // 7 // 2 is 3.5 before rounding, and each component is stored as the 3 that floor gives.
  const Outcome halved = run(&VM::op_arithmetic, Opcode::floor_divide, 0,
                             {vector(types.vector3i, {7, 7, 7}), i(2)});
  ASSERT_TRUE(halved.ok) << halved.failure.message;
  EXPECT_EQ(components(halved.stack[0]), (std::vector<float>{3, 3, 3}));
  // True division on an integer vector has to drop the fraction, and it does so toward zero: -7 /
  // 2 is -3.5 and becomes -3, where flooring would give -4.
  const Outcome truncated = run(&VM::op_arithmetic, Opcode::divide, 0,
                                {vector(types.vector3i, {-7, 0, 0}), i(2)});
  ASSERT_TRUE(truncated.ok);
  EXPECT_EQ(components(truncated.stack[0]), (std::vector<float>{-3, 0, 0}));
  // A zero divisor fails for the whole vector, although its components are floats and a float
  // remainder by zero would otherwise be NaN.
  EXPECT_EQ(arithmetic(Opcode::modulo, vector(types.color, {1, 1, 1, 1}), i(0)),
            "fail 7: division by zero");
  EXPECT_EQ(arithmetic(Opcode::power, vector(types.color, {1, 1, 1, 1}), i(2)),
            "fail 1: unsupported operand type(s) for ** or pow(): 'Color' and 'int'");
  EXPECT_EQ(arithmetic(Opcode::add, vector(types.color, {1, 1, 1, 1}), str("a")),
            "fail 1: unsupported operand type(s) for +: 'Color' and 'str'");
  // A Vector2 fills the first two components; the result takes the left type.
  const Outcome mixed = run(&VM::op_arithmetic, Opcode::add, 0,
                            {Value::from_vector2(1, 2), vector(types.vector3, {10, 20, 30})});
  ASSERT_TRUE(mixed.ok);
  // 1 + 10, 2 + 20, and 30 unchanged: the third component, which the Vector2 lacks, counts as 0.
  EXPECT_EQ(components(mixed.stack[0]), (std::vector<float>{11, 22, 30}));
  // The remainder of a vector takes the sign of the dividend, as C's fmod does: -7 % 3 gives -1.
  // Plain numbers differ, where -7 % 2 gives 1, so the two paths cannot share one remainder rule.
  const Outcome modulo = run(&VM::op_arithmetic, Opcode::modulo, 0,
                             {vector(types.vector3, {-7, 7, 1}), i(3)});
  ASSERT_TRUE(modulo.ok);
  EXPECT_EQ(components(modulo.stack[0]), (std::vector<float>{-1, 1, 1}));
  const Outcome negated = run(&VM::op_arithmetic, Opcode::negate, 0, {vector(types.vector3, {1, -2, 0})});
  ASSERT_TRUE(negated.ok);
  EXPECT_EQ(components(negated.stack[0]), (std::vector<float>{-1, 2, -0.0f}));
}

// Number arithmetic against Python: the same results wherever the answer
// fits 64 bits; floor division of floats (floor of the quotient here) and
// Python's exact true division of huge ints are left out.
TEST_F(Operators, NumberArithmeticAgreesWithPython) {
  // A machine without python3 fails the test and does not skip it, so a missing interpreter is
  // noticed.
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  struct Sample { Value v; std::string literal; };
  std::vector<Sample> samples;
  // The seed is fixed and the standard defines this generator's sequence, so every run draws the
  // same six ints and a failure can be repeated.
  std::mt19937_64 random(17);
  // The two powers of two make products that leave 64 bits, 2^40 * 2^40 = 2^80 for one, so the
  // overflow answer is compared with Python as well.
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{7},
                         std::int64_t{-7}, std::int64_t{3}, std::int64_t{1} << 40, -(std::int64_t{1} << 33)}) {
    samples.push_back({i(n), std::to_string(n)});
  }
  for (double x : {0.0, -0.0, 0.5, -2.5, 7.25, 1e-3, 3.0, -1e10, 0.1}) {
    // Passing quoted text to float() makes a Python float whatever form the text has; a bare
    // number without a point would turn the sample into an int and change the operator's result
    // type.
    samples.push_back({f(x), "float('" + float_text(x) + "')"});
  }
  samples.push_back({b(true), "True"});
  for (int k = 0; k < 6; ++k) {
    // The remainder lies in 0 to 2000000 and the shift moves it to -1000000 to 1000000. It is cast
    // before the subtraction, since an unsigned value below 1000000 would wrap.
    const auto n = static_cast<std::int64_t>(random() % 2000001) - 1000000;
    samples.push_back({i(n), std::to_string(n)});
  }
  const Opcode ops[] = {Opcode::add, Opcode::subtract, Opcode::multiply, Opcode::divide,
                        Opcode::floor_divide, Opcode::modulo, Opcode::power};
  // Read by the same index as ops, so both arrays must keep the same order and the loop's bound of
  // 7 must follow their length.
  const char* symbols[] = {"+", "-", "*", "/", "//", "%", "**"};
  std::string input;
  std::vector<std::string> ours;
  for (const Sample& a : samples) {
    for (const Sample& c : samples) {
      for (int k = 0; k < 7; ++k) {
        const bool floats = a.v.is_float() || c.v.is_float();
        // The skips come before anything is added to input or ours. A pair that was written to one
        // and not the other would shift all later comparisons by a line.
        if (ops[k] == Opcode::floor_divide && floats) continue;
        // Python answers these with complex numbers or float overflow.
        if (ops[k] == Opcode::power && (floats && (Value::as_number(a.v) < 0 ||
                                                   std::fabs(Value::as_number(c.v)) > 50 ||
                                                   std::fabs(Value::as_number(a.v)) > 10))) {
          continue;
        }
        // Python computes int powers exactly, so 7 ** (1 << 40) would not finish; exponents up to
        // 100 in size stay in. A bool exponent counts as 0 in this check and passes it.
        if (ops[k] == Opcode::power && !floats && std::llabs(c.v.is_int() ? c.v.as_int() : 0) > 100) continue;
        // The parentheses matter for negative bases: in Python -7 ** 2 means -(7 ** 2), which is
        // -49, while the VM is given -7 as one value and answers 49.
        input += "(" + a.literal + ") " + symbols[k] + " (" + c.literal + ")\n";
        const Outcome o = run(&VM::op_arithmetic, ops[k], 0, {a.v, c.v});
        if (o.ok) {
          ours.push_back(vm.value_repr(o.stack[0]));
        } else if (o.failure.kind == kFailOverflow) {
          // Failures are reduced to the words the Python script prints. Any other kind becomes
          // "kind <n>", a line the script does not print, so an unexpected failure shows up as a
          // mismatch.
          ours.push_back("overflow");
        } else if (o.failure.kind == kFailZeroDivision) {
          ours.push_back("ZeroDivisionError");
        } else {
          ours.push_back("kind " + std::to_string(o.failure.kind));
        }
      }
    }
  }
  // Python's ints do not overflow, so the script checks the 64-bit range itself and prints
  // "overflow" outside it. It catches division by zero alone: another exception would end the
  // script and leave fewer lines than expressions.
  const auto lines = testing::run_python(
      "import sys\n"
      "for line in sys.stdin:\n"
      "    try:\n"
      "        r = eval(line)\n"
      "        if type(r) is int and not -2**63 <= r < 2**63: print('overflow')\n"
      "        else: print(repr(r))\n"
      "    except ZeroDivisionError: print('ZeroDivisionError')\n",
      input);
  ASSERT_TRUE(lines.has_value());
  // This must hold before the loop below indexes the lines by the position of our own answers.
  ASSERT_EQ(lines->size(), ours.size());
  std::vector<std::string> expressions;
  // Splits the batch back into expressions to label mismatches. Each one was written with a
  // newline after it, so find succeeds until start reaches the end.
  for (std::size_t start = 0; start < input.size();) {
    const std::size_t end = input.find('\n', start);
    expressions.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t k = 0; k < ours.size(); ++k) {
    // A zero float remainder keeps the dividend's sign here, Python gives
    // it the divisor's; both are zero.
    const std::string& expected = (*lines)[k];
    // For -2.5 % 0.5 the VM gives -0.0 and Python 0.0. The spaces around % match that operator
    // alone, so the sign of a zero from the other operators is still compared.
    if ((expected == "0.0" || expected == "-0.0") && (ours[k] == "0.0" || ours[k] == "-0.0") &&
        expressions[k].find(" % ") != std::string::npos) {
      continue;
    }
    EXPECT_EQ(ours[k], expected) << expressions[k];
  }
}

// An int and a float are compared without turning the int into a double: 2^53 + 1 would round to
// 9007199254740992.0 and seem equal. NaN makes all four orderings False, so <= cannot be worked
// out as the opposite of >. Sets are ordered by inclusion, which leaves {3} >= {2} False although
// neither contains the other.
TEST_F(Operators, ComparisonsOrderNumbersExactlyAndSetsBySubset) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Identity is stricter than equality: 1 is not 1.0 although they are equal. An entity handle
  // with zero in its low 32 bits is None even for "is". A membership test against an int, or of an
  // int in a str, answers False and does not fail.
  struct Case { Opcode op; Value a, b; const char* result; };
  // Range membership has to work where differences leave 64 bits. range(kMax, kMin, kMin) holds
  // kMax and kMax + kMin = -1, and the next step would pass below kMin, so -1 is in it and kMin is
  // not. 1e30 lies beyond any int, and casting it to one would be undefined in C++. range(10, 0,
  // -5) holds 10 and 5 but not its stop, 0.
  const Case cases[] = {
      {Opcode::compare_lt, i(1), f(1.5), "True"},
      {Opcode::compare_gt, i((std::int64_t{1} << 53) + 1), f(9007199254740992.0), "True"},
      {Opcode::compare_lt, f(nan), i(1), "False"},
      {Opcode::compare_gt, f(nan), i(1), "False"},
      {Opcode::compare_le, f(nan), i(1), "False"},
      {Opcode::compare_ge, f(nan), i(1), "False"},
      {Opcode::compare_ne, f(nan), f(nan), "True"},
      {Opcode::compare_lt, set({i(1)}), set({i(1), i(2)}), "True"},
      {Opcode::compare_lt, set({i(1)}), set({i(1)}), "False"},
      {Opcode::compare_le, set({i(1)}), set({i(1)}), "True"},
      {Opcode::compare_gt, set({i(1), i(2)}), set({i(2)}), "True"},
      {Opcode::compare_ge, set({i(3)}), set({i(2)}), "False"},
      {Opcode::compare_lt, list({i(1)}), tuple({i(1)}),
       "fail 1: '<' not supported between instances of 'list' and 'tuple'"},
      {Opcode::compare_ge, Value{}, i(1),
       "fail 1: '<' not supported between instances of 'NoneType' and 'int'"},
      {Opcode::compare_eq, list({i(1)}), tuple({i(1)}), "False"},
      {Opcode::compare_eq, Value::from_vector2(1, 2), tuple({i(1), f(2.0)}), "True"},
      {Opcode::compare_is, Value{}, Value{}, "True"},
      {Opcode::compare_is, Value::from_entity(0x900000000), Value{}, "True"},
      {Opcode::compare_is_not, i(1), f(1.0), "True"},
      {Opcode::compare_in, str(""), str("abc"), "True"},
      {Opcode::compare_in, str("bc"), str("abc"), "True"},
      {Opcode::compare_in, i(1), str("abc"), "False"},
      {Opcode::compare_in, i(3), i(5), "False"},
      {Opcode::compare_in, f(2.0), range(0, 4, 2), "True"},
      {Opcode::compare_in, f(2.5), range(0, 4, 1), "False"},
      {Opcode::compare_in, i(5), range(10, 0, -5), "True"},
      {Opcode::compare_in, i(0), range(10, 0, -5), "False"},
      {Opcode::compare_in, i(kMin), range(kMax, kMin, kMin), "False"},
      {Opcode::compare_in, i(-1), range(kMax, kMin, kMin), "True"},
      {Opcode::compare_in, f(1e30), range(0, kMax, 1), "False"},
      {Opcode::compare_in, b(true), list({f(1.0)}), "True"},
      {Opcode::compare_in, i(2), dict({{f(2.0), Value{}}}), "True"},
      {Opcode::compare_not_in, i(2), set({i(1)}), "True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(opcode_name(c.op));
    EXPECT_EQ(compare(c.op, c.a, c.b), c.result);
  }
}

// Orderings and equality of numbers, strs, lists and tuples against Python.
TEST_F(Operators, ComparisonsAgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  struct Sample { Value v; const char* literal; };
  // A literal needs no parentheses here, because arithmetic binds tighter than comparison in
  // Python. 2**63 - 1 and 2.0**63 sit one apart and would be equal as doubles. The Vector2 is
  // written as a tuple of floats, which it compares like. The accented letter is sent as an
  // escape, so the input stays ASCII.
  const Sample samples[] = {
      {i(1), "1"}, {i(2), "2"}, {i((std::int64_t{1} << 53) + 1), "2**53 + 1"},
      {f(9007199254740992.0), "2.0**53"}, {f(1.5), "1.5"}, {f(-0.0), "-0.0"}, {i(0), "0"},
      {f(std::numeric_limits<double>::quiet_NaN()), "float('nan')"},
      {f(std::numeric_limits<double>::infinity()), "float('inf')"}, {i(kMax), "2**63 - 1"},
      {f(9223372036854775808.0), "2.0**63"}, {b(true), "True"},
      {str(""), "''"}, {str("a"), "'a'"}, {str("ab"), "'ab'"}, {str("\xC3\xA9"), "'\\u00e9'"},
      {str("z"), "'z'"}, {list({}), "[]"}, {list({i(1), i(2)}), "[1, 2]"},
      {list({i(1), i(3)}), "[1, 3]"}, {list({i(1), str("a")}), "[1, 'a']"},
      {tuple({i(1), i(2)}), "(1, 2)"}, {tuple({i(1), i(2), i(0)}), "(1, 2, 0)"},
      {Value::from_vector2(1, 2), "(1.0, 2.0)"}, {tuple({f(1.0), f(3.0)}), "(1.0, 3.0)"},
      {Value{}, "None"},
  };
  const Opcode ops[] = {Opcode::compare_lt, Opcode::compare_le, Opcode::compare_gt,
                        Opcode::compare_ge, Opcode::compare_eq, Opcode::compare_ne};
  const char* symbols[] = {"<", "<=", ">", ">=", "==", "!="};
  std::string input;
  std::vector<std::string> ours;
  for (const Sample& a : samples) {
    for (const Sample& c : samples) {
      for (int k = 0; k < 6; ++k) {
        input += std::string(a.literal) + " " + symbols[k] + " " + c.literal + "\n";
        const Outcome o = run(&VM::op_compare, ops[k], 0, {a.v, c.v});
        // A failure of whatever kind is written as TypeError, so this test compares when an
        // ordering is refused, and the table above checks the kind and wording.
        ours.push_back(o.ok ? (o.stack[0].as_bool() ? "True" : "False") : "TypeError");
      }
    }
  }
  const auto lines = testing::run_python(
      "import sys\n"
      "for line in sys.stdin:\n"
      "    try: print(eval(line))\n"
      "    except TypeError: print('TypeError')\n",
      input);
  testing::expect_lines_as_python(ours, lines, input);
}

TEST_F(Operators, UnpackingChecksTheItemCount) {
  // Items are pushed last first, so the first one ends on top, ready for the first target:
  // describe prints the bottom, 2.0, before 0.1. The component is a 32-bit float yet shows as 0.1,
  // not as the longer digits of that float widened to a double.
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_sequence, 2, {Value::from_vector2(0.1f, 2)})),
            "2.0 0.1");
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_sequence, 2, {list({i(1), i(2), i(3)})})),
            "fail 5: too many values to unpack (expected 2)");
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_sequence, 3, {tuple({i(1), i(2)})})),
            "fail 5: not enough values to unpack (expected 3, got 2)");
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_sequence, 2, {i(5)})),
            "fail 1: cannot unpack non-iterable int object");
  // A str unpacks by character: these four bytes are three items, and the two bytes of the last
  // one stay together.
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_sequence, 3, {str("ab\xC3\xA9")})),
            "'\xC3\xA9' 'b' 'a'");
  // a, *b, c: the operand holds before = 1 and after = 1.
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_star, 0x0101, {list({i(1)})})),
            "fail 5: not enough values to unpack (expected at least 2, got 1)");
  // Two items cover the names before and after the star, so the middle is an empty list and not a
  // failure. The order on the stack is c, b, a, with a on top.
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_star, 0x0101, {list({i(1), i(2)})})),
            "2 [] 1");
  // The middle part is a list even when the source is a tuple.
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::unpack_star, 0x0101,
                         {tuple({i(1), i(2), i(3), i(4)})})),
            "4 [2, 3] 1");
}

TEST_F(Operators, ForLoopStepsYieldItemsAndRefuseNonIterables) {
  // Making an iterator over an int succeeds; the failure comes with the first step. Code that
  // takes a successful get_iter as proof that the value can be walked would be wrong.
  const Outcome iterator = run(&VM::op_iterate, Opcode::get_iter, 0, {i(5)});
  ASSERT_TRUE(iterator.ok);
  EXPECT_EQ(describe(run(&VM::op_iterate, Opcode::for_iter_next, 0, {iterator.stack[0]})),
            "fail 1: value is not iterable");
  // The list keeps a name because the append below has to reach the same object that the iterator
  // walks.
  const Value l = list({i(7)});
  const Outcome over_list = run(&VM::op_iterate, Opcode::get_iter, 0, {l});
  ASSERT_TRUE(over_list.ok);
  // An iterator given to get_iter comes back unchanged.
  const Outcome again = run(&VM::op_iterate, Opcode::get_iter, 0, {over_list.stack[0]});
  EXPECT_EQ(again.stack[0].bits, over_list.stack[0].bits);
  // The iterator stays at the bottom of the stack for the next step and the item lies above it.
  // Its position is kept in the iterator object, so running the opcode again with the same value
  // moves on.
  const Outcome first = run(&VM::op_iterate, Opcode::for_iter_next, 0, {over_list.stack[0]});
  ASSERT_TRUE(first.ok);
  ASSERT_EQ(first.stack.size(), 2u);
  EXPECT_EQ(first.stack[1].as_int(), 7);
  // Appending during the loop is seen by the next step.
  vm.list_append(as_list_object(l), i(8));
  // The list had one item when the loop began. The step finds 8 because the iterator reads the
  // list's present length and not one noted at the start.
  const Outcome second = run(&VM::op_iterate, Opcode::for_iter_next, 0, {over_list.stack[0]});
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.stack[1].as_int(), 8);
}

TEST_F(Operators, DisplaysBuildContainers) {
  // For a dict the operand counts pairs, so 2 takes four values; for a set or list it counts
  // values. A repeated key keeps a single entry with the later value.
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::build_dict, 2, {i(1), str("a"), i(1), str("b")})),
            "{1: 'b'}");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::build_set, 3, {i(1), i(1), i(2)})), "{1, 2}");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::build_list, 3, {i(1), str("x"), Value{}})),
            "[1, 'x', None]");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::build_list, 0, {})), "[]");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::build_tuple, 2, {i(1), i(2)})), "(1, 2)");
  // The parts are joined by their display text, 'a', '1' and '0.5', so the inner str brings no
  // quotes into the result.
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::build_string, 3, {str("a"), i(1), f(0.5)})),
            "'a10.5'");
  // Both numbers are floats that a 32-bit component holds exactly, which is what allows the inline
  // Vector2 here.
  const Outcome vector = run(&VM::op_build, Opcode::build_vec2, 0, {f(1.5), f(2.25)});
  ASSERT_TRUE(vector.ok);
  EXPECT_TRUE(vector.stack[0].is_vec2());
  // Pairs that a Vector2 would change become tuples: ints and bools would lose their type, 0.1 is
  // not exact in 32 bits, and 1e300 is out of a 32-bit float's range.
  for (const auto& [x, y] : {std::pair{i(1), i(2)}, std::pair{f(0.1), f(2.0)}, std::pair{b(true), f(1.0)},
                              std::pair{f(1e300), f(1.0)}}) {
    const Outcome o = run(&VM::op_build, Opcode::build_vec2, 0, {x, y});
    ASSERT_TRUE(o.ok);
    EXPECT_NE(as_tuple_object(o.stack[0]), nullptr);
  }
  const Outcome slice = run(&VM::op_build, Opcode::build_slice, 1, {i(4)});
  ASSERT_TRUE(slice.ok);
  // The kind is checked before the static_cast, which would accept an object of another kind
  // without complaint.
  const auto* s = static_cast<const SliceObject*>(object_of_kind(slice.stack[0], ObjectKind::slice));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->start.as_int(), 4);
  EXPECT_TRUE(s->stop.is_none());
  EXPECT_TRUE(s->step.is_none());
}

TEST_F(Operators, FillingOpcodesStoreIntoTheTargetBelow) {
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::list_extend, 0, {list({}), i(5)})),
            "fail 1: argument after * must be an iterable, not int");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::dict_merge, 0, {dict({}), list({})})),
            "fail 1: argument after ** must be a mapping, not list");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::list_extend, 0, {list({i(1)}), str("ab")})),
            "[1, 'a', 'b']");
  // Merging replaces the value of key 1 and leaves the key in its first position; new keys follow
  // after it.
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::dict_merge, 0,
                         {dict({{i(1), i(1)}}), dict({{i(1), i(2)}, {i(3), i(4)}})})),
            "{1: 2, 3: 4}");
  // The operand says how many values lie between the target and the value taken. The top, 1, goes
  // into the set that sits below the 9, and the 9 stays, as it must while a comprehension holds
  // other values on the stack.
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::set_add, 1, {set({}), i(9), i(1)})), "{1} 9");
  EXPECT_EQ(describe(run(&VM::op_build, Opcode::dict_insert, 0, {dict({}), str("k"), i(1)})),
            "{'k': 1}");
  // A list on the system heap keeps a persisted copy of a frame value.
  ListObject* kept = vm.new_list_object(1, true);
  const Value inner = list({i(1)});
  ASSERT_TRUE(run(&VM::op_build, Opcode::list_append, 0, {Value::from_object(kept), inner}).ok);
  ASSERT_EQ(kept->count, 1u);
  // A kept list must not point into the frame, whose objects go when the frame ends, so the append
  // stores a copy with the same content.
  EXPECT_NE(kept->items[0].object(), inner.object());
  EXPECT_FALSE(vm.heap().in_frame(kept->items[0].object()));
  EXPECT_EQ(vm.value_repr(kept->items[0]), "[1]");
  const Value frame_list = list({});
  ASSERT_TRUE(run(&VM::op_build, Opcode::list_append, 0, {frame_list, inner}).ok);
  // Within the frame no copy is made: the list holds the very object it was given, and later
  // changes to it are seen through both.
  EXPECT_EQ(as_list_object(frame_list)->items[0].object(), inner.object());
  // The kept list does not go with the frame, so the test gives up its hold and drains the queue
  // that releases wait in.
  vm.release(Value::from_object(kept));
  vm.drain_releases();
}

TEST_F(Operators, FieldsAreFormattedOrConverted) {
  // Formatting constants are needed, so the test has a program of its own. It is declared before
  // the VM that refers to it and is therefore destroyed after it.
  Program with_specs;
  with_specs.names = {"d", ">5"};
  for (std::uint32_t text : {0u, 1u}) {
    Constant spec;
    spec.kind = ConstantKind::string;
    // The constant's text is an index into names, not characters: constant 0 stands for "d" and
    // constant 1 for ">5". The operand of format_value then picks the constant.
    spec.text = text;
    with_specs.constants.push_back(spec);
  }
  VM formatting(with_specs, 0x100000);
  // The fixture's run works on the other VM, so this fills the stack of the formatting VM by hand.
  // It returns display text, not a repr, which is why a str result has no quotes.
  const auto format = [&](Opcode op, std::uint32_t operand, std::initializer_list<Value> operands) {
    formatting.stack().assign(operands.begin(), operands.end());
    VM::Failure failure;
    const bool ok = formatting.op_format(op, operand, &failure);
    std::string text = ok ? formatting.value_text(formatting.top())
                          : "fail " + std::to_string(failure.kind) + ": " + failure.message;
    // A success must leave exactly one value. Anything more is added to the text and makes the
    // comparison fail, so operands left on the stack do not go unnoticed.
    if (ok && formatting.stack().size() != 1) text += " (stack left " + std::to_string(formatting.stack().size()) + ")";
    formatting.stack().clear();
    return text;
  };
  Value abc;
  VM::Failure made;
  // The strs are made by the formatting VM so that they live in the heap of the VM that uses them.
  ASSERT_TRUE(formatting.make_str("abc", 3, &abc, &made));
  Value right;
  ASSERT_TRUE(formatting.make_str(">5", 2, &right, &made));
  Value bad;
  ASSERT_TRUE(formatting.make_str("%%", 2, &bad, &made));
  // A spec that does not suit the value gives its display text.
  EXPECT_EQ(format(Opcode::format_value, 0, {abc}), "abc");
  // Constant 1 is ">5", right-aligned in five columns: three spaces and then 42.
  EXPECT_EQ(format(Opcode::format_value, 1, {i(42)}), "   42");
  EXPECT_EQ(format(Opcode::format_dynamic, 0, {i(7), right}), "    7");
  // A format spec that is not a str is passed over. Read as the text "3" it would have given a
  // width of three.
  EXPECT_EQ(format(Opcode::format_dynamic, 0, {i(7), i(3)}), "7");
  // Seven characters are compared, just the failure's kind, so the message may be reworded freely.
  EXPECT_EQ(format(Opcode::format_dynamic, 0, {i(7), bad}).substr(0, 7), "fail 5:");
  EXPECT_EQ(format(Opcode::convert_value, 1, {abc}), "'abc'");
  EXPECT_EQ(format(Opcode::convert_value, 0, {abc}), "abc");
}

class Subscripts : public Operators {
 protected:
  // A bound left out of the source is passed as None, written Value{} in these tests.
  Value slice(Value start, Value stop, Value step) {
    return Value::from_object(vm.new_slice_object(start, stop, step, false));
  }
  std::string load(Value object, Value index) {
    return describe(run(&VM::op_name, Opcode::load_index, 0, {object, index}));
  }
};

TEST_F(Subscripts, ReadByIndexKeyAndSlice) {
  const Value hello = str("h\xC3\xA9llo");
  // An index into a str counts characters: the second character of the sample takes two bytes and
  // index -1 is still 'o'. A step of -2 from the end picks characters 4, 2 and 0, giving 'olh'. A
  // bool works as an index into a str but not into bytes.
  struct Case { Value object, index; const char* result; };
  // Slicing a tuple gives a list, not a tuple. A slice on a dict is refused before it could be
  // looked up as a key. range(0, 10, 3) holds 0, 3, 6 and 9, so -1 reads 9 and index 4 is one past
  // the end.
  const Case cases[] = {
      {hello, i(1), "'\xC3\xA9'"},
      {hello, i(-1), "'o'"},
      {hello, b(true), "'\xC3\xA9'"},
      {str("abc"), i(3), "fail 3: string index out of range"},
      {hello, slice(i(1), i(3), Value{}), "'\xC3\xA9l'"},
      {hello, slice(Value{}, Value{}, i(-2)), "'olh'"},
      {tuple({i(1), i(2), i(3)}), slice(i(0), i(2), Value{}), "[1, 2]"},
      {list({i(1), i(2), i(3)}), slice(Value{}, Value{}, i(-1)), "[3, 2, 1]"},
      {list({i(1), i(2), i(3)}), slice(Value{}, Value{}, i(0)), "fail 5: slice step cannot be zero"},
      {list({i(1)}), i(1), "fail 3: index out of range"},
      {list({i(1)}), str("a"), "fail 1: list indices must be integers or slices, not str"},
      {tuple({i(1)}), f(0.0), "fail 1: tuple indices must be integers or slices, not float"},
      {Value::from_vector2(0.5f, 2), i(0), "0.5"},
      {Value::from_vector2(0.5f, 2), i(-2), "0.5"},
      {Value::from_vector2(0.5f, 2), i(-1), "2.0"},
      {Value::from_vector2(0.5f, 2), str("y"), "2.0"},
      {Value::from_vector2(0.5f, 2), i(2), "fail 3: a Vector2 has two elements; asked for 2"},
      {dict({{str("a"), i(1)}}), str("a"), "1"},
      {dict({{str("a"), i(1)}}), str("b"), "fail 4: b"},
      {dict({}), slice(Value{}, Value{}, Value{}), "fail 1: value cannot be sliced"},
      {set({i(1)}), i(1), "fail 1: value is not subscriptable"},
      {range(0, 10, 3), i(-1), "9"},
      {range(0, 10, 3), i(4), "fail 3: range object index out of range"},
      {range(0, 10, 3), str("a"), "fail 1: value is not subscriptable"},
      {bytes("AB"), i(-2), "65"},
      {bytes("AB"), b(false), "fail 1: value is not subscriptable"},
      {i(5), i(0), "fail 1: value is not subscriptable"},
      {Value{}, i(0), "fail 1: value is not subscriptable"},
  };
  for (const Case& c : cases) {
    // The opcode is the same for all rows, so the trace shows the expression instead.
    SCOPED_TRACE(vm.value_repr(c.object) + "[" + vm.value_repr(c.index) + "]");
    EXPECT_EQ(load(c.object, c.index), c.result);
  }
}

// Slices of lists and strs with every kind of bound against Python.
TEST_F(Subscripts, SlicesAgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // The characters take 1, 2, 3, 1, 4 and 1 bytes, so each UTF-8 length occurs and a slice that
  // counted bytes would cut through one.
  const char* text = "a\xC3\xA9\xE2\x82\xACz\xF0\x9F\x98\x80q";  // six characters
  const Value s = str(text);
  const Value l = list({i(0), i(1), i(2), i(3), i(4), i(5), i(6)});
  // The bounds lie inside, exactly at and well beyond the ends of both samples, which have seven
  // and six items: 7 is the end of the list but past the end of the str.
  const std::int64_t bounds[] = {-9, -7, -3, -1, 0, 1, 2, 5, 6, 7, 20};
  const std::int64_t steps[] = {-3, -2, -1, 1, 2, 3};
  std::string input;
  std::vector<std::string> ours;
  const auto bound_literal = [](int k, std::int64_t v) { return k < 0 ? std::string("None") : std::to_string(v); };
  // Index -1 stands for a bound left out, so the loops cover None as well as the listed numbers.
  for (int a = -1; a < 11; ++a) {
    for (int c = -1; c < 11; ++c) {
      for (int k = -1; k < 6; ++k) {
        const Value start = a < 0 ? Value{} : i(bounds[a]);
        const Value stop = c < 0 ? Value{} : i(bounds[c]);
        const Value step = k < 0 ? Value{} : i(steps[k]);
        // The second argument is evaluated even when None is written, so 0 is passed there;
        // otherwise the array would be read at index -1.
        const std::string sl = bound_literal(a, a < 0 ? 0 : bounds[a]) + ":" +
                               bound_literal(c, c < 0 ? 0 : bounds[c]) + ":" +
                               bound_literal(k, k < 0 ? 0 : steps[k]);
        // The list's line comes before the str's, and the two answers are added to ours in the
        // same order.
        input += "L[" + sl + "]\nS[" + sl + "]\n";
        ours.push_back(load(l, slice(start, stop, step)));
        // The str is taken as raw bytes and not described, so neither side's quoting and escaping
        // enters the comparison.
        const Outcome o = run(&VM::op_name, Opcode::load_index, 0, {s, slice(start, stop, step)});
        const ByteView bytes = o.ok ? value_as_str(o.stack[0]) : ByteView{};
        ours.push_back(std::string(bytes.data ? bytes.data : "", bytes.length));
      }
    }
  }
  // Writing encoded bytes to the buffer keeps the output in UTF-8 whatever the locale; print would
  // use the locale's encoding.
  const auto lines = testing::run_python(
      "import sys\n"
      "L = list(range(7))\n"
      "S = 'a\\u00e9\\u20acz\\U0001F600q'\n"
      "for line in sys.stdin:\n"
      "    r = eval(line)\n"
      "    sys.stdout.buffer.write((repr(r) if type(r) is list else r).encode() + b'\\n')\n",
      input);
  testing::expect_lines_as_python(ours, lines, input);
}

TEST_F(Subscripts, StoreAndDeleteByIndexKeyAndSlice) {
  // The value lies at the bottom, then the container, with the index on top. A successful store
  // leaves nothing on the stack, hence the empty text expected below.
  const auto store = [&](Value container, Value index, Value v) {
    return describe(run(&VM::op_name, Opcode::store_index, 0, {v, container, index}));
  };
  const auto remove = [&](Value container, Value index) {
    return describe(run(&VM::op_name, Opcode::delete_index, 0, {container, index}));
  };
  // The steps below share this list and build on one another, so their order matters. The refused
  // ones in between must leave it unchanged, or the next printed list would differ.
  Value l = list({i(1), i(2), i(3), i(4)});
  EXPECT_EQ(store(l, slice(i(1), i(3), Value{}), list({i(9)})), "");
  EXPECT_EQ(vm.value_repr(l), "[1, 9, 4]");
  EXPECT_EQ(store(l, slice(Value{}, Value{}, i(2)), list({i(1)})),
            "fail 14: assigning to a slice with a step is not supported");
  EXPECT_EQ(store(l, slice(i(0), i(1), Value{}), i(5)), "fail 1: can only assign an iterable");
  // The slice from -1 covers just the last item, 4, which gives way to three characters: the str
  // is iterated, not stored whole.
  EXPECT_EQ(store(l, slice(i(-1), Value{}, Value{}), str("xyz")), "");
  EXPECT_EQ(vm.value_repr(l), "[1, 9, 'x', 'y', 'z']");
  // With the start past the stop nothing is removed, and the new items go in at the start, index
  // 3. A step given as 1 is allowed, unlike the 2 above.
  EXPECT_EQ(store(l, slice(i(3), i(1), i(1)), list({i(0), i(0)})), "");
  EXPECT_EQ(vm.value_repr(l), "[1, 9, 'x', 0, 0, 'y', 'z']");
  EXPECT_EQ(store(l, i(-1), Value{}), "");
  EXPECT_EQ(store(l, i(7), Value{}), "fail 3: index out of range");
  EXPECT_EQ(store(l, str("a"), Value{}), "fail 1: list indices must be integers or slices, not str");
  EXPECT_EQ(remove(l, i(7)), "fail 3: cannot delete past the end of the list");
  EXPECT_EQ(remove(l, i(-1)), "");
  // After the None at the end is deleted the list is [1, 9, 'x', 0, 0, 'y']. Taking out indices 0,
  // 2 and 4 leaves [9, 0, 'y'], so the later removals must allow for the items already gone.
  EXPECT_EQ(remove(l, slice(Value{}, Value{}, i(2))), "");
  EXPECT_EQ(vm.value_repr(l), "[9, 0, 'y']");
  EXPECT_EQ(remove(l, str("a")), "fail 1: list indices must be integers or slices, not str");
  EXPECT_EQ(remove(l, slice(Value{}, Value{}, i(0))), "fail 5: slice step cannot be zero");
  const Value d = dict({{str("a"), i(1)}});
  // Deleting a missing key reports it as a repr, with quotes, while reading one reports plain
  // text.
  EXPECT_EQ(remove(d, str("b")), "fail 4: 'b'");
  EXPECT_EQ(store(d, str("b"), i(2)), "");
  EXPECT_EQ(remove(d, str("a")), "");
  EXPECT_EQ(vm.value_repr(d), "{'b': 2}");
  EXPECT_EQ(store(set({}), i(1), i(1)), "fail 1: value does not support assignment");
  EXPECT_EQ(store(tuple({i(1)}), i(0), i(1)), "fail 1: value does not support assignment");
  EXPECT_EQ(store(i(1), i(0), i(1)), "fail 1: value does not support assignment");
  EXPECT_EQ(remove(set({i(1)}), i(1)), "fail 1: cannot delete from this value");
  EXPECT_EQ(remove(str("a"), i(0)), "fail 1: cannot delete from this value");
}

TEST_F(Subscripts, NumberBuffersHoldTheirElementTypes) {
  const EngineTypeIds& types = vm.engine_types();
  ASSERT_GE(types.int_buffer, 0);
  ASSERT_GE(types.float_buffer, 0);
  // Filled buffers as their constructors lay them out: count and capacity,
  // then the slots.
  const auto filled = [&](std::int32_t type, std::uint32_t count) {
    // Eight bytes of header and four for each element: three elements take 20.
    EngineValueObject* e = vm.new_engine_value_object(type, 8 + 4 * count, false);
    // Count equals capacity, so the buffer is full, and its indices run from 0 to count - 1.
    const BufferHeader header{count, count};
    std::memcpy(e->data(), &header, sizeof header);
    return Value::from_object(e);
  };
  const Value ints = filled(types.int_buffer, 3);
  const Value floats = filled(types.float_buffer, 2);
  const auto store = [&](Value container, Value index, Value v) {
    return describe(run(&VM::op_name, Opcode::store_index, 0, {v, container, index}));
  };
  // 2147483648 is one above the largest 32-bit int, while -2147483648 is exactly the smallest. The
  // check has to come before narrowing, which would turn the first into the second.
  EXPECT_EQ(store(ints, i(0), i(2147483648)),
            "fail 15: 2147483648 does not fit an IntBuffer, whose elements are 32-bit");
  EXPECT_EQ(store(ints, i(0), i(-2147483648)), "");
  EXPECT_EQ(load(ints, i(0)), "-2147483648");
  // A float is accepted without a failure, but the element then reads 0: it is not cut down to 1.
  EXPECT_EQ(store(ints, i(1), f(1.7)), "");
  EXPECT_EQ(load(ints, i(1)), "0");
  EXPECT_EQ(store(ints, b(true), i(6)), "");  // a bool index counts as -1
  EXPECT_EQ(load(ints, i(2)), "6");
  EXPECT_EQ(store(ints, i(3), i(1)), "fail 3: index out of range");
  // Index -2 of two elements is the first. The value is held in 32 bits and still reads back as
  // 0.1.
  EXPECT_EQ(store(floats, i(-2), f(0.1)), "");
  EXPECT_EQ(load(floats, i(0)), "0.1");
  EXPECT_EQ(load(floats, i(-3)), "fail 3: index out of range");
}

TEST_F(Operators, NamesFailWhenNothingAnswers) {
  // The names are set after the VM was built and still take effect, because the VM refers to the
  // program. The operands below are indexes into this list.
  program.names = {"nowhere", "time.dt", "mygame.score", "world.spawn"};
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::load_global, 0, {})), "fail 2: nowhere isn't defined here.");
  // A known engine name without an engine fails as unavailable, not as undefined like the name
  // above.
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::load_global, 1, {})), "fail 14: time.dt is not available");
  // With no host attached, a dotted name that is not the engine's behaves as a script global: it
  // can be stored, read and deleted, and is undefined again afterwards.
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::store_global, 2, {i(3)})), "");
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::load_global, 2, {})), "3");
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::delete_global, 2, {})), "");
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::load_global, 2, {})),
            "fail 2: mygame.score isn't defined here.");
  const Outcome native = run(&VM::op_name, Opcode::load_global, 3, {});
  ASSERT_TRUE(native.ok);
  EXPECT_NE(object_of_kind(native.stack[0], ObjectKind::native), nullptr);
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::store_upvalue, 0, {i(1)})),
            "fail 14: assigning to a captured variable needs 'nonlocal', which Kelto Script does "
            "not have");
  // The operand's byte is read as signed, so 0xFF is -1 and not 255.
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::load_small_int, 0xFF, {})), "-1");
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::delete_attr, 0, {i(1)})),
            "fail 1: cannot delete 'nowhere' from 1");
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::delete_attr, 0, {Value::from_entity(3)})),
            "fail 14: no engine is attached");
  // Without an engine the test for a component fails at once, even for an int; with a host the
  // same kind of value is reported as not an entity.
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::has_component, 0, {i(1)})),
            "fail 14: no engine is attached");
  EXPECT_EQ(describe(run(&VM::op_name, Opcode::load_component, 0, {Value::from_entity(3)})),
            "fail 14: no engine is attached");
}

TEST_F(Operators, EngineGlobalsAndComponentsGoThroughTheHost) {
  testing::TestHost host(vm);
  vm.set_host(&host);
  program.names = {"time.dt", "render.enabled", "nomodule.x", "x", "Health", "hp"};
  ComponentLayout health;
  // The component and its field are named by index into names: 4 is "Health" and 5 is "hp". The
  // component opcodes take 0, the index of this layout in the program.
  health.name = 4;
  health.fields.push_back(FieldLayout{});
  health.fields[0].name = 5;
  program.components.push_back(health);
  const auto name_op = [&](Opcode op, std::uint32_t operand, std::initializer_list<Value> operands) {
    return describe(run(&VM::op_name, op, operand, operands));
  };
  EXPECT_EQ(name_op(Opcode::load_global, 0, {}), "fail 14: time.dt is not available");
  // A store to this name is refused as read-only even though the test host has no value to read
  // for it.
  EXPECT_EQ(name_op(Opcode::store_global, 0, {i(1)}), "fail 6: time.dt is read-only");
  EXPECT_EQ(name_op(Opcode::store_global, 1, {b(true)}), "fail 6: cannot set 'render.enabled'");
  // With a host attached a store to an unknown dotted name is refused, where the test above,
  // without one, kept such a name as a script global.
  EXPECT_EQ(name_op(Opcode::store_global, 2, {i(1)}), "fail 6: cannot set 'nomodule.x'");
  // An undotted name is always a script global, even beside an engine name.
  EXPECT_EQ(name_op(Opcode::store_global, 3, {i(4)}), "");
  EXPECT_EQ(name_op(Opcode::load_global, 3, {}), "4");

  const Value alive = Value::from_entity(host.spawn());
  const Value dead = Value::from_entity(0x500000009);
  // Asking whether a missing entity has a component is a fair question: it answers False and
  // writes nothing to the console. Reading a field of it gives None and writes one line.
  EXPECT_EQ(name_op(Opcode::has_component, 0, {dead}), "False");
  EXPECT_TRUE(host.console.empty());
  EXPECT_EQ(name_op(Opcode::has_component, 0, {alive}), "True");
  EXPECT_EQ(name_op(Opcode::load_field, 0, {dead}), "None");
  ASSERT_EQ(host.console.size(), 1u);
  EXPECT_EQ(host.console[0], "using a component of an entity that isn't there");
  // A store to a missing entity is dropped without failing the script, but it adds the second
  // console line.
  EXPECT_EQ(name_op(Opcode::store_field, 0, {i(3), dead}), "");
  EXPECT_EQ(name_op(Opcode::load_field, 0, {alive}), "fail 6: no such component field");
  EXPECT_EQ(name_op(Opcode::store_field, 0, {i(3), alive}),
            "fail 1: cannot store that in this component field");
  const Outcome view = run(&VM::op_name, Opcode::load_component, 0, {alive});
  ASSERT_TRUE(view.ok);
  const auto* component =
      static_cast<const ComponentObject*>(object_of_kind(view.stack[0], ObjectKind::component));
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->entity, alive.entity_handle());
  EXPECT_EQ(name_op(Opcode::has_component, 0, {i(7)}), "fail 1: 7 is not an entity");
  // On a value that is no entity the component is an attribute read.
  const Outcome other = run(&VM::op_name, Opcode::load_component, 0, {i(7)});
  ASSERT_FALSE(other.ok);
  EXPECT_NE(other.failure.message.find(" (7 is not an entity, so 'Health' is not its component)"),
            std::string::npos)
      << other.failure.message;
  EXPECT_EQ(name_op(Opcode::delete_attr, 3, {dead}), "");
  // The three lines come from the field read, the field store and this delete, each on the missing
  // entity; the operations on the live one and on 7 added none.
  ASSERT_EQ(host.console.size(), 3u);
  EXPECT_EQ(host.console[2], "deleting 'x' from an entity that isn't there");
  // The host is a local and goes away before the fixture's VM does, so it is detached here to keep
  // the VM from holding a dangling pointer.
  vm.set_host(nullptr);
}

}  // namespace
}  // namespace kelto_script
