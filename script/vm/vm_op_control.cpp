// The opcodes of control flow and function making as their handlers run
// them: the loop takes the common cases itself and hands the rest here.
#include <string>

#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// Runs jumps, asserts and simple stack moves in op_control, and the making and rebinding of
// functions in op_function. Conditions are judged by truthy and taken jumps go through jump_by; an
// opcode op_control does not know ends in op_unavailable. op_function splits its operand into
// bytes, moves default and captured values from the stack into a new function, and uses
// rebind_upvalue to replace a captured value later from the frame's locals. The op_ methods return
// false only after filling in the failure.
std::uint8_t operand_byte_at(std::uint32_t operand, int k) {
  return static_cast<std::uint8_t>(operand >> (8 * k));
}

}  // namespace

bool VM::op_control(Opcode op, std::uint32_t operand, Failure* failure) {
  const std::int32_t offset = jump_offset(operand);
  switch (op) {
    case Opcode::nop:
    case Opcode::positive:
      return true;
    case Opcode::pop:
      stack_.pop_back();
      return true;
    case Opcode::dup:
      push(top());
      return true;
    case Opcode::not_:
      top() = Value::from_bool(!truthy(top()));
      return true;
    case Opcode::jump:
      jump_by(offset);
      return true;
    case Opcode::jump_if_false:
      if (!truthy(pop())) jump_by(offset);
      return true;
    case Opcode::jump_if_true:
      if (truthy(pop())) jump_by(offset);
      return true;
    case Opcode::jump_if_false_or_pop:
      // The tested value stays as the result when the jump is taken, as `0 and x` gives 0.
      // Otherwise it is dropped, so that the next operand can take its place.
      if (!truthy(top())) jump_by(offset);
      else stack_.pop_back();
      return true;
    case Opcode::jump_if_true_or_pop:
      if (truthy(top())) jump_by(offset);
      else stack_.pop_back();
      return true;
    case Opcode::assert_:
      if (truthy(pop())) return true;
      fail(failure, kFailAssertion, "assertion failed");
      return false;
    // Fails without testing anything, so the condition must have been decided by the code that
    // leads here. The popped value supplies the message.
    case Opcode::assert_message: {
      const Value v = pop();
      fail(failure, kFailAssertion, value_text(v));
      return false;
    }
    default:
      return op_unavailable(op, operand, failure);
  }
}

bool VM::op_function(Opcode op, std::uint32_t operand, Failure* failure) {
  if (op == Opcode::make_closure) {
    fail(failure, kFailNotImplemented, "module predates the current format");
    return false;
  }
  if (op == Opcode::rebind_upvalue) {
    if (rebind_upvalue(operand_byte_at(operand, 0), operand_byte_at(operand, 1),
                       operand_byte_at(operand, 2)))
      return true;
    return fail_store(failure);
  }
  // The low 16 bits are the function's index, the third byte its defaults and the fourth its
  // captures: 0x02010005 makes function 5 with 1 default and 2 captures.
  const std::uint32_t index = operand & 0xFFFFu;
  const std::uint8_t defaults = operand_byte_at(operand, 2);
  const std::uint8_t captures = operand_byte_at(operand, 3);
  if (index >= program_->functions.size()) {
    fail(failure, kFailName, "no such function");
    return false;
  }
  FunctionObject* f = new_function_object(index, captures, defaults, false);
  if (!f) {
    fail(failure, kFailMemory, kFrameBudgetExhausted);
    return false;
  }
  const std::size_t n = std::size_t{defaults} + captures;
  const std::size_t first = stack_.size() - n;
  // Defaults and captures lie on the stack as one block, defaults lowest, and are copied as one.
  // With 1 default and 2 captures, indices 1 and 2 run past the defaults, which relies on the
  // captures being stored right after them.
  for (std::size_t i = 0; i < n; ++i) f->defaults()[i] = stack_[first + i];
  stack_.resize(first);
  push(Value::from_object(f));
  return true;
}

bool VM::rebind_upvalue(std::uint8_t function_slot, std::uint8_t capture, std::uint8_t value_slot) {
  Value* slots = frame_locals();
  FunctionObject* f = as_function_object(slots[function_slot]);
  // A slot that holds no function, or a capture index out of range, changes nothing and counts as
  // success. False is kept for a value that could not be persisted.
  if (!f || capture >= f->capture_count) return true;
  const Value v = slots[value_slot];
  Value& held = f->captures()[capture];
  if (f->persistent()) {
    Value kept;
    // A persistent function takes what persist_whole yields, not v itself. The old value is
    // released only after that succeeds, so a failure leaves the capture as it was.
    if (!persist_whole(v, &kept)) return false;
    release(held);
    held = kept;
  } else {
    held = v;
  }
  return true;
}

bool VM::op_unavailable(Opcode op, std::uint32_t, Failure* failure) {
  fail(failure, kFailNotImplemented,
       std::string(opcode_name(static_cast<std::uint8_t>(op))) + " is not implemented yet");
  return false;
}

}  // namespace kelto_script
