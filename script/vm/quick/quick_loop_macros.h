// The quick loop's macros: operand forms of the fused operators, dispatch,
// the hand-over of its registers, the budget's charge and the script call's
// frame; included by the loop alone, whose locals and labels they name.
#pragma once

// The operands of the fused operator forms, by mode: where the left and
// right operands are read and how many stack slots they take.
#define KELTO_LEFT_ss sp[-2]
#define KELTO_RIGHT_ss sp[-1]
#define KELTO_POPS_ss 2
#define KELTO_LEFT_sl sp[-1]
#define KELTO_RIGHT_sl locals[ip->b]
#define KELTO_POPS_sl 1
#define KELTO_LEFT_sk sp[-1]
#define KELTO_RIGHT_sk constants[ip->b]
#define KELTO_POPS_sk 1
#define KELTO_LEFT_ll locals[ip->a]
#define KELTO_RIGHT_ll locals[ip->b]
#define KELTO_POPS_ll 0
#define KELTO_LEFT_lk locals[ip->a]
#define KELTO_RIGHT_lk constants[ip->b]
#define KELTO_POPS_lk 0
#define KELTO_LEFT_kl constants[ip->b]
#define KELTO_RIGHT_kl locals[ip->a]
#define KELTO_POPS_kl 0
#define KELTO_LEFT_sg sp[-1]
#define KELTO_RIGHT_sg (*global_)
#define KELTO_POPS_sg 1
#define KELTO_LEFT_lg locals[ip->a]
#define KELTO_RIGHT_lg (*global_)
#define KELTO_POPS_lg 0
#define KELTO_LEFT_li locals[ip->a]
#define KELTO_RIGHT_li fast::small_int(ip->b)
#define KELTO_POPS_li 0
#define KELTO_LEFT_si sp[-1]
#define KELTO_RIGHT_si fast::small_int(ip->b)
#define KELTO_POPS_si 1
#define KELTO_LEFT_lf locals[ip->a]
#define KELTO_RIGHT_lf fast::FloatConstant{&constants[ip->b]}
#define KELTO_POPS_lf 0
#define KELTO_LEFT_fl fast::FloatConstant{&constants[ip->b]}
#define KELTO_RIGHT_fl locals[ip->a]
#define KELTO_POPS_fl 0
#define KELTO_LEFT_sf sp[-1]
#define KELTO_RIGHT_sf fast::FloatConstant{&constants[ip->b]}
#define KELTO_POPS_sf 1
// A global operand is read from its slot; a name with no global (yet, or
// an engine name) is the handler's.
#define KELTO_GLOBAL_OPERAND                     \
  const Value* const global_ = global_slots_[ip->b]; \
  if (!global_) goto generic;
#define KELTO_PREP_ss
#define KELTO_PREP_sl
#define KELTO_PREP_sk
#define KELTO_PREP_ll
#define KELTO_PREP_lk
#define KELTO_PREP_kl
#define KELTO_PREP_sg KELTO_GLOBAL_OPERAND
#define KELTO_PREP_lg KELTO_GLOBAL_OPERAND
#define KELTO_PREP_li
#define KELTO_PREP_si
#define KELTO_PREP_lf
#define KELTO_PREP_fl
#define KELTO_PREP_sf

// Where a result goes, by destination: the operands' first stack slot (or
// the top when both came from elsewhere), or a local. The operators write
// it only once they have succeeded, after reading their operands.
#define KELTO_OUT_s(mode) (sp - KELTO_POPS_##mode)
#define KELTO_OUT_l(mode) (&locals[ip->d])
#define KELTO_AFTER_s(mode) sp = sp - KELTO_POPS_##mode + 1;
#define KELTO_AFTER_l(mode) sp -= KELTO_POPS_##mode;
#define KELTO_TEST_s(t)     \
  fast::set_bool(sp, t);    \
  ++sp;                     \
  KELTO_NEXT();
#define KELTO_TEST_l(t)                \
  fast::set_bool(&locals[ip->d], t);   \
  KELTO_NEXT();
#define KELTO_TEST_jf(t)          \
  ip += (t) ? 1 : ip->c + 1;      \
  KELTO_DISPATCH();
#define KELTO_TEST_jt(t)          \
  ip += (t) ? ip->c + 1 : 1;      \
  KELTO_DISPATCH();

// The stack's end as it stands after an operator: the operand address an
// operator's call out (join_strs, dict_item) took is not kept for it, so the
// end stays in its register instead of a slot of the C stack.
#define KELTO_KEEP_SP() asm("" : "+r"(sp))
#define KELTO_ARITH_CASE(op, mode, dst)                                                       \
  L_##op##_##mode##_##dst : {                                                                 \
    KELTO_PREP_##mode                                                                         \
    if (!operate<Opcode::op>(*this, KELTO_LEFT_##mode, KELTO_RIGHT_##mode, KELTO_OUT_##dst(mode))) \
      goto generic;                                                                           \
    KELTO_KEEP_SP();                                                                          \
    KELTO_AFTER_##dst(mode)                                                                   \
    KELTO_NEXT();                                                                             \
  }
#define KELTO_COMPARE_CASE(op, mode, dst)                                                 \
  L_##op##_##mode##_##dst : {                                                             \
    KELTO_PREP_##mode                                                                     \
    bool t_ = false;                                                                      \
    if (!test<Opcode::op>(*this, KELTO_LEFT_##mode, KELTO_RIGHT_##mode, &t_)) goto generic; \
    sp -= KELTO_POPS_##mode;                                                              \
    KELTO_TEST_##dst(t_)                                                                  \
  }
// A product and the sum that takes it, `addend` op product written to
// `out`; the product stays in registers.
#define KELTO_SUM_OF_PRODUCT(op, mode, addend, out)                                           \
  KELTO_PREP_##mode                                                                            \
  Value product_;                                                                              \
  if (!fast::number_product(KELTO_LEFT_##mode, KELTO_RIGHT_##mode, &product_)) goto generic;    \
  if (!fast::arith<Opcode::op>(addend, product_, out)) goto generic;
// The sum's left operand the value below the multiply's stack operands,
// whose slot a pushed result takes.
#define KELTO_SUM_OUT_s(mode) (sp - KELTO_POPS_##mode - 1)
#define KELTO_SUM_OUT_l(mode) (&locals[ip->d])
#define KELTO_SUM_AFTER_s(mode) sp -= KELTO_POPS_##mode;
#define KELTO_SUM_AFTER_l(mode) sp -= KELTO_POPS_##mode + 1;
#define KELTO_PRODUCT_CASE(op, mode, dst)                                                              \
  L_##op##_product_##mode##_##dst : {                                                                  \
    KELTO_SUM_OF_PRODUCT(op, mode, sp[-1 - KELTO_POPS_##mode], KELTO_SUM_OUT_##dst(mode))              \
    KELTO_SUM_AFTER_##dst(mode)                                                                        \
    KELTO_NEXT();                                                                                      \
  }
#define KELTO_PRODUCT_CASES(op) KELTO_QUICK_PRODUCT_DSTS(KELTO_PRODUCT_CASE, op)
// The sum's left operand the local c, read in place.
#define KELTO_LOCAL_SUM_OUT_s sp
#define KELTO_LOCAL_SUM_OUT_l (&locals[ip->d])
#define KELTO_LOCAL_SUM_AFTER_s ++sp;
#define KELTO_LOCAL_SUM_AFTER_l
#define KELTO_LOCAL_PRODUCT_CASE(op, mode, dst)                                  \
  L_##op##_local_product_##mode##_##dst : {                                      \
    KELTO_SUM_OF_PRODUCT(op, mode, locals[ip->c], KELTO_LOCAL_SUM_OUT_##dst)     \
    KELTO_LOCAL_SUM_AFTER_##dst                                                  \
    KELTO_NEXT();                                                                \
  }
#define KELTO_LOCAL_PRODUCT_CASES(op) KELTO_QUICK_LOCAL_PRODUCT_DSTS(KELTO_LOCAL_PRODUCT_CASE, op)
#define KELTO_ARITH_CASES(op) KELTO_QUICK_ARITH_DSTS(KELTO_ARITH_CASE, op)
#define KELTO_COMPARE_CASES(op) KELTO_QUICK_COMPARE_DSTS(KELTO_COMPARE_CASE, op)

#define KELTO_LABEL_PLAIN(name) &&L_##name,
#define KELTO_LABEL_FUSED(op, mode, dst) &&L_##op##_##mode##_##dst,
#define KELTO_LABEL_ARITH(op) KELTO_QUICK_ARITH_DSTS(KELTO_LABEL_FUSED, op)
#define KELTO_LABEL_COMPARE(op) KELTO_QUICK_COMPARE_DSTS(KELTO_LABEL_FUSED, op)
#define KELTO_LABEL_PRODUCT_FORM(op, mode, dst) &&L_##op##_product_##mode##_##dst,
#define KELTO_LABEL_PRODUCT(op) KELTO_QUICK_PRODUCT_DSTS(KELTO_LABEL_PRODUCT_FORM, op)
#define KELTO_LABEL_LOCAL_PRODUCT_FORM(op, mode, dst) &&L_##op##_local_product_##mode##_##dst,
#define KELTO_LABEL_LOCAL_PRODUCT(op) KELTO_QUICK_LOCAL_PRODUCT_DSTS(KELTO_LABEL_LOCAL_PRODUCT_FORM, op)

// Every instruction jumps straight to the next one's label, so each jump
// is predicted on its own. Sanitized builds share one jump, which keeps
// their instrumentation of the flow between the labels small; so does
// WebAssembly, which has no jump to an address: there each such jump becomes
// a table of every label, and the loop's hundreds of them took the compiler
// many minutes and gigabytes, for no faster a loop.
#if defined(KELTO_SANITIZED) || defined(__EMSCRIPTEN__)
#define KELTO_SHARED_DISPATCH 1
#define KELTO_DISPATCH() goto dispatch_next
#else
#define KELTO_DISPATCH() goto* labels[static_cast<std::uint16_t>(ip->op)]
#endif
// On a path out of line: what the hot paths read is read again from the
// loop's registers here, so that no value of theirs is kept live (or
// spilled) for the jump to it.
#define KELTO_FORGET() asm("" : "+r"(ip), "+r"(sp), "+r"(locals))
#define KELTO_NEXT() \
  ++ip;              \
  KELTO_DISPATCH()
// The index of the running instruction.
#define KELTO_INDEX() static_cast<std::uint32_t>(ip - frames_.back().quick->code.data())
// Hands the loop's state back before anything outside the loop may look:
// the stack's end, the instruction being run and the one after it.
#define KELTO_LEAVE()                               \
  stack_.end_at(sp);                                \
  frames_.back().pc = frames_.back().quick->start[KELTO_INDEX()];          \
  frames_.back().ip = frames_.back().quick->start[KELTO_INDEX() + 1]
// After a call out: the stack and the locals may have moved.
#define KELTO_RELOAD()                                  \
  sp = stack_.end();                                    \
  locals = frames_.back().locals
#define KELTO_WATCHED() (interrupted_ || step_observer_ != nullptr)
// A failed call out ends the run; when the step observer stopped a call
// made inside it, the run comes back interrupted instead.
#define KELTO_STOPPED()                 \
  do {                                  \
    if (interrupted_) {                 \
      result.failure = Failure{};       \
      result.interrupted = true;        \
    }                                   \
    return result;                      \
  } while (0)
// Goes on after a call out that leaves the frame running.
#define KELTO_RESUME()                              \
  if (KELTO_WATCHED()) goto exact;                  \
  KELTO_RELOAD();                                   \
  KELTO_NEXT()

// The VM read once into a register for the few reads of a call or a
// return, where the loop would reload its spilled `this` at each.
#define KELTO_SELF(self)     \
  VM* self = this;           \
  asm("" : "+r"(self))
// Weight taken from the budget, or a jump to `unpaid` (the budget then
// short by what it could not pay) when it cannot pay. GCC keeps the budget
// in memory across the loop, so the charge is one subtraction there and a
// jump on its borrow.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(KELTO_SANITIZED)
#define KELTO_CHARGE(steps, weight, unpaid)                                                   \
  asm goto("subq %1, %0\n\tjb %l[" #unpaid "]" : "+m"(steps) : "r"(std::uint64_t{weight}) : "cc" \
           : unpaid)
#else
#define KELTO_CHARGE(steps, weight, unpaid) \
  if (__builtin_sub_overflow((steps), (weight), &(steps))) [[unlikely]] goto unpaid
#endif
// A script call needs a frame below the depth limit (else it is the
// general path's, which reports it) and room above its callee slot for the
// callee's locals and deepest stack; else the stack grows (it may move) and
// the call instruction runs again.
#define KELTO_CALL_ROOM(called, callee_slot)                                   \
  KELTO_SELF(self_);                                                           \
  if (self_->frames_.end() >= self_->frames_.full()) [[unlikely]] goto generic; \
  if (bytes_on(callee_slot, (called).frame_bytes) > self_->stack_.limit()) [[unlikely]] { \
    grow_by = (called).frame_room;                                             \
    goto grow_for_call;                                                        \
  }
// The frame of a script call of `called`, whose parameters the loop has
// bound above callee_slot (the arguments where they were pushed), its other
// locals None, charged to the budget; the running frame is read off
// `resume` when asked for, and goes on there once the call returns.
#define KELTO_TAKE_UP_CALL(called, function, callee_slot)                            \
  {                                                                                 \
    /* Unread while the frame's pc stands: written first, while ip is at hand. */   \
    self_->frames_.end()[-1].resume = ip + 1;                                       \
    KELTO_CHARGE(self_->steps_left_, (called).weight, budget_spent);                  \
    CallFrame* const pushed_ = self_->frames_.end();                                \
    pushed_[-1].pc = kPcAtResume;                                                   \
    self_->frames_.end_at(pushed_ + 1);                                             \
    Value* const window_ = (callee_slot) + 1;                                       \
    pushed_->ip = 0;                                                                \
    pushed_->pc = 0;                                                                \
    pushed_->locals = window_;                                                      \
    pushed_->closure = (function);                                                  \
    pushed_->quick = &(called);                                                     \
    sp = bytes_on(window_, (called).slot_bytes);                                    \
    ip = (called).code.data();                                                      \
    locals = window_;                                                               \
    /* Known of the function, so the call keeps no bound of its own. */           \
    if ((called).locals_past_parameters) [[unlikely]]                               \
      for (Value* slot_ = window_ + (called).plain_arity; slot_ < sp; ++slot_)     \
        fast::set_fields(*slot_, ValueTag::nil, 0);                                 \
    KELTO_DISPATCH();                                                               \
  }
