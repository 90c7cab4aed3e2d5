// The argument checks every builtin runs and the routines builtins share:
// count and keyword messages, white space, modular products, hasattr, the
// __name__ of builtins and the comparison of version texts.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/builtin_ids.h"
#include "script/compiler/program.h"
#include "script/vm/vm.h"

namespace kelto_script {
namespace {

TEST(BuiltinChecks, CountMessagesFollowTheBounds) {
  struct Case { std::uint32_t count, minimum, maximum; const char* message; };
  // Equal bounds give the exact form, with the singular only for 1. Unequal bounds give a range,
  // and kNoArgumentMaximum gives "at least", a form that keeps the plural even for 1.
  const Case cases[] = {
      {2, 1, 1, "f() takes 1 argument (2 given)"},
      {3, 1, 1, "f() takes 1 argument (3 given)"},
      {1, 2, 2, "f() takes 2 arguments (1 given)"},
      {1, 0, 0, "f() takes 0 arguments (1 given)"},
      {0, 1, 3, "f() takes 1 to 3 arguments (0 given)"},
      {0, 1, kNoArgumentMaximum, "f() takes at least 1 arguments (0 given)"},
      {1, 2, kNoArgumentMaximum, "f() takes at least 2 arguments (1 given)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    VM::Failure failure;
    EXPECT_FALSE(check_builtin_arg_count(c.count, &failure, "f", c.minimum, c.maximum));
    EXPECT_EQ(failure.kind, kFailType);
    EXPECT_EQ(failure.message, c.message);
  }
  // A passing check must not write to the failure, so one object serves both calls and still holds
  // kFailNone. The nine arguments pass because there is no upper bound.
  VM::Failure untouched;
  EXPECT_TRUE(check_builtin_arg_count(3, &untouched, "f", 1, 3));
  EXPECT_TRUE(check_builtin_arg_count(9, &untouched, "f", 0, kNoArgumentMaximum));
  EXPECT_EQ(untouched.kind, kFailNone);
}

TEST(BuiltinChecks, KeywordCheckNamesTheFirstRefusedKeyword) {
  const std::string names[] = {"key", "x", "y"};
  const Value values[3] = {};
  VM::CallArgs args;
  args.keyword_names = names;
  args.keyword_values = values;
  args.keyword_count = 3;
  VM::Failure failure;
  // Keywords are checked in the order of the call: "key" is allowed, "x" is the first refused and
  // is named, and "y" goes unmentioned.
  EXPECT_FALSE(check_builtin_keywords(args, &failure, "max", {"key", "default"}));
  EXPECT_EQ(failure.kind, kFailType);
  EXPECT_EQ(failure.message, "'x' is an invalid keyword argument for max()");
  VM::Failure none_allowed;
  // An empty list allows no keyword, so the very first one is reported.
  EXPECT_FALSE(check_builtin_keywords(args, &none_allowed, "len", {}));
  EXPECT_EQ(none_allowed.message, "'key' is an invalid keyword argument for len()");
  // The count alone decides how many entries are looked at. With 1, the refused names still in the
  // array no longer matter.
  args.keyword_count = 1;
  VM::Failure fine;
  EXPECT_TRUE(check_builtin_keywords(args, &fine, "max", {"key", "default"}));
  // The lookup returns a pointer into the caller's own value array, so that array must outlive its
  // use. Names match whole, and the prefix "ke" finds nothing.
  EXPECT_EQ(args.find_keyword("key"), &values[0]);
  EXPECT_EQ(args.find_keyword("ke"), nullptr);
}

TEST(BuiltinChecks, WrongTypeAndInvalidLiteralTexts) {
  Program program;
  VM vm(program, 0x100000);
  VM::Failure failure;
  // An integer has no heap object, so the type name comes from the tag and the object may be null.
  // The str below passes both.
  EXPECT_FALSE(fail_wrong_type(&failure, ValueTag::integer, nullptr, "ord() expected string of length 1"));
  EXPECT_EQ(failure.kind, kFailType);
  EXPECT_EQ(failure.message, "ord() expected string of length 1, not 'int'");
  Value text;
  ASSERT_TRUE(vm.make_str("1x", 2, &text, &failure));
  EXPECT_FALSE(fail_wrong_type(&failure, text.tag, text.object(), "p"));
  EXPECT_EQ(failure.message, "p, not 'str'");
  // The literal is shown as its repr, quotes included, along with the base that was in force.
  EXPECT_FALSE(fail_invalid_int_literal(&failure, vm, 16, text));
  EXPECT_EQ(failure.kind, kFailValue);
  EXPECT_EQ(failure.message, "invalid literal for int() with base 16: '1x'");
}

TEST(BuiltinChecks, SpaceCodePointsAreThoseOfPython) {
  const std::uint32_t spaces[] = {9, 10, 13, 0x1C, 0x1D, 0x1E, 0x1F, 32, 0x85, 0xA0, 0x1680,
                                  0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  // Many of these sit right beside a space: 8 and 14 around the range from 9 to 13, 0x84 and 0x86
  // around 0x85, and 0x200B just past 0x200A. 0x110000 is beyond the last Unicode code point and
  // must simply answer false.
  const std::uint32_t others[] = {0, 8, 14, 27, 33, 'a', 0x84, 0x86, 0x200B, 0x2030, 0xFEFF, 0x110000};
  for (const std::uint32_t c : spaces) EXPECT_TRUE(is_space_code_point(c)) << c;
  for (const std::uint32_t c : others) EXPECT_FALSE(is_space_code_point(c)) << c;
}

TEST(BuiltinChecks, ModularProductIsExactNearTheTopOfTheRange) {
  const unsigned __int128 big = 1;
  struct Case { std::uint64_t a, b, m; };
  // Operands may exceed the modulus, and their product may need all 128 bits. A modulus of 1
  // always leaves 0, and 3 * 4 modulo 5 leaves 2.
  const Case cases[] = {
      {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFEull, 0x8000000000000001ull},
      {0xFFFFFFFFFFFFFFC5ull, 0xFFFFFFFFFFFFFFC4ull, 0xFFFFFFFFFFFFFFC3ull},
      {12345, 0, 7},
      {3, 4, 5},
      {0x7FFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull},
      {5, 5, 1},
  };
  for (const Case& c : cases) {
    // Multiplying by the 128-bit one first widens the whole product. Written as c.a * c.b alone it
    // would wrap at 64 bits and the expected value would be wrong.
    const auto expected = static_cast<std::uint64_t>(big * c.a * c.b % c.m);
    EXPECT_EQ(mul_mod(c.a, c.b, c.m), expected) << c.a << " " << c.b << " " << c.m;
  }
}

TEST(BuiltinChecks, VersionTextsCompareByNumericComponents) {
  struct Case { const char* a; const char* b; int order; };
  // Components compare as numbers, so 26.7 is before 26.10. Missing or empty components count as
  // 0, which makes 1.2 equal 1.2.0 and 1..2 equal 1.0.2. Letters after the digits are skipped up
  // to the next dot: 1.7b.2 reads as 1.7.2 and comes before 1.7.3. Null reads as an empty text.
  const Case cases[] = {
      {"1.2", "1.2.0", 0}, {"26.7", "26.10", -1}, {"27", "26.9", 1}, {"", "", 0},
      {nullptr, "", 0},    {nullptr, "0.1", -1},  {"7b", "7", 0},    {"1.7b.2", "1.7.3", -1},
      {"2.0.1", "2", 1},   {"1..2", "1.0.2", 0},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so the trace swaps in a readable word.
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(klu::compareVersionText(c.a, c.b), c.order);
    // Swapping the sides must flip the sign, and equal texts must stay equal.
    EXPECT_EQ(klu::compareVersionText(c.b, c.a), -c.order);
  }
}

TEST(BuiltinChecks, ListsAndTuplesFromValuesKeepTheirOrder) {
  Program program;
  VM vm(program, 0x100000);
  VM::Failure failure;
  Value list;
  std::vector<Value> items = {Value::from_int(1), Value::from_int(2)};
  ASSERT_TRUE(make_list_from(vm, &failure, &list, items));
  const ListObject* l = as_list_object(list);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->count, 2u);
  // Two items get room for four, while the seven below get exactly seven.
  EXPECT_EQ(l->capacity, 4u);
  items.resize(7, Value::from_int(9));
  ASSERT_TRUE(make_list_from(vm, &failure, &list, items));
  EXPECT_EQ(as_list_object(list)->capacity, 7u);
  Value tuple;
  // The tuple takes a pointer and a count, so just the first two of the seven items go in.
  ASSERT_TRUE(make_tuple_from(vm, &failure, items.data(), 2, &tuple));
  EXPECT_EQ(vm.value_repr(tuple), "(1, 2)");
}

TEST(BuiltinChecks, BuiltinNameAttributeAnswersOnlyForBuiltins) {
  Program program;
  VM vm(program, 0x100000);
  Value out;
  const Value print = vm.get_global("print");
  ASSERT_TRUE(builtin_name_attribute(vm, print, "__name__", &out));
  // The repr shows quotes, which proves the name is a str; value_text further down gives the same
  // kind of value without them.
  EXPECT_EQ(vm.value_repr(out), "'print'");
  ASSERT_TRUE(builtin_name_attribute(vm, vm.get_global("isinstance"), "__name__", &out));
  EXPECT_EQ(vm.value_text(out), "isinstance");
  // The marker value 7 shows that a refusal leaves the output unchanged, both for another
  // attribute of a builtin and for __name__ on a value that is no builtin.
  const Value before = Value::from_int(7);
  out = before;
  EXPECT_FALSE(builtin_name_attribute(vm, print, "__doc__", &out));
  EXPECT_FALSE(builtin_name_attribute(vm, Value::from_int(1), "__name__", &out));
  EXPECT_TRUE(Value::identical(out, before));
}

TEST(BuiltinChecks, HasattrLeavesTheCallersFailureAlone) {
  Program program;
  VM vm(program, 0x100000);
  // The call takes no failure object, so a missing attribute is an ordinary false and not an error
  // to clear.
  EXPECT_FALSE(has_attribute(vm, Value::from_int(1), "no_such_attribute"));
}

}  // namespace
}  // namespace kelto_script

namespace kelto_script {
namespace {

TEST(BuiltinChecks, CallsRunTheKeywordGateBeforeTheIdCheck) {
  Program program;
  VM vm(program, 0x100000);
  const std::string names[] = {"k"};
  const Value values[1] = {};
  VM::CallArgs args;
  Value out = Value::from_int(5);
  VM::Failure unknown;
  // No builtin answers to this id, so with no keywords the call gets as far as the id check and
  // the message falls back to the name "builtin".
  EXPECT_FALSE(vm.call_builtin(kBuiltinIdCount, args, &out, &unknown));
  EXPECT_EQ(unknown.kind, kFailNotImplemented);
  EXPECT_EQ(unknown.message, "builtin() is not implemented");
  args.keyword_names = names;
  args.keyword_values = values;
  args.keyword_count = 1;
  VM::Failure gated;
  // The same id with a keyword now fails as a type error. That is possible only if keywords are
  // looked at before the id.
  EXPECT_FALSE(vm.call_builtin(kBuiltinIdCount, args, &out, &gated));
  EXPECT_EQ(gated.kind, kFailType);
  EXPECT_EQ(gated.message, "'k' is an invalid keyword argument for builtin()");
  VM::Failure refused;
  // A real builtin passes through the same gate. No positional argument is given either, yet the
  // keyword is what gets reported.
  EXPECT_FALSE(vm.call_builtin(kBuiltinLen, args, &out, &refused));
  EXPECT_EQ(refused.message, "'k' is an invalid keyword argument for len()");
  // A failing call leaves the result alone.
  EXPECT_EQ(out.as_int(), 5);
}

}  // namespace
}  // namespace kelto_script

namespace kelto_script {
namespace {

TEST(BuiltinChecks, LenCountsVectorsAndNumberBuffers) {
  Program program;
  VM vm(program, 0x100000);
  const float floats[3] = {1.0f, 2.0f, 3.0f};
  // The type index must be valid before a buffer is made with it, so a negative one ends the test
  // here.
  ASSERT_GE(vm.engine_types().float_buffer, 0);
  struct Case { const char* name; Value value; const char* outcome; };
  // A vector's length is its number of components, and a buffer's is its element count. The int
  // buffer reuses the float array because only the count is checked, never the contents.
  const Case cases[] = {
      {"Vector2", Value::from_vector2(1.0f, 2.0f), "2"},
      {"FloatBuffer", vm.new_number_buffer(vm.engine_types().float_buffer, 3, false, floats), "3"},
      {"IntBuffer", vm.new_number_buffer(vm.engine_types().int_buffer, 2, true, floats), "2"},
      {"Color", Value::from_object(vm.new_engine_value_object(vm.engine_types().color, 16, false)),
       "object of type 'object' has no len()"},
      {"entity", Value::from_entity(1), "object of type 'Entity' has no len()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VM::CallArgs args;
    // The arguments point at the value inside the case table, which outlives the call.
    args.positional = &c.value;
    args.count = 1;
    Value out;
    VM::Failure failure;
    const bool ok = vm.call_builtin(kBuiltinLen, args, &out, &failure);
    // Success and failure are folded into one text, so a call that wrongly succeeds shows its
    // result in place of the expected message.
    EXPECT_EQ(ok ? vm.value_repr(out) : failure.message, c.outcome);
  }
}

}  // namespace
}  // namespace kelto_script
