// A VM over an empty program for the value protocol and operator tests,
// with makers of strs, lists, tuples and sets and a runner of one opcode.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "script/compiler/program.h"
#include "script/vm/vm.h"

namespace kelto_script::testing {

// Each test gets a new fixture object from GoogleTest, so objects built and stack contents left in
// one test do not reach the next. Tests build operands with the makers, pass them to run, and
// compare the Outcome directly or through describe.
class VmFixture : public ::testing::Test {
 protected:
  Program program;
  // Must stay declared after program: members are initialized in declaration order, and the VM is
  // constructed from it.
  VM vm{program, 0x100000};

  Value str(std::string_view text) {
    Value v;
    VM::Failure failure;
    // EXPECT_TRUE records a failure without stopping the test, so v is returned even when make_str
    // fails.
    EXPECT_TRUE(vm.make_str(text.data(), text.size(), &v, &failure));
    return v;
  }
  Value list(std::initializer_list<Value> items) {
    ListObject* l = vm.new_list_object(static_cast<std::uint32_t>(items.size()), false);
    for (const Value& v : items) EXPECT_TRUE(vm.list_append(l, v));
    return Value::from_object(l);
  }
  Value tuple(std::initializer_list<Value> items) {
    TupleObject* t = vm.new_tuple_object(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t i = 0;
    // Slots are written directly; the tuple was created with items.size(), so i stays within that
    // count.
    for (const Value& v : items) t->items()[i++] = v;
    return Value::from_object(t);
  }
  Value set(std::initializer_list<Value> items) {
    DictObject* s = vm.new_set_object(static_cast<std::uint32_t>(items.size()), false);
    // A set shares DictObject with dicts, so each member goes in as a key with a default Value
    // beside it.
    for (const Value& v : items) EXPECT_TRUE(vm.dict_set(s, v, Value{}));
    return Value::from_object(s);
  }
  Value dict(std::initializer_list<std::pair<Value, Value>> pairs) {
    DictObject* d = vm.new_dict_object(static_cast<std::uint32_t>(pairs.size()), false);
    for (const auto& [k, v] : pairs) EXPECT_TRUE(vm.dict_set(d, k, v));
    return Value::from_object(d);
  }
  Value range(std::int64_t start, std::int64_t stop, std::int64_t step) {
    return Value::from_object(vm.new_range_object(start, stop, step, false));
  }
  Value bytes(std::string_view data) {
    return Value::from_object(
        vm.new_bytes_object(data.data(), static_cast<std::uint32_t>(data.size()), false));
  }
  static Value i(std::int64_t n) { return Value::from_int(n); }
  static Value f(double x) { return Value::from_float(x); }
  static Value b(bool x) { return Value::from_bool(x); }

  // The outcome of one instruction: its failure and what it left on the stack.
  struct Outcome {
    bool ok = false;
    VM::Failure failure;
    std::vector<Value> stack;
  };
  // Calls the handler directly. Operands are pushed left to right, so {i(7), i(2)} puts 2 on top.
  Outcome run(VM::OpcodeHandler handler, Opcode op, std::uint32_t operand,
              std::initializer_list<Value> operands) {
    vm.stack().clear();
    for (const Value& v : operands) vm.push(v);
    Outcome out;
    out.ok = (vm.*handler)(op, operand, &out.failure);
    // Copied before the clear below, and on failure too, so a test can check what a failed handler
    // left behind.
    out.stack.assign(vm.stack().begin(), vm.stack().end());
    vm.stack().clear();
    return out;
  }
  // The text of a value, or the failure's kind and message.
  std::string describe(const Outcome& o) {
    if (!o.ok) return "fail " + std::to_string(o.failure.kind) + ": " + o.failure.message;
    std::string text;
    // Values are listed from the bottom of the stack to the top, separated by spaces; an empty
    // stack gives an empty string.
    for (const Value& v : o.stack) text += (text.empty() ? "" : " ") + vm.value_repr(v);
    return text;
  }
};

}  // namespace kelto_script::testing
