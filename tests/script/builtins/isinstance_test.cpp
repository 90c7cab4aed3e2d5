// The class test of isinstance over the values that have no script
// literal: Vector2 values, entities, engine values and component views.
#include <gtest/gtest.h>

#include "script/vm/heap/heap_objects.h"
#include "script/builtins/isinstance.h"
#include "script/compiler/program.h"
#include "script/vm/vm.h"

namespace kelto_script {
namespace {

// These tests call class_matches directly, on values built through the VM's own constructors
// instead of script text. Each test gets a fresh VM over an empty Program, takes builtin classes
// from its globals and makes type words with str. One test runs a table of value and class pairs,
// the other checks that a class list holding itself is still answered.
class ClassTest : public ::testing::Test {
 protected:
  // Declared before vm because members are initialised in order and the VM is constructed from
  // this program.
  Program program;
  VM vm{program, 0x100000};

  Value str(const char* text) {
    Value v;
    VM::Failure failure;
    EXPECT_TRUE(vm.make_str(text, std::char_traits<char>::length(text), &v, &failure));
    return v;
  }
};

TEST_F(ClassTest, ValuesWithoutLiteralsMatchTheirTypeWords) {
  const Value vector = Value::from_vector2(1.0f, 2.0f);
  // The shift binds tighter than the or, so 3 fills the upper 32 bits and 7 the lower ones,
  // 12884901895 in all.
  const Value entity = Value::from_entity(std::uint64_t{3} << 32 | 7);
  // A negative index stands for no engine type, as the -1 below does, so the Color cases would
  // mean nothing with one.
  ASSERT_GE(vm.engine_types().color, 0);
  EngineValueObject* colour = vm.new_engine_value_object(vm.engine_types().color, 16, false);
  ASSERT_NE(colour, nullptr);
  const Value color = Value::from_object(colour);
  const Value component = Value::from_object(vm.new_component_object(1, 0, false));
  EngineValueObject* untyped = vm.new_engine_value_object(-1, 4, false);
  const Value raw = Value::from_object(untyped);
  struct Case { const char* name; Value value; Value cls; bool matches; };
  const Case cases[] = {
      {"Vector2 is a tuple", vector, vm.get_global("tuple"), true},
      {"Vector2 is named tuple", vector, str("tuple"), true},
      {"Vector2 is no list", vector, vm.get_global("list"), false},
      {"entity by name", entity, str("Entity"), true},
      {"entity is no int", entity, vm.get_global("int"), false},
      {"Color by its engine type", color, str("Color"), true},
      {"Color is no Vector3", color, str("Vector3"), false},
      {"untyped engine value", raw, str("engine value"), true},
      {"component view", component, str("component"), true},
      {"component in a tuple of words", component, str(""), false},
      {"None class", entity, Value{}, false},
      {"number class", entity, Value::from_int(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(class_matches(vm, c.value, c.cls), c.matches);
  }
}

TEST_F(ClassTest, NestedAndSelfHoldingClassListsEnd) {
  ListObject* outer = vm.new_list_object(4, false);
  ASSERT_TRUE(vm.list_append(outer, Value::from_object(outer)));
  // The list holds only itself here, so the walk finds no class and must give up with false
  // instead of recursing forever.
  EXPECT_FALSE(class_matches(vm, Value::from_int(1), Value::from_object(outer)));
  ASSERT_TRUE(vm.list_append(outer, vm.get_global("int")));
  // The self-reference comes first and is walked only to the nesting bound.
  EXPECT_TRUE(class_matches(vm, Value::from_int(1), Value::from_object(outer)));
}

}  // namespace
}  // namespace kelto_script
