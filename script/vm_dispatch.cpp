// The interpreter loop: one cycle per instruction of the frame on top of the
// call stack. The common cases of the hot opcodes (locals, constants, int
// and float operators, jumps, range and list loops, calls of script
// functions, cached globals, returns) run here; every other case goes to the
// opcode's handler through the table. Also the frames the loop pushes for a
// script function call and pops at its return.
#include <algorithm>

#include "script/methods_names.h"
#include "script/vm.h"
#include "script/vm_fast_paths.h"

namespace kelto_script {

namespace {

// The longest operand: below code size minus this, an instruction's operand
// bytes always lie inside the code.
constexpr std::uint32_t kLongestOperand = 4;

std::uint32_t read_u16(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8;
}

std::int32_t read_jump(const std::uint8_t* at) { return jump_offset(read_u16(at)); }

}  // namespace

// Flattened: the vector and value helpers it uses sit inline in the loop.
[[gnu::flatten]] RunResult VM::dispatch(std::uint64_t entry_depth) {
  RunResult result;
  Failure* const failure = &result.failure;

  // The running frame as the loop holds it; `ip` goes back into the frame
  // before anything outside the loop may look at it, and all of it is read
  // again after anything that may push or pop a frame or grow the locals.
  CallFrame* frame = nullptr;
  const std::uint8_t* code = nullptr;
  std::uint32_t code_size = 0;
  std::uint32_t fast_end = 0;
  std::uint32_t ip = 0;
  Value* locals = nullptr;
  // The instruction budget counts down here and goes back to steps_left_
  // with `ip`; whether an observer or a stop request needs looking at is
  // read again whenever the loop comes back from outside.
  std::uint64_t steps = 0;
  bool watched = false;
  const auto enter = [&] {
    frame = &frames_.back();
    code = frame->function->code.data();
    code_size = static_cast<std::uint32_t>(frame->function->code.size());
    fast_end = code_size > kLongestOperand ? code_size - kLongestOperand : 0;
    ip = frame->ip;
    locals = locals_.data() + frame->locals_base;
    steps = steps_left_;
    watched = interrupted_ || step_observer_ != nullptr;
  };
  const auto leave = [&](std::uint32_t next) {
    frame->ip = next;
    steps_left_ = steps;
  };
  // Every push of the loop: the two fields go straight into the new slot,
  // with no temporary Value in between.
  const auto push_fields = [this](ValueTag tag, std::uint64_t bits) {
    Value& slot = stack_.emplace_back();
    slot.tag = tag;
    slot.bits = bits;
  };
  const auto push_value = [&](const Value& v) { push_fields(v.tag, v.bits); };
  const auto truth = [&](const Value& v) {
    if (v.tag == ValueTag::boolean) return v.as_bool();
    if (v.tag == ValueTag::integer) return v.bits != 0;
    const bool true_value = truthy(v);
    watched = interrupted_ || step_observer_ != nullptr;
    return true_value;
  };
  // A failed instruction ends the run; when the step observer stopped a
  // call made inside it, the run comes back interrupted instead.
  const auto stopped = [&]() -> RunResult& {
    if (interrupted_) {
      result.failure = Failure{};
      result.interrupted = true;
    }
    return result;
  };
  const auto ran_off = [&] {
    leave(ip);
    fail(failure, kFailNotImplemented, "ran off the end of a function");
  };
  enter();

  while (true) {
    // Near the end of the code an instruction may start past it or run over
    // it; below fast_end neither can happen.
    if (ip >= fast_end) [[unlikely]] {
      if (ip >= code_size) {
        ran_off();
        return result;
      }
      if (ip + 1u + opcode_operand_size(code[ip]) > code_size) {
        frame->pc = ip;
        ran_off();
        return result;
      }
    }
    const std::uint8_t op = code[ip];
    frame->pc = ip;
    if (watched) [[unlikely]] {
      leave(ip);
      if (interrupted_ || (step_observer_ && step_observer_(step_observer_user_, *this))) {
        result.interrupted = true;
        return result;
      }
      watched = interrupted_ || step_observer_ != nullptr;
    }
    if (steps == 0) [[unlikely]] {
      leave(ip);
      fail_budget(failure);
      return result;
    }
    --steps;
    const std::uint8_t* const at = code + ip + 1;

    switch (static_cast<Opcode>(op)) {
      case Opcode::nop:
      case Opcode::positive:
        ip += 1;
        continue;
      case Opcode::pop:
        stack_.pop_back();
        ip += 1;
        continue;
      case Opcode::dup: {
        push_value(stack_.back());
        ip += 1;
        continue;
      }
      case Opcode::load_nil:
        push_fields(ValueTag::nil, 0);
        ip += 1;
        continue;
      case Opcode::load_true:
      case Opcode::load_false:
        push_fields(ValueTag::boolean, op == opcode_byte(Opcode::load_true) ? 1 : 0);
        ip += 1;
        continue;
      case Opcode::load_small_int:
        push_fields(ValueTag::integer, static_cast<std::uint64_t>(std::int64_t{static_cast<std::int8_t>(at[0])}));
        ip += 2;
        continue;
      case Opcode::load_const: {
        const std::uint32_t index = read_u16(at);
        if (index < constants_.size()) {
          push_value(constants_[index]);
        } else {
          push_fields(ValueTag::nil, 0);
        }
        ip += 3;
        continue;
      }
      case Opcode::load_local:
        push_value(locals[at[0]]);
        ip += 2;
        continue;
      case Opcode::store_local:
        fast::copy_fields(locals[at[0]], stack_.back());
        stack_.pop_back();
        ip += 2;
        continue;
      case Opcode::load_global: {
        const std::uint32_t name = read_u16(at);
        if (name >= global_slots_.size() || !global_slots_[name]) break;
        push_value(*global_slots_[name]);
        ip += 3;
        continue;
      }
      case Opcode::store_global: {
        const std::uint32_t name = read_u16(at);
        if (name >= global_slots_.size() || !global_slots_[name]) break;
        store_in_global(global_slots_[name], stack_.back());
        stack_.pop_back();
        ip += 3;
        continue;
      }
      case Opcode::load_index: {
        Value* top = &stack_.back();
        DictObject* dict = as_dict_object(top[-1]);
        if (dict && !dict->is_set()) {
          // A slice is refused by the handler even where it was stored as a key.
          if (object_of_kind(top[0], ObjectKind::slice) || !dict_get(dict, top[0], &top[-1])) break;
        } else if (!fast::item_at(top[-1], top[0], &top[-1])) {
          break;
        }
        stack_.pop_back();
        ip += 1;
        continue;
      }
      case Opcode::list_append:
      case Opcode::set_add: {
        if (!fill_container(stack_[stack_.size() - 2 - at[0]], stack_.back())) {
          leave(ip + 2);
          fail(failure, kFailMemory, kFrameBudgetExhausted);
          return result;
        }
        stack_.pop_back();
        ip += 2;
        continue;
      }
      case Opcode::dict_insert: {
        const Value* top = &stack_.back();
        DictObject* dict = as_dict_object(stack_[stack_.size() - 3 - at[0]]);
        if (dict && !dict_store(dict, top[-1], top[0])) {
          leave(ip + 2);
          fail(failure, kFailMemory, kFrameBudgetExhausted);
          return result;
        }
        stack_.resize(stack_.size() - 2);
        ip += 2;
        continue;
      }
      case Opcode::store_index: {
        // value, dict, key: a dict stores any key; the rest is the handler's.
        const Value* top = &stack_.back();
        DictObject* dict = as_dict_object(top[-1]);
        if (!dict || dict->is_set()) break;
        if (!dict_store(dict, top[0], top[-2])) {
          leave(ip + 1);
          fail(failure, kFailMemory, kFrameBudgetExhausted);
          return result;
        }
        stack_.resize(stack_.size() - 3);
        ip += 1;
        continue;
      }

#define KELTO_FAST_BINARY(name)                                        \
  case Opcode::name:                                                   \
    if (!fast::binary<Opcode::name>((&stack_.back())[-1], stack_.back())) break; \
    stack_.pop_back();                                                 \
    ip += 1;                                                           \
    continue;
      KELTO_FAST_BINARY(add)
      KELTO_FAST_BINARY(subtract)
      KELTO_FAST_BINARY(multiply)
      KELTO_FAST_BINARY(divide)
      KELTO_FAST_BINARY(floor_divide)
      KELTO_FAST_BINARY(modulo)
      KELTO_FAST_BINARY(bit_and)
      KELTO_FAST_BINARY(bit_or)
      KELTO_FAST_BINARY(bit_xor)
      KELTO_FAST_BINARY(shift_left)
      KELTO_FAST_BINARY(shift_right)
      KELTO_FAST_BINARY(compare_lt)
      KELTO_FAST_BINARY(compare_le)
      KELTO_FAST_BINARY(compare_gt)
      KELTO_FAST_BINARY(compare_ge)
#undef KELTO_FAST_BINARY
      case Opcode::compare_eq:
      case Opcode::compare_ne: {
        Value* top = &stack_.back();
        if (!fast::both_int(top[-1], top[0])) break;
        const bool equal = top[-1].bits == top[0].bits;
        fast::set_bool(&top[-1], equal == (op == opcode_byte(Opcode::compare_eq)));
        stack_.pop_back();
        ip += 1;
        continue;
      }
      case Opcode::not_:
        fast::set_bool(&stack_.back(), !truth(stack_.back()));
        ip += 1;
        continue;

      case Opcode::jump:
        ip = static_cast<std::uint32_t>(static_cast<std::int64_t>(ip) + 3 + read_jump(at));
        continue;
      case Opcode::jump_if_false:
      case Opcode::jump_if_true: {
        const bool when = op == opcode_byte(Opcode::jump_if_true);
        const bool taken = truth(stack_.back()) == when;
        stack_.pop_back();
        ip = static_cast<std::uint32_t>(static_cast<std::int64_t>(ip) + 3 +
                                        (taken ? read_jump(at) : 0));
        continue;
      }
      case Opcode::jump_if_false_or_pop:
      case Opcode::jump_if_true_or_pop: {
        const bool when = op == opcode_byte(Opcode::jump_if_true_or_pop);
        const bool taken = truth(stack_.back()) == when;
        if (!taken) stack_.pop_back();
        ip = static_cast<std::uint32_t>(static_cast<std::int64_t>(ip) + 3 +
                                        (taken ? read_jump(at) : 0));
        continue;
      }

      case Opcode::for_iter_next: {
        auto* iterator =
            static_cast<IteratorObject*>(object_of_kind(stack_.back(), ObjectKind::iterator));
        const HeapObject* walked = iterator ? iterator->iterated.object() : nullptr;
        if (!walked) break;
        Value item;
        bool more = false;
        if (walked->kind == ObjectKind::range) {
          more = fast::range_step(static_cast<const RangeObject*>(walked), iterator->position, &item);
        } else if (walked->kind == ObjectKind::list) {
          const auto* list = static_cast<const ListObject*>(walked);
          more = fast::items_step(list->items, list->count, iterator->position, &item);
        } else {
          break;
        }
        if (more) {
          push_value(item);
          ip += 3;
        } else {
          stack_.pop_back();
          ip = static_cast<std::uint32_t>(static_cast<std::int64_t>(ip) + 3 + read_jump(at));
        }
        continue;
      }

      case Opcode::call: {
        const std::uint32_t argc = at[0];
        HeapObject* callee = stack_[stack_.size() - 1 - argc].object();
        if (!callee) break;
        bool called = false;
        if (callee->kind == ObjectKind::function) {
          leave(ip + 2);
          called = call_script_function(static_cast<FunctionObject*>(callee), argc, 0, nullptr,
                                        failure);
        } else if (callee->kind == ObjectKind::builtin) {
          leave(ip + 2);
          called = call_copied(
              static_cast<std::uint16_t>(static_cast<BuiltinObject*>(callee)->builtin), nullptr,
              argc, 0, nullptr, failure);
        } else {
          break;
        }
        if (!called) return stopped();
        enter();
        continue;
      }
      case Opcode::call_method: {
        const std::uint32_t argc = at[2];
        Value receiver;
        fast::copy_fields(receiver, stack_[stack_.size() - 1 - argc]);
        const std::uint16_t method = value_method(receiver, read_u16(at));
        if (method == kNoMethod) break;
        auto* list = static_cast<ListObject*>(object_of_kind(receiver, ObjectKind::list));
        if (method == method_id::append && argc == 1 && list && list->flags == 0) {
          // A frame list keeps the item as it is; append answers None.
          if (!list_append(list, stack_.back())) {
            leave(ip + 4);
            fail(failure, kFailMemory, kFrameBudgetExhausted);
            return result;
          }
          stack_.pop_back();
          fast::set_fields(stack_.back(), ValueTag::nil, 0);
          ip += 4;
          continue;
        }
        leave(ip + 4);
        if (!call_copied(method, &receiver, argc, 0, nullptr, failure)) return stopped();
        enter();
        continue;
      }
      case Opcode::return_:
      case Opcode::return_nil: {
        Value value;
        if (op == opcode_byte(Opcode::return_)) fast::copy_fields(value, stack_.back());
        steps_left_ = steps;
        const CallFrame done = *frame;
        frames_.pop_back();
        locals_.resize(done.locals_base);
        stack_.resize(done.stack_base);
        if (frames_.size() <= entry_depth) {
          result.value = value;
          return result;
        }
        push_value(value);
        enter();
        continue;
      }
      default:
        break;
    }

    // The general case: the opcode's handler with its assembled operand.
    const std::uint8_t size = opcode_operand_size(op);
    const std::uint32_t operand = assemble_operand(at, size);
    ip += 1u + size;
    leave(ip);
    if (op >= kOpcodeCount) {
      op_unavailable(static_cast<Opcode>(op), operand, failure);
      return result;
    }
    if (!(this->*kHandlers[op])(static_cast<Opcode>(op), operand, failure)) return stopped();
    enter();
  }
}

bool VM::call_script_function(FunctionObject* callee, std::uint32_t argc, std::uint32_t kwc,
                              const std::string* names, Failure* failure) {
  if (callee->function >= program_->functions.size()) {
    fail(failure, kFailName, "no such function");
    return false;
  }
  const FunctionCode& code = program_->functions[callee->function];
  const std::uint32_t p = code.param_count;
  const std::size_t args_at = stack_.size() - argc - kwc;
  // The parameters are bound straight into the callee's locals window, which
  // becomes its frame once the binding has succeeded.
  const std::size_t base = locals_.size();
  locals_.resize(base + std::max<std::uint32_t>(code.local_count, p));
  Value* params = locals_.data() + base;
  const std::uint32_t d = callee->default_count;
  const std::uint32_t first_default = p > d ? p - d : 0;
  for (std::uint32_t i = std::max(argc, first_default); i < p; ++i)
    params[i] = callee->defaults()[i - first_default];
  const std::uint32_t positional = std::min(argc, p);
  for (std::uint32_t i = 0; i < positional; ++i) fast::copy_fields(params[i], stack_[args_at + i]);
  for (std::uint32_t k = 0; k < kwc; ++k) {
    std::uint32_t slot = 0;
    while (slot < p && !(slot < code.local_names.size() && string_at(code.local_names[slot]) == names[k]))
      ++slot;
    if (slot == p) {
      locals_.resize(base);
      fail(failure, kFailArguments, "unexpected keyword argument '" + names[k] + "'");
      return false;
    }
    params[slot] = stack_[args_at + argc + k];
  }
  if (argc > p) {
    locals_.resize(base);
    fail(failure, kFailArguments, "too many arguments");
    return false;
  }
  stack_.resize(args_at - 1);
  if (frames_.size() >= kMaxCallDepth) {
    locals_.resize(base);
    fail(failure, kFailRecursion, "maximum call depth exceeded");
    return false;
  }
  CallFrame frame;
  frame.function = &code;
  frame.locals_base = static_cast<std::uint32_t>(base);
  frame.stack_base = static_cast<std::uint32_t>(stack_.size());
  frame.closure = callee;
  frames_.push_back(frame);
  return true;
}

}  // namespace kelto_script
