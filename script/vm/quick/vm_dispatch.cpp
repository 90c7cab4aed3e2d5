// The interpreter loop. The quick loop runs a function's quick form (one
// instruction per common run of bytecode) with the operand stack's end, the
// locals and the instruction in registers, and takes the common cases of
// each instruction itself; any other case runs the instruction's bytecode
// through the opcodes' handlers. The exact loop runs the bytecode one
// instruction at a time through the handlers, asking the step observer
// before each; it serves observed runs and code that did not verify.
#include <algorithm>
#include <cstring>

#include "script/builtins/builtin_ids.h"
#include "script/builtins/methods/methods.h"
#include "script/builtins/methods/methods_names.h"
#include "script/builtins/text/str_objects.h"
#include "script/vm/call_binding.h"
#include "script/vm/host.h"
#include "script/vm/quick/quick_loop_macros.h"
#include "script/vm/quick/quick_operands.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_fast_paths.h"

namespace kelto_script {

bool VM::finish_return(const Value& value, std::uint64_t entry_depth) {
  const auto callee_slot = static_cast<std::size_t>(frames_.back().locals - stack_.data()) - 1;
  frames_.pop_back();
  stack_.resize(callee_slot);
  if (frames_.size() <= entry_depth) return true;
  stack_.push_back(value);
  settle_frame(frames_.back());
  return false;
}

void VM::dispatch_exact(std::uint64_t entry_depth, RunResult& result) {
  Failure* const failure = &result.failure;
  settle_frame(frames_.back());
  while (true) {
    CallFrame& frame = frames_.back();
    const std::vector<std::uint8_t>& code = frame.function().code;
    const std::uint32_t ip = frame.ip;
    if (ip >= code.size() || ip + 1u + opcode_operand_size(code[ip]) > code.size()) {
      if (ip < code.size()) frame.pc = ip;
      fail(failure, kFailNotImplemented, "ran off the end of a function");
      return;
    }
    const std::uint8_t op = code[ip];
    frame.pc = ip;
    if (interrupted_ || (step_observer_ && step_observer_(step_observer_user_, *this))) {
      result.interrupted = true;
      return;
    }
    if (steps_left_ == 0) {
      fail_budget(failure);
      return;
    }
    --steps_left_;
    if (op == opcode_byte(Opcode::return_) || op == opcode_byte(Opcode::return_nil)) {
      const Value value = op == opcode_byte(Opcode::return_) ? pop() : Value{};
      if (finish_return(value, entry_depth)) {
        result.value = value;
        return;
      }
      continue;
    }
    const std::uint8_t size = opcode_operand_size(op);
    frame.ip = ip + 1u + size;
    if (op >= kOpcodeCount) {
      op_unavailable(static_cast<Opcode>(op), 0, failure);
      return;
    }
    if (!(this->*kHandlers[op])(static_cast<Opcode>(op), assemble_operand(code.data() + ip + 1, size),
                                failure)) {
      if (interrupted_) {
        result.failure = Failure{};
        result.interrupted = true;
      }
      return;
    }
  }
}

// e.x = e.x + b.vx * dt and its kin, as a whole where the attribute and
// every operand are numbers in place: what is added worked out as the
// instructions after this one would (they stand behind it, read here for
// their operands), then written where the read found the attribute, told
// of as store_kept_attr tells of it. Out of the loop, whose registers are
// all taken: here the lookups keep theirs.
const QuickInstr* VM::update_attribute(const QuickInstr* ip, const Value* locals, const Value* constants) {
  int slot = -1, unused_slot = -1;
  std::uint8_t* const at = float_in_row(*this, locals[ip->a], ip->b, &slot);
  if (!at) return nullptr;
  double added = 0.0;
  const QuickInstr* next = ip + 3;
  switch (ip->d & ~kUpdateDifference) {
    case kUpdateFieldTimesLocal: {
      const std::uint8_t* const field = float_in_row(*this, locals[ip[1].a], ip[1].b, &unused_slot);
      double by = 0.0;
      if (!field || !fast::number_as_double(locals[ip[2].b], &by)) return nullptr;
      added = widen_float32(float_at(field)) * by;
      next = ip + 4;
      break;
    }
    case kUpdateLocalTimesLocal: {
      const Value& a = locals[ip[1].a];
      const Value& b = locals[ip[1].b];
      double factor = 0.0, by = 0.0;
      // Two ints multiply exactly, as ints.
      if (!fast::number_as_double(a, &factor) || !fast::number_as_double(b, &by) ||
          (a.tag != ValueTag::floating && b.tag != ValueTag::floating))
        return nullptr;
      added = factor * by;
      break;
    }
    case kUpdateLocal:
      if (!fast::number_as_double(locals[ip[1].b], &added)) return nullptr;
      break;
    case kUpdateFloat: added = fast::float_of(constants[ip[1].b]); break;
    default: added = static_cast<double>(fast::small_int(ip[1].b).value); break;
  }
  const double x = widen_float32(float_at(at));
  const float f = narrow_to_float32((ip->d & kUpdateDifference) ? x - added : x + added);
  std::memcpy(at, &f, sizeof f);
  if (slot >= 0) tell_wrote_attribute(locals[ip->a].entity_handle(), slot);
  return next;
}

RunResult VM::dispatch(std::uint64_t entry_depth) {
  static const void* const kLabels[] = {
      KELTO_QUICK_PLAIN(KELTO_LABEL_PLAIN)
      KELTO_QUICK_ARITH_OPS(KELTO_LABEL_ARITH)
      KELTO_QUICK_COMPARE_OPS(KELTO_LABEL_COMPARE)
      KELTO_QUICK_SUM_OPS(KELTO_LABEL_PRODUCT)
      KELTO_QUICK_SUM_OPS(KELTO_LABEL_LOCAL_PRODUCT)
  };
  static_assert(sizeof kLabels / sizeof kLabels[0] == static_cast<std::size_t>(QuickOp::count));

  // Whatever ran since the last run may have changed the world.
  ++host_epoch_;
  RunResult result;
  Failure* const failure = &result.failure;
  const Value* const constants = quick_constants_.data();
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(KELTO_SANITIZED)
  register const QuickInstr* ip asm("rbx") = nullptr;
  register Value* sp asm("r12") = nullptr;
  register Value* locals asm("r13") = nullptr;
  register const void* const* labels asm("r15") = kLabels;
#else
  const QuickInstr* ip = nullptr;
  Value* sp = nullptr;
  Value* locals = nullptr;
  const void* const* const labels = kLabels;
#endif
  // The frames are never moved (their room is reserved for the deepest
  // call), so depths are compared as frame addresses: the frame whose
  // return ends this run.
  const CallFrame* const outermost = frames_.data() + entry_depth;

  // Where a walk through the handlers may stop: once past this offset, at
  // the first start of an instruction.
  std::uint32_t walk_end = 0;
  // The room a script call found missing (KELTO_CALL_ROOM).
  std::uint32_t grow_by = 0;
  // Where load_local_attr_kept found its attribute in place (null where the
  // host answered), at the epoch it read it.
  std::uint8_t* kept_at = nullptr;
  std::uint64_t kept_epoch = 0;

// Takes up the frame on top of the call stack, with the stack synced.
enter:
  if (!frames_.back().quick || !frames_.back().quick->fast || KELTO_WATCHED()) goto exact;
  stack_.reserve_room(frames_.back().quick->max_stack);
  KELTO_RELOAD();
  // Both ways in go through the dispatch: a second way into the loop, past
  // it, would make the loop irreducible, and WebAssembly's compiler takes
  // minutes and gigabytes to mend that in a loop this size.
  if (frames_.back().quick->index_of[frames_.back().ip] == kNotStart)
    ip = &kWalkOn;
  else
    ip = frames_.back().quick->code.data() + frames_.back().quick->index_of[frames_.back().ip];
  KELTO_DISPATCH();
#ifdef KELTO_SHARED_DISPATCH
dispatch_next:
  goto* labels[static_cast<std::uint16_t>(ip->op)];
#endif

// The instruction's bytecode through the handlers, each instruction charged
// to the budget; a call ends the walk there, and so does a jump to the start
// of an instruction. A jump elsewhere (into what a threaded jump passed
// over) walks on to the next start.
L_generic:
generic:
  KELTO_FORGET();
  walk_end = frames_.back().quick->start[KELTO_INDEX() + 1];
  frames_.back().ip = frames_.back().quick->start[KELTO_INDEX()];
walk: {
  const std::uint8_t* const bytes = frames_.back().function().code.data();
  const std::uint32_t* const index_of = frames_.back().quick->index_of.data();
  const std::size_t depth = frames_.size();
  std::uint32_t at = frames_.back().ip;
  stack_.end_at(sp);
  while (true) {
    const std::uint8_t op = bytes[at];
    const std::uint8_t size = opcode_operand_size(op);
    const std::uint32_t next = at + 1u + size;
    frames_.back().pc = at;
    frames_.back().ip = next;
    // Where a call made here goes on when it returns.
    frames_.back().resume = index_of[next] != kNotStart ? frames_.back().quick->code.data() + index_of[next] : &kWalkOn;
    if (steps_left_ == 0) {
      fail_budget(failure);
      return result;
    }
    --steps_left_;
    if (!(this->*kHandlers[op])(static_cast<Opcode>(op), assemble_operand(bytes + at + 1, size),
                                failure))
      KELTO_STOPPED();
    if (frames_.size() != depth) break;
    const bool jumped = frames_.back().ip != next;
    at = frames_.back().ip;
    if (index_of[at] != kNotStart && (jumped || at >= walk_end)) break;
  }
  if (frames_.size() != depth || KELTO_WATCHED()) goto enter;
  // Still this frame: on at the instruction the bytecode reached.
  ip = frames_.back().quick->code.data() + index_of[frames_.back().ip];
  KELTO_RELOAD();
  KELTO_DISPATCH();
}

L_ran_off:
  stack_.end_at(sp);
  if (KELTO_INDEX() > 0) frames_.back().pc = frames_.back().quick->start[KELTO_INDEX() - 1];
  frames_.back().ip = frames_.back().quick->start[KELTO_INDEX()];
  fail(failure, kFailNotImplemented, "ran off the end of a function");
  return result;

// The handlers, by group; each ends in a jump to the next instruction or
// out of the loop.
#include "script/vm/quick/quick_handlers_values.inc"
#include "script/vm/quick/quick_handlers_jumps.inc"
#include "script/vm/quick/quick_handlers_calls.inc"
#include "script/vm/quick/quick_handlers_attributes.inc"
#include "script/vm/quick/quick_handlers_returns.inc"

L_walk_on:
  walk_end = 0;
  goto walk;

  KELTO_QUICK_ARITH_OPS(KELTO_ARITH_CASES)
  KELTO_QUICK_COMPARE_OPS(KELTO_COMPARE_CASES)
  KELTO_QUICK_SUM_OPS(KELTO_PRODUCT_CASES)
  KELTO_QUICK_SUM_OPS(KELTO_LOCAL_PRODUCT_CASES)

// A script call the stack had no room for: it runs again once there is.
grow_for_call:
  KELTO_FORGET();
  KELTO_LEAVE();
  stack_.reserve_room(grow_by);
  KELTO_RELOAD();
  KELTO_DISPATCH();

// A loop's turn the budget cannot pay for ends the run at the turn, the
// budget left as it was.
turn_unpaid:
  steps_left_ += ip->b;
  KELTO_LEAVE();
  fail_budget(failure);
  return result;

// A script call the budget cannot pay for ends the run there, with
// nothing left of it.
budget_spent:
  KELTO_FORGET();
  steps_left_ = 0;
  KELTO_LEAVE();
  fail_budget(failure);
  return result;

// An allocation of the running instruction failed.
out_of_memory:
  KELTO_LEAVE();
  fail_store(failure);
  return result;

// The state is in the frames and the stack: the exact loop takes over.
exact:
  dispatch_exact(entry_depth, result);
  return result;
}

}  // namespace kelto_script
