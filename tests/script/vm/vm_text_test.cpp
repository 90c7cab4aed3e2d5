// The VM's texts and tables: display and repr texts of values (containers
// that hold themselves included), type words, function signatures, printed
// lines, keyword names and tune settings.
#include <cmath>
#include <cstring>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"

namespace kelto_script {
namespace {

// Most tests run on a VM made over an empty program. The program is declared before the VM because
// the VM's initializer reads it and destruction runs in reverse order. Tests that need names,
// functions, constants or tunes fill in the program first, then call reload, and only then make
// values, because the helpers below allocate from whichever VM is current.
struct TextTest : ::testing::Test {
  Program program;
  std::unique_ptr<VM> vm = std::make_unique<VM>(program, 0x100000);

  Value str(const std::string& text) {
    return Value::from_object(
        vm->new_str_object(text.data(), static_cast<std::uint32_t>(text.size()), false));
  }
  // A tuple is created at its final size and each slot is written in place, while the list helper
  // below starts empty and grows through list_append.
  Value tuple(std::initializer_list<Value> items) {
    TupleObject* t = vm->new_tuple_object(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t i = 0;
    for (const Value& v : items) t->items()[i++] = v;
    return Value::from_object(t);
  }
  Value list(std::initializer_list<Value> items) {
    ListObject* l = vm->new_list_object(0, false);
    for (const Value& v : items) vm->list_append(l, v);
    return Value::from_object(l);
  }
  // Remakes the VM over the program as changed by a test.
  void reload() { vm = std::make_unique<VM>(program, 0x100000); }
};

// A str prints bare at the top level but quoted inside a container, so "plain" has no quotes while
// the tuple gives (1, 'b'). Both a nil value and a null object pointer print None, and an empty
// set prints set() because {} is the empty dict.
TEST_F(TextTest, ValueTextsFollowPythonsLook) {
  DictObject* empty_dict = vm->new_dict_object(4, false);
  DictObject* empty_set = vm->new_set_object(4, false);
  DictObject* d = vm->new_dict_object(4, false);
  vm->dict_set(d, str("a"), Value::from_int(1));
  vm->dict_set(d, Value::from_int(2), Value::from_bool(false));
  DictObject* s = vm->new_set_object(4, false);
  // A set is a DictObject whose members are the keys, so nil is stored as the value.
  vm->dict_set(s, Value::from_int(3), Value{});
  // One byte for each way of printing: a plain letter, the quote, the backslash, a named escape,
  // and two bytes that need \x with two hex digits.
  const unsigned char raw[] = {'a', '\'', '\\', '\n', 0x01, 0xFF};
  struct Case {
    Value value;
    const char* text;
  };
  // The entity 0x700000003 prints as 3, so only its low 32 bits are shown, and the zero entity
  // prints None. The vector case expects 0.1 for 0.1f, so a component must be formatted as a
  // float; widened to double first, it would show extra digits.
  const Case cases[] = {
      {Value{}, "None"},
      {Value::from_object(nullptr), "None"},
      {Value::from_bool(true), "True"},
      {Value::from_int(-42), "-42"},
      {Value::from_float(0.1), "0.1"},
      {Value::from_float(100.0), "100.0"},
      {Value::from_vector2(0.1f, 2.0f), "(0.1, 2.0)"},
      {Value::from_entity(0x700000003ull), "<entity 3>"},
      {Value::from_entity(0), "None"},
      {str("plain"), "plain"},
      {tuple({Value::from_int(1)}), "(1,)"},
      {tuple({}), "()"},
      {tuple({Value::from_int(1), str("b")}), "(1, 'b')"},
      {Value::from_object(empty_dict), "{}"},
      {Value::from_object(empty_set), "set()"},
      {list({Value::from_int(1), str("a")}), "[1, 'a']"},
      {Value::from_object(d), "{'a': 1, 2: False}"},
      {Value::from_object(s), "{3}"},
      {Value::from_object(vm->new_range_object(0, 3, 1, false)), "<range>"},
      {Value::from_object(vm->new_function_object(0, 0, 0, false)), "<function>"},
      {Value::from_object(vm->new_builtin_object(0, false)), "<built-in function print>"},
      {Value::from_object(vm->new_builtin_object(2, false)), "<class 'range'>"},
      {Value::from_object(vm->new_slice_object(Value{}, Value{}, Value{}, false)), "<slice>"},
      {Value::from_object(vm->new_engine_value_object(-1, 4, false)), "<engine value>"},
      {Value::from_object(vm->new_engine_value_object(vm->engine_types().color, 16, false)),
       "<Color>"},
      {Value::from_object(vm->new_bytes_object(raw, sizeof raw, false)),
       "b'a\\'\\\\\\n\\x01\\xff'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vm->value_text(c.value), c.text);
  }
}

// Double quotes are chosen only when the text holds a single quote and no double quote. With both
// present the text stays in single quotes and the inner single quote is escaped. The two bytes of
// a non-ASCII character pass through unescaped, while control bytes and 0x7F become \x escapes.
TEST_F(TextTest, ReprPicksTheQuoteAndEscapes) {
  struct Case {
    const char* text;
    const char* repr;
  };
  const Case cases[] = {
      {"it's", "\"it's\""},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"a\tb\r\n", "'a\\tb\\r\\n'"},
      {"\x01\x7F", "'\\x01\\x7f'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\xC3\xA9", "'\xC3\xA9'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vm->value_repr(str(c.text)), c.repr);
    // Inside a list the same str must appear in its repr form, so both paths are held to one
    // expected text.
    EXPECT_EQ(vm->value_text(list({str(c.text)})), std::string("[") + c.repr + "]");
  }
  EXPECT_EQ(vm->value_repr(Value::from_int(7)), "7");
}

TEST_F(TextTest, ContainersThatHoldThemselvesPrintAnEllipsis) {
  ListObject* l = vm->new_list_object(0, false);
  vm->list_append(l, Value::from_int(1));
  vm->list_append(l, Value::from_object(l));
  EXPECT_EQ(vm->value_text(Value::from_object(l)), "[1, [...]]");

  DictObject* d = vm->new_dict_object(4, false);
  vm->dict_set(d, str("me"), Value::from_object(d));
  EXPECT_EQ(vm->value_text(Value::from_object(d)), "{'me': {...}}");

  // The same list twice side by side is no cycle.
  const Value inner = list({Value::from_int(2)});
  // The ellipsis depends on the containers still open around the value, not on all those met so
  // far: remembering every visited list would give [[2], [...]] here.
  EXPECT_EQ(vm->value_text(list({inner, inner})), "[[2], [2]]");
}

// One native call per nesting level could overflow the C++ stack at this depth, so the text must
// be built without such recursion. The innermost empty list plus 100000 wrappers gives 100001
// brackets on each side.
TEST_F(TextTest, DeeplyNestedListsPrintWholeWithoutExhaustingTheStack) {
  Value v = list({});
  for (int i = 0; i < 100000; ++i) v = list({v});
  EXPECT_EQ(vm->value_text(v), std::string(100001, '[') + std::string(100001, ']'));
}

// Sets and dicts share an object type yet get different words. A null object has no kind to read
// and falls back to "ref", an engine value with a negative type id falls back to "engine value",
// and a tag outside the known range gives "?".
TEST_F(TextTest, TypeWordsNameTagsAndKinds) {
  EXPECT_STREQ(tag_word(ValueTag::nil), "nil");
  EXPECT_STREQ(tag_word(static_cast<ValueTag>(9)), "?");
  struct Case {
    Value value;
    const char* word;
  };
  const Case cases[] = {
      {Value{}, "nil"},
      {Value::from_int(3), "int"},
      {Value::from_vector2(1, 2), "vec2"},
      {Value::from_entity(5), "entity"},
      {Value::from_object(nullptr), "ref"},
      {str("x"), "str"},
      {Value::from_object(vm->new_set_object(4, false)), "set"},
      {Value::from_object(vm->new_dict_object(4, false)), "dict"},
      {Value::from_object(vm->new_engine_value_object(vm->engine_types().color, 16, false)),
       "Color"},
      {Value::from_object(vm->new_engine_value_object(-3, 0, false)), "engine value"},
  };
  for (const Case& c : cases) EXPECT_EQ(vm->describe_value(c.value), c.word) << c.word;
  EXPECT_EQ(vm->engine_type_name(
                Value::from_object(vm->new_engine_value_object(vm->engine_types().vector3, 12, false))),
            "Vector3");
  EXPECT_EQ(vm->engine_type_name(str("x")), "");
}

TEST_F(TextTest, FunctionSignaturesUseTheShortNameAndParameters) {
  // Functions refer to these names by index: name 0 loses its module prefix and becomes "update",
  // and local names 1 and 3 are "dt" and "local". As param_count is 1, only "dt" is a parameter
  // and "local" stays out of the signature.
  program.names = {"main.update", "dt", "start", "local"};
  FunctionCode update;
  update.name = 0;
  update.param_count = 1;
  update.local_count = 2;
  update.local_names = {1, 3};
  FunctionCode start;
  start.name = 2;
  program.functions = {update, start};
  reload();
  EXPECT_EQ(vm->function_signature(Value::from_object(vm->new_function_object(0, 0, 0, false))),
            "update(dt)");
  EXPECT_EQ(vm->function_signature(Value::from_object(vm->new_function_object(1, 0, 0, false))),
            "start()");
  EXPECT_EQ(vm->function_signature(Value::from_object(vm->new_builtin_object(1, false))), "");
  // Index 9 is past the two functions of the program, and the answer is an empty text, as for a
  // builtin.
  EXPECT_EQ(vm->function_signature(Value::from_object(vm->new_function_object(9, 0, 0, false))), "");
  EXPECT_TRUE(vm->stack_trace().empty());
}

// A newline ends a line rather than starting another, so "a\n" gives one line and no empty one
// after it. Text without a newline waits for the next print, which joins "a" and "b\n" into "ab",
// or for the flush, which closes it as a line.
TEST_F(TextTest, PrintedTextBecomesWholeLines) {
  struct Case {
    std::vector<const char*> prints;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"a\nb\n"}, {"a", "b"}},
      {{"a\n"}, {"a"}},
      {{"\n"}, {""}},
      {{"a\n\nb\n"}, {"a", "", "b"}},
      {{"a", "b\n"}, {"ab"}},
      {{"x"}, {"x"}},
  };
  for (const Case& c : cases) {
    vm->clear_printed_lines();
    for (const char* text : c.prints) vm->print_text(text);
    vm->flush_print();
    EXPECT_EQ(vm->printed_lines(), c.lines);
    // Locations run parallel to the lines, one for each, so clearing the lines between cases must
    // empty the locations too.
    EXPECT_EQ(vm->printed_locations().size(), c.lines.size());
  }
  // With nothing pending a flush adds no empty line: the single line left by the last case is
  // still the only one.
  vm->flush_print();
  EXPECT_EQ(vm->printed_lines().size(), 1u);
}

TEST_F(TextTest, KeywordNamesSplitAtUnitSeparators) {
  // The first literal is split in two because a \x escape takes every hex digit that follows, and
  // the letter b would otherwise become part of it.
  program.names = {"a\x1F" "b", "solo\x1F", ""};
  for (std::uint32_t i = 0; i < 3; ++i) {
    Constant c;
    c.kind = ConstantKind::string;
    c.text = i;
    program.constants.push_back(c);
  }
  reload();
  EXPECT_EQ(vm->keyword_names(0), (std::vector<std::string>{"a", "b"}));
  // A separator at the end still divides, leaving an empty last name, whereas a wholly empty text
  // gives no names at all. An index past the constants also gives none.
  EXPECT_EQ(vm->keyword_names(1), (std::vector<std::string>{"solo", ""}));
  EXPECT_TRUE(vm->keyword_names(2).empty());
  EXPECT_TRUE(vm->keyword_names(40).empty());
  EXPECT_EQ(vm->find_string("solo\x1F"), 1u);
  EXPECT_EQ(vm->find_string("none"), kNoString);
}

// The calls show the result codes: 1 for an unknown setting, 3 while the global has no value yet,
// 4 for a value of the wrong type, 5 for one outside the limits, and 0 when the value is stored.
TEST_F(TextTest, TuneSettingsChangeOnlyWithinTheirLimits) {
  program.names = {"main.speed", "main.fly"};
  program.tunes = {TuneLayout{0, 0, 1.0, 10.0}, TuneLayout{1, 1, 0.0, 0.0}};
  reload();
  EXPECT_EQ(vm->set_tune("main.other", Value::from_int(1)), 1);
  EXPECT_EQ(vm->set_tune("main.speed", Value::from_int(2)), 3);
  vm->set_global("main.speed", Value::from_int(5));
  vm->set_global("main.fly", Value::from_bool(false));
  // A bool is not taken as a number here, nor an int as a bool, but int and float are
  // interchangeable: speed holds the int 5 and later accepts 2.5.
  EXPECT_EQ(vm->set_tune("main.speed", Value::from_bool(true)), 4);
  EXPECT_EQ(vm->set_tune("main.fly", Value::from_int(1)), 4);
  // NaN compares false with both limits, so a plain test for below the minimum or above the
  // maximum would let it through.
  EXPECT_EQ(vm->set_tune("main.speed", Value::from_float(std::nan(""))), 5);
  EXPECT_EQ(vm->set_tune("main.speed", Value::from_float(10.5)), 5);
  EXPECT_EQ(vm->set_tune("main.speed", Value::from_float(2.5)), 0);
  EXPECT_EQ(vm->get_global("main.speed").as_float(), 2.5);
  EXPECT_EQ(vm->set_tune("main.fly", Value::from_bool(true)), 0);
  EXPECT_STREQ(tune_result_text(2), "a setting changes between two frames, not while code is running");
  EXPECT_STREQ(tune_result_text(9), "unknown");
}

TEST_F(TextTest, FailureKindsAndLocations) {
  EXPECT_STREQ(failure_kind_name(0), "None");
  EXPECT_STREQ(failure_kind_name(9), "TypeError");
  EXPECT_STREQ(failure_kind_name(13), "MemoryError");
  EXPECT_STREQ(failure_kind_name(15), "OverflowError");
  EXPECT_STREQ(failure_kind_name(16), "Error");
  FunctionCode f;
  f.first_line = 4;
  f.lines = {{0, 5, 2}, {6, 7, 3}, {9, 8, 1}};
  EXPECT_EQ(location_of(f, 0).line, 5u);
  EXPECT_EQ(location_of(f, 8).line, 7u);
  EXPECT_EQ(location_of(f, 8).column, 3u);
  EXPECT_EQ(location_of(f, 100).line, 8u);
  FunctionCode empty;
  empty.first_line = 4;
  EXPECT_EQ(location_of(empty, 3).line, 4u);
  EXPECT_EQ(location_of(empty, 3).column, 1u);
}

TEST_F(TextTest, BuiltinsAndErrorClassesAreGlobals) {
  EXPECT_EQ(vm->value_text(vm->get_global("len")), "<built-in function len>");
  EXPECT_EQ(vm->value_text(vm->get_global("dict")), "<class 'dict'>");
  EXPECT_EQ(vm->value_text(vm->get_global("KeyError")), "KeyError");
  EXPECT_TRUE(vm->has_global("format"));
  EXPECT_FALSE(vm->has_global("main.nothing"));
  int visited = 0;
  vm->set_global("main.score", Value::from_int(3));
  // The walk passes over builtins and error classes, which are globals as well, and meets only the
  // module's own value. The count goes through the user pointer, and checking it afterwards
  // matters because the expectations inside the callback would pass unnoticed if it were never
  // called.
  vm->for_each_module_value(
      [](void* user, const std::string& name, const Value& value) {
        EXPECT_EQ(name, "main.score");
        EXPECT_EQ(value.as_int(), 3);
        ++*static_cast<int*>(user);
      },
      &visited);
  EXPECT_EQ(visited, 1);
}

// Equal keys must give the same object, not merely an equal one, and a difference in the last
// number alone makes another object. A child keeps its parent's a0 and carries its own index in
// a3.
TEST_F(TextTest, NativesAreInternedOncePerKey) {
  const Value a = vm->intern_native(5, 1, 2, 3, -1);
  const Value b = vm->intern_native(5, 1, 2, 3, -1);
  const Value c = vm->intern_native(5, 1, 2, 3, 0);
  EXPECT_EQ(a.object(), b.object());
  EXPECT_NE(a.object(), c.object());
  const auto* child = static_cast<const NativeObject*>(
      vm->native_child(static_cast<const NativeObject*>(a.object()), 7).object());
  EXPECT_EQ(child->a0, 1);
  EXPECT_EQ(child->a3, 7);
  std::uint32_t n = 0;
  EXPECT_FALSE(vm->native_length(child, &n));  // no host
  // Values with fractions show that an int buffer truncates toward zero: -2.9 becomes -2, where
  // rounding or flooring would give -3.
  const float floats[] = {1.9f, -2.9f};
  const Value ints = vm->new_number_buffer(vm->engine_types().int_buffer, 2, true, floats);
  VectorView view;
  EXPECT_FALSE(vm->vector_view(ints, &view));
  const auto* e = static_cast<const EngineValueObject*>(ints.object());
  std::int32_t first = 0, second = 0;
  // After the count and the capacity.
  std::memcpy(&first, e->data() + 8, 4);
  std::memcpy(&second, e->data() + 12, 4);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, -2);
  EngineValueObject* v3 = vm->new_engine_value_object(vm->engine_types().vector3, 12, false);
  // The view is read just below, so the test stops here if the value gives none. The three
  // components are the 12 bytes of the vector taken as 4-byte floats.
  ASSERT_TRUE(vm->vector_view(Value::from_object(v3), &view));
  EXPECT_EQ(view.components, 3u);
  EXPECT_FALSE(view.integer);
}

}  // namespace
}  // namespace kelto_script
