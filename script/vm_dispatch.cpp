// The interpreter loop: one cycle per instruction of the frame on top of the
// call stack, returns, and the opcodes of control flow and function making.
#include "script/vm.h"

namespace kelto_script {

namespace {

std::uint8_t operand_byte_at(std::uint32_t operand, int k) {
  return static_cast<std::uint8_t>(operand >> (8 * k));
}

// "main.update" for a function of a module; a module's own body by its name.
std::string qualified_name(const VM& vm, const FunctionCode& code) {
  const std::string& name = vm.string_at(code.name);
  const std::string& module = vm.string_at(code.module);
  if (module.empty() || name == module || name.find('.') != std::string::npos) return name;
  return module + "." + name;
}

}  // namespace

RunResult VM::dispatch(std::uint64_t entry_depth) {
  RunResult result;
  while (true) {
    CallFrame& frame = frames_.back();
    const std::vector<std::uint8_t>& code = frame.function->code;
    if (frame.ip >= code.size()) {
      fail(&result.failure, kFailNotImplemented, "ran off the end of a function");
      return result;
    }
    const std::uint8_t op = code[frame.ip];
    frame.pc = frame.ip;
    if (interrupted_ || (step_observer_ && step_observer_(step_observer_user_, *this))) {
      result.interrupted = true;
      return result;
    }
    if (steps_left_ == 0) {
      fail(&result.failure, kFailError,
           qualified_name(*this, program_->functions[budget_function_]) + " did not finish within " +
               decimal_text(static_cast<std::int64_t>(limits_.instruction_budget)) +
               " instructions");
      return result;
    }
    --steps_left_;
    const std::uint8_t size = opcode_operand_size(op);
    if (std::size_t{frame.ip} + 1 + size > code.size()) {
      fail(&result.failure, kFailNotImplemented, "ran off the end of a function");
      return result;
    }
    const std::uint32_t operand = assemble_operand(code.data() + frame.ip + 1, size);
    frame.ip += 1u + size;

    if (op == opcode_byte(Opcode::return_) || op == opcode_byte(Opcode::return_nil)) {
      const Value value = op == opcode_byte(Opcode::return_) ? pop() : Value{};
      if (finish_return(value, entry_depth, &result)) return result;
      continue;
    }
    if (op >= kOpcodeCount) {
      op_unavailable(static_cast<Opcode>(op), operand, &result.failure);
      return result;
    }
    if (!(this->*kHandlers[op])(static_cast<Opcode>(op), operand, &result.failure)) {
      if (interrupted_) {
        result.failure = Failure{};
        result.interrupted = true;
      }
      return result;
    }
  }
}

bool VM::finish_return(const Value& value, std::uint64_t entry_depth, RunResult* result) {
  const CallFrame done = frames_.back();
  frames_.pop_back();
  locals_.resize(done.locals_base);
  stack_.resize(done.stack_base);
  if (frames_.size() <= entry_depth) {
    result->value = value;
    return true;
  }
  push(value);
  return false;
}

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
    rebind_upvalue(operand_byte_at(operand, 0), operand_byte_at(operand, 1),
                   operand_byte_at(operand, 2));
    return true;
  }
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
  for (std::size_t i = 0; i < n; ++i) f->defaults()[i] = stack_[first + i];
  stack_.resize(first);
  push(Value::from_object(f));
  return true;
}

bool VM::rebind_upvalue(std::uint8_t function_slot, std::uint8_t capture, std::uint8_t value_slot) {
  Value* slots = frame_locals();
  FunctionObject* f = as_function_object(slots[function_slot]);
  if (!f || capture >= f->capture_count) return true;
  const Value v = slots[value_slot];
  Value& held = f->captures()[capture];
  if (f->persistent()) {
    const Value kept = persist(v);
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
