// Making the quick form of a function: its bytecode decoded, jumps that
// land on jumps sent straight on to where those go, the targets left marked
// (no run may reach across one), then the runs matched from the front,
// longest first.
#include "script/vm/quick/quick_code.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "script/compiler/verifier.h"

namespace kelto_script {

namespace {

struct Decoded {
  std::uint32_t offset = 0;
  Opcode op = Opcode::nop;  // a threaded jump's new kind
  std::uint32_t operand = 0;
  std::uint32_t next = 0;    // offset after the instruction
  std::uint32_t target = 0;  // a jump's destination, once threaded
};

bool is_conditional(Opcode op) {
  return op == Opcode::jump_if_false || op == Opcode::jump_if_true ||
         op == Opcode::jump_if_false_or_pop || op == Opcode::jump_if_true_or_pop;
}

int arith_index(Opcode op) {
  int i = 0;
#define KELTO_QUICK_INDEX_OF(name) \
  if (op == Opcode::name) return i; \
  ++i;
  KELTO_QUICK_ARITH_OPS(KELTO_QUICK_INDEX_OF)
  return -1;
}

int compare_index(Opcode op) {
  int i = 0;
  KELTO_QUICK_COMPARE_OPS(KELTO_QUICK_INDEX_OF)
#undef KELTO_QUICK_INDEX_OF
  return -1;
}

enum Mode { ss, sl, sk, ll, lk, kl, sg, lg, li, si, lf, fl, sf };
enum Dst { to_stack, to_local, jump_false, jump_true };

QuickOp fused_op(Opcode op, Mode mode, Dst dst) {
  const int a = arith_index(op);
  if (a >= 0)
    return static_cast<QuickOp>(kQuickFirstArith + (a * kQuickArithDsts + dst) * kQuickModes + mode);
  return static_cast<QuickOp>(kQuickFirstCompare +
                              (compare_index(op) * kQuickCompareDsts + dst) * kQuickModes + mode);
}

// A multiply in the given mode whose product `op` (add or subtract) takes
// from the value below it.
QuickOp product_op(Opcode op, Mode mode, Dst dst) {
  const int sum = op == Opcode::add ? 0 : 1;
  return static_cast<QuickOp>(kQuickFirstProduct + (sum * kQuickProductDsts + dst) * kQuickModes + mode);
}

// The same product form with its sum's left operand a local read in place,
// when the multiply's mode takes nothing from the stack; else the op itself.
QuickOp local_product_op(QuickOp op) {
  const int index = static_cast<int>(op) - kQuickFirstProduct;
  if (index < 0 || index >= kQuickSumOps * kQuickProductDsts * kQuickModes) return op;
  constexpr Mode kLoadModes[] = {ll, lk, kl, lg, li, lf, fl};
  static_assert(std::size(kLoadModes) == kQuickLoadModes);
  const auto mode = static_cast<Mode>(index % kQuickModes);
  const auto load_mode = std::find(std::begin(kLoadModes), std::end(kLoadModes), mode) - std::begin(kLoadModes);
  if (load_mode == kQuickLoadModes) return op;
  return static_cast<QuickOp>(kQuickFirstLocalProduct + index / kQuickModes * kQuickLoadModes + load_mode);
}

class Translator {
 public:
  Translator(const FunctionCode& function, QuickPool& pool) : function_(function), pool_(pool) {}

  QuickCode run(std::uint32_t max_stack) {
    decode();
    thread_jumps();
    mark_targets();
    find_kept_views();
    QuickCode q;
    q.max_stack = max_stack;
    q.weight = static_cast<std::uint32_t>(std::min<std::size_t>(inst_.size(), UINT32_MAX));
    q.fast = true;
    // Runs and the byte offsets their jumps go to, resolved once every run
    // has its index.
    std::vector<std::uint32_t> jump_to;
    std::size_t k = 0;
    while (k < inst_.size()) {
      QuickInstr in;
      std::uint32_t target = kNoTarget;
      const std::size_t taken = match(k, &in, &target);
      // f(x, y): the last two arguments of a call, both locals, are pushed
      // by one instruction.
      if (in.op == QuickOp::load_local && !q.code.empty() && q.code.back().op == QuickOp::load_local &&
          joinable(k) && k + 1 < inst_.size() && inst_[k + 1].op == Opcode::call) {
        q.code.back().op = QuickOp::load_local2;
        q.code.back().d = in.a;
        k += taken;
        continue;
      }
      q.code.push_back(in);
      q.start.push_back(inst_[k].offset);
      jump_to.push_back(target);
      k += taken;
    }
    const auto code_size = static_cast<std::uint32_t>(function_.code.size());
    q.code.push_back(QuickInstr{QuickOp::ran_off});
    q.start.push_back(code_size);
    jump_to.push_back(kNoTarget);
    q.start.push_back(code_size);

    q.index_of.assign(std::size_t{code_size} + 1, kNotStart);
    for (std::size_t i = 0; i + 1 < q.start.size(); ++i)
      q.index_of[q.start[i]] = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < q.code.size(); ++i) {
      if (jump_to[i] == kNoTarget) continue;
      const std::int64_t rel = std::int64_t{q.index_of[jump_to[i]]} - static_cast<std::int64_t>(i) - 1;
      if (rel < std::numeric_limits<std::int16_t>::min() || rel > std::numeric_limits<std::int16_t>::max()) {
        // Out of reach: the handlers follow the bytecode's own jump.
        q.code[i] = QuickInstr{QuickOp::generic};
        continue;
      }
      q.code[i].c = static_cast<std::int16_t>(rel);
      // A loop's turn is charged to the budget as the bytecode it spans.
      if (q.code[i].op == QuickOp::jump_back)
        q.code[i].b = static_cast<std::uint16_t>(
            std::min<std::size_t>(position(q.start[i + 1]) - position(jump_to[i]), 0xFFFFu));
    }
    // The turn of a for loop goes straight on into its next step.
    for (std::size_t i = 0; i < q.code.size(); ++i) {
      if (q.code[i].op != QuickOp::jump_back) continue;
      const QuickOp head = q.code[i + 1 + q.code[i].c].op;
      if (head == QuickOp::for_iter) q.code[i].op = QuickOp::for_iter_back;
      if (head == QuickOp::for_iter_store) q.code[i].op = QuickOp::for_iter_store_back;
    }
    keep_attribute_reads(q);
    fuse_attribute_updates(q);
    fuse_remainder_tests(q);
    return q;
  }

 private:
  static constexpr std::uint32_t kNoTarget = 0xFFFFFFFFu;

  // A load an operator form takes in place of a stack slot: a local, or a
  // constant of the pool (a literal and its negation counting as one).
  struct Load {
    enum Kind : std::uint8_t { none, local, constant, global } kind = none;
    std::uint16_t index = 0;
    std::size_t length = 0;  // bytecode instructions
  };

  void decode() {
    const std::vector<std::uint8_t>& code = function_.code;
    std::uint32_t at = 0;
    while (at < code.size()) {
      const std::uint8_t byte = code[at];
      const std::uint8_t size = opcode_operand_size(byte);
      Decoded d;
      d.offset = at;
      d.op = static_cast<Opcode>(byte);
      d.operand = assemble_operand(code.data() + at + 1, size);
      d.next = at + 1 + size;
      // The code verified, so every jump lands on an instruction.
      if (opcode_is_jump(byte)) d.target = static_cast<std::uint32_t>(std::int64_t{d.next} + jump_offset(d.operand));
      inst_.push_back(d);
      at = d.next;
    }
  }

  // The decoded instruction at a bytecode offset, or null.
  const Decoded* at_offset(std::uint32_t offset) const {
    const std::size_t k = position(offset);
    return k < inst_.size() && inst_[k].offset == offset ? &inst_[k] : nullptr;
  }

  // One step of threading the jump j through the jump it lands on: true when
  // j changed. A conditional jump never turns backwards (the handlers count
  // those), a plain one may (it becomes a loop's turn).
  bool thread_once(Decoded& j) const {
    const Decoded* u = at_offset(j.target);
    if (!u || u == &j || !opcode_is_jump(opcode_byte(u->op))) return false;
    auto forward_to = [&j](std::uint32_t to) { return to > j.offset; };
    if (j.op == Opcode::jump) {
      if (u->op != Opcode::jump) return false;
      j.target = u->target;
      return true;
    }
    if (!is_conditional(j.op)) return false;
    // What u does with the value j leaves behind: j's falsy values reach u
    // when j jumps on false, its truthy ones when it jumps on true.
    const bool falsy = j.op == Opcode::jump_if_false || j.op == Opcode::jump_if_false_or_pop;
    const bool kept = j.op == Opcode::jump_if_false_or_pop || j.op == Opcode::jump_if_true_or_pop;
    std::uint32_t to = 0;
    bool still_kept = false;
    if (u->op == Opcode::jump) {
      to = u->target;
      still_kept = kept;
    } else if (!kept || !is_conditional(u->op)) {
      // A popped value is gone before u, which then tests something else.
      return false;
    } else {
      const bool u_on_false = u->op == Opcode::jump_if_false || u->op == Opcode::jump_if_false_or_pop;
      const bool u_keeps = u->op == Opcode::jump_if_false_or_pop || u->op == Opcode::jump_if_true_or_pop;
      if (u_on_false == falsy) {
        // u jumps too, keeping the value when it is an _or_pop.
        to = u->target;
        still_kept = u_keeps;
      } else {
        // u goes on after itself, popping the value.
        to = u->next;
        still_kept = false;
      }
    }
    if (!forward_to(to)) return false;
    j.target = to;
    j.op = still_kept ? j.op : (falsy ? Opcode::jump_if_false : Opcode::jump_if_true);
    return true;
  }

  void thread_jumps() {
    for (Decoded& d : inst_) {
      if (!opcode_is_jump(opcode_byte(d.op))) continue;
      // A chain of jumps is short; the bound stops a loop of plain jumps.
      for (int hop = 0; hop < 16 && thread_once(d); ++hop) {
      }
    }
  }

  // The offsets jumps land on once threaded: only they must start a run.
  void mark_targets() {
    target_.assign(function_.code.size() + 1, false);
    for (const Decoded& d : inst_)
      if (opcode_is_jump(opcode_byte(d.op)) && d.target <= function_.code.size()) target_[d.target] = true;
  }

  // The locals whose view never leaves the function: every store into one
  // is of a view just made (never reached by a jump, which could bring
  // another value), every load of it is the object of a field read or
  // write at once, and no closure can see it. Such a local holds the only
  // reference to its view, so a new view may be made over the old one.
  void find_kept_views() {
    kept_view_.assign(256, false);
    for (const Decoded& d : inst_)
      if (d.op == Opcode::make_closure || d.op == Opcode::rebind_upvalue) return;
    std::vector<bool> other_use(256, false);
    for (std::size_t k = 0; k < inst_.size(); ++k) {
      const Decoded& d = inst_[k];
      const auto slot = static_cast<std::uint8_t>(d.operand);
      if (d.op == Opcode::store_local) {
        const bool made = k > 0 && inst_[k - 1].op == Opcode::load_component && joinable(k);
        if (made) kept_view_[slot] = true;
        else other_use[slot] = true;
      } else if (d.op == Opcode::load_local) {
        const bool field = k + 1 < inst_.size() &&
                           (inst_[k + 1].op == Opcode::load_attr || inst_[k + 1].op == Opcode::store_attr);
        if (!field) other_use[slot] = true;
      } else if (d.op == Opcode::delete_local) {
        other_use[slot] = true;
      }
    }
    for (std::size_t slot = 0; slot < kept_view_.size(); ++slot)
      kept_view_[slot] = kept_view_[slot] && !other_use[slot] && slot >= function_.param_count;
  }

  // Whether an instruction only pushes what it reads or works out: it
  // writes no local, jumps nowhere and calls nothing.
  static bool only_pushes(QuickOp op) {
    switch (op) {
      case QuickOp::load_local:
      case QuickOp::load_local2:
      case QuickOp::load_const:
      case QuickOp::load_global:
      case QuickOp::load_local_attr:
      case QuickOp::negate:
      case QuickOp::not_:
        return true;
      default: break;
    }
    const int n = static_cast<int>(op);
    // The fused forms, each op's forms by where their result goes, the
    // stack's first.
    if (n >= kQuickFirstArith && n < kQuickFirstCompare)
      return (n - kQuickFirstArith) % (kQuickModes * kQuickArithDsts) < kQuickModes;
    if (n >= kQuickFirstCompare && n < kQuickFirstProduct)
      return (n - kQuickFirstCompare) % (kQuickModes * kQuickCompareDsts) < kQuickModes;
    if (n >= kQuickFirstProduct && n < kQuickFirstLocalProduct)
      return (n - kQuickFirstProduct) % (kQuickModes * kQuickProductDsts) < kQuickModes;
    if (n >= kQuickFirstLocalProduct && n < static_cast<int>(QuickOp::count))
      return (n - kQuickFirstLocalProduct) % (kQuickLoadModes * kQuickProductDsts) < kQuickLoadModes;
    return false;
  }

  // e.x = e.x + v: a store of a local's attribute read earlier in the same
  // statement, with only pushes in between and no jump landing among them,
  // writes where the read found the attribute.
  void keep_attribute_reads(QuickCode& q) const {
    constexpr std::size_t kMostBetween = 8;
    for (std::size_t i = 1; i < q.code.size(); ++i) {
      const QuickInstr& store = q.code[i];
      if (store.op != QuickOp::store_local_attr) continue;
      for (std::size_t j = i; j-- > 0 && i - j <= kMostBetween + 1;) {
        QuickInstr& read = q.code[j];
        if (read.op == QuickOp::load_local_attr && read.a == store.a && read.b == store.b) {
          if (!landed_between(q, j, i)) {
            read.op = QuickOp::load_local_attr_kept;
            q.code[i].op = QuickOp::store_kept_attr;
          }
          break;
        }
        if (!only_pushes(read.op)) break;
      }
    }
  }

  // e.x = e.x + b.vx * dt, e.x += speed * dt, b.age += dt: a kept read,
  // what adds to it and its store become one instruction for the case of
  // floats in place. The instructions stay behind it, for every other case
  // and for the operands it reads from them. d: the form of what is added
  // (QuickUpdate), plus kUpdateDifference for a difference.
  static void fuse_attribute_updates(QuickCode& q) {
    const auto stores = [&](std::size_t k, const QuickInstr& read) {
      return k < q.code.size() && q.code[k].op == QuickOp::store_kept_attr && q.code[k].a == read.a &&
             q.code[k].b == read.b;
    };
    for (std::size_t i = 0; i + 2 < q.code.size(); ++i) {
      QuickInstr& read = q.code[i];
      if (read.op != QuickOp::load_local_attr_kept) continue;
      const QuickOp next = q.code[i + 1].op;
      for (const Opcode sum : {Opcode::add, Opcode::subtract}) {
        const std::uint8_t sign = sum == Opcode::subtract ? kUpdateDifference : 0;
        const auto fuse = [&](QuickOp op, QuickUpdate form) {
          read.op = op;
          read.d = static_cast<std::uint8_t>(form | sign);
        };
        if (next == QuickOp::load_local_attr && q.code[i + 2].op == product_op(sum, sl, to_stack) &&
            stores(i + 3, read)) {
          fuse(QuickOp::update_attr_product, kUpdateFieldTimesLocal);
        } else if (!stores(i + 2, read)) {
          continue;
        } else if (next == product_op(sum, ll, to_stack)) {
          fuse(QuickOp::update_attr_product, kUpdateLocalTimesLocal);
        } else if (next == fused_op(sum, sl, to_stack)) {
          fuse(QuickOp::update_attr_sum, kUpdateLocal);
        } else if (next == fused_op(sum, sf, to_stack)) {
          fuse(QuickOp::update_attr_sum, kUpdateFloat);
        } else if (next == fused_op(sum, si, to_stack)) {
          fuse(QuickOp::update_attr_sum, kUpdateInt);
        }
      }
    }
  }

  // i % 10 == 0 as a jump's test: the modulo of a local by a small int and
  // the jump on its equality to another become one instruction; the jump
  // stays behind it for the cases it leaves to the modulo.
  static void fuse_remainder_tests(QuickCode& q) {
    for (std::size_t i = 0; i + 1 < q.code.size(); ++i) {
      if (q.code[i].op != QuickOp::modulo_li_s) continue;
      const QuickOp test = q.code[i + 1].op;
      if (test == fused_op(Opcode::compare_eq, si, jump_false) || test == fused_op(Opcode::compare_ne, si, jump_true))
        q.code[i].op = QuickOp::local_remainder_eq_jf;
      else if (test == fused_op(Opcode::compare_eq, si, jump_true) || test == fused_op(Opcode::compare_ne, si, jump_false))
        q.code[i].op = QuickOp::local_remainder_eq_jt;
    }
  }

  // Whether a jump of the bytecode lands in the runs after j up to i.
  bool landed_between(const QuickCode& q, std::size_t j, std::size_t i) const {
    for (std::size_t k = position(q.start[j + 1]); k < position(q.start[i + 1]); ++k)
      if (target_[inst_[k].offset]) return true;
    return false;
  }

  // The number of bytecode instructions before an offset.
  std::size_t position(std::uint32_t offset) const {
    return static_cast<std::size_t>(
        std::lower_bound(inst_.begin(), inst_.end(), offset,
                         [](const Decoded& d, std::uint32_t at) { return d.offset < at; }) -
        inst_.begin());
  }

  // Instruction k exists and no jump lands on it, so it may join a run.
  bool joinable(std::size_t k) const { return k < inst_.size() && !target_[inst_[k].offset]; }
  bool joins(std::size_t k, Opcode op) const { return joinable(k) && inst_[k].op == op; }

  std::uint32_t jump_target(const Decoded& d) const { return d.target; }
  bool backward(const Decoded& d) const { return jump_target(d) <= d.offset; }

  // The pool index of a value, added when it is not a small int; false when
  // the pool is full.
  bool pool_index(const Value& v, std::uint16_t* index) {
    if (v.is_int() && v.as_int() >= -128 && v.as_int() < 128) {
      *index = static_cast<std::uint16_t>(pool_.small_int(static_cast<std::int32_t>(v.as_int())));
      return true;
    }
    // A literal matched twice (as a form's operand, then on its own) is one entry.
    const Value& last = pool_.values.back();
    if (pool_.values.size() > pool_.program_constants + kQuickSmallInts && last.tag == v.tag &&
        last.bits == v.bits) {
      *index = static_cast<std::uint16_t>(pool_.values.size() - 1);
      return true;
    }
    if (pool_.values.size() > 0xFFFFu) return false;
    *index = static_cast<std::uint16_t>(pool_.values.size());
    pool_.values.push_back(v);
    return true;
  }

  // The load starting at k; `first` says k may start a run (else it must be
  // joinable itself).
  Load load_at(std::size_t k, bool first) {
    Load load;
    if (k >= inst_.size() || (!first && !joinable(k))) return load;
    const Decoded& d = inst_[k];
    if (d.op == Opcode::load_local) {
      load = {Load::local, static_cast<std::uint16_t>(d.operand), 1};
      return load;
    }
    if (d.op == Opcode::load_global) {
      load = {Load::global, static_cast<std::uint16_t>(d.operand), 1};
      return load;
    }
    std::uint32_t index = 0;
    if (d.op == Opcode::load_const) {
      index = d.operand & 0xFFFFu;
    } else if (d.op == Opcode::load_small_int) {
      index = pool_.small_int(static_cast<std::int8_t>(d.operand));
    } else {
      return load;
    }
    if (index > 0xFFFFu || index >= pool_.values.size()) return load;
    load = {Load::constant, static_cast<std::uint16_t>(index), 1};
    // -literal is a constant too.
    if (joins(k + 1, Opcode::negate)) {
      const Value v = pool_.values[index];
      Value negated;
      if (v.is_int() && v.as_int() != INT64_MIN) {
        negated = Value::from_int(-v.as_int());
      } else if (v.is_float()) {
        negated = Value::from_float(-v.as_float());
      } else {
        return load;
      }
      std::uint16_t folded = 0;
      if (pool_index(negated, &folded)) load = {Load::constant, folded, 2};
    }
    return load;
  }

  // A constant load of an int that 16 bits hold, as the operand an
  // instruction carries itself (the loop then reads no constant).
  bool small_operand(const Load& load, std::uint16_t* operand) const {
    const Value& v = pool_.values[load.index];
    if (!v.is_int() || v.as_int() < INT16_MIN || v.as_int() > INT16_MAX) return false;
    *operand = static_cast<std::uint16_t>(static_cast<std::int16_t>(v.as_int()));
    return true;
  }

  // A constant load of a float: the operator then tests the tag of its
  // other operand only.
  bool float_operand(const Load& load) const { return pool_.values[load.index].is_float(); }

  static bool is_operator(Opcode op) { return arith_index(op) >= 0 || compare_index(op) >= 0; }
  bool operator_at(std::size_t k) const { return joinable(k) && is_operator(inst_[k].op); }

  // A forward jump on a truth at k, and the plain jump right after it when
  // the first only skips that one: the pair is then the opposite test with
  // the plain jump's target (an `if ...: continue` or `break`). Answers the
  // instructions taken, 0 when k holds no such jump; `first` says k may
  // start a run.
  std::size_t conditional_at(std::size_t k, bool first, Dst* dst, std::uint32_t* target) const {
    if (k >= inst_.size() || (!first && !joinable(k))) return 0;
    const Decoded& j = inst_[k];
    if ((j.op != Opcode::jump_if_false && j.op != Opcode::jump_if_true) || backward(j)) return 0;
    bool on_false = j.op == Opcode::jump_if_false;
    *target = j.target;
    std::size_t taken = 1;
    if (joins(k + 1, Opcode::jump) && k + 2 < inst_.size() && j.target == inst_[k + 2].offset &&
        !backward(inst_[k + 1])) {
      on_false = !on_false;
      *target = inst_[k + 1].target;
      taken = 2;
    }
    *dst = on_false ? jump_false : jump_true;
    return taken;
  }

  // Where the operator at k sends its result: a store or a forward jump that
  // follows it, else the stack. Answers the instructions it took.
  std::size_t destination(std::size_t k, QuickInstr* in, Dst* dst, std::uint32_t* target) const {
    if (joins(k + 1, Opcode::store_local)) {
      *dst = to_local;
      in->d = static_cast<std::uint8_t>(inst_[k + 1].operand);
      return 2;
    }
    if (compare_index(inst_[k].op) >= 0)
      if (const std::size_t taken = conditional_at(k + 1, false, dst, target)) return 1 + taken;
    *dst = to_stack;
    return 1;
  }

  // The float constant shift of a scale by one at `at` (x * a + b): the
  // instructions taken from the multiply, 0 when none follows it.
  std::size_t match_scale_shift(std::size_t at, bool local, QuickInstr* in, std::uint32_t* target) {
    const Load shift = load_at(at + 1, false);
    if (shift.kind != Load::constant || !float_operand(shift) || shift.index > INT16_MAX) return 0;
    const std::size_t sum = at + 1 + shift.length;
    if (!joins(sum, Opcode::add) && !joins(sum, Opcode::subtract)) return 0;
    Dst dst = to_stack;
    const std::size_t taken = destination(sum, in, &dst, target);
    const bool minus = inst_[sum].op == Opcode::subtract;
    // The forms run add, subtract for each destination, stack then local, the
    // stack's x before the local's.
    constexpr int kForms = 4;
    static_assert(static_cast<int>(QuickOp::multiply_subtract_lff_l) ==
                  static_cast<int>(QuickOp::multiply_add_ff_s) + 2 * kForms - 1);
    in->op = static_cast<QuickOp>(static_cast<int>(QuickOp::multiply_add_ff_s) + (local ? kForms : 0) +
                                  (dst == to_local ? 2 : 0) + (minus ? 1 : 0));
    in->c = static_cast<std::int16_t>(shift.index);
    return sum - at + taken;
  }

  // An operator with its loads, from k: answers the instructions taken, 0
  // when k starts no such run.
  std::size_t match_operator(std::size_t k, QuickInstr* in, std::uint32_t* target) {
    Mode mode = ss;
    std::size_t at = k;
    // A global is only ever the right operand: the left one was read first.
    const Load left = load_at(k, true);
    const Load right =
        left.kind != Load::none && left.kind != Load::global ? load_at(k + left.length, false) : Load{};
    const bool two = right.kind != Load::none && operator_at(k + left.length + right.length) &&
                     !(left.kind == Load::constant && right.kind == Load::constant) &&
                     !(right.kind == Load::global && left.kind != Load::local);
    if (two) {
      if (left.kind == Load::local) {
        mode = right.kind == Load::local ? ll : right.kind == Load::global ? lg : lk;
        in->a = static_cast<std::uint8_t>(left.index);
        in->b = right.index;
        if (mode == lk && small_operand(right, &in->b)) mode = li;
        if (mode == lk && float_operand(right)) mode = lf;
      } else {
        mode = float_operand(left) ? fl : kl;
        in->a = static_cast<std::uint8_t>(right.index);
        in->b = left.index;
      }
      at = k + left.length + right.length;
    } else if (left.kind != Load::none && operator_at(k + left.length)) {
      mode = left.kind == Load::local ? sl : left.kind == Load::global ? sg : sk;
      in->b = left.index;
      if (mode == sk && small_operand(left, &in->b)) mode = si;
      if (mode == sk && float_operand(left)) mode = sf;
      at = k + left.length;
    } else if (!is_operator(inst_[k].op)) {
      return 0;
    }
    Dst dst = to_stack;
    if ((mode == sf || mode == lf) && inst_[at].op == Opcode::multiply)
      if (const std::size_t taken = match_scale_shift(at, mode == lf, in, target)) return at - k + taken;
    if (inst_[at].op == Opcode::multiply && (joins(at + 1, Opcode::add) || joins(at + 1, Opcode::subtract))) {
      const std::size_t taken = destination(at + 1, in, &dst, target);
      in->op = product_op(inst_[at + 1].op, mode, dst);
      return at + 1 - k + taken;
    }
    const std::size_t taken = destination(at, in, &dst, target);
    in->op = fused_op(inst_[at].op, mode, dst);
    return at - k + taken;
  }

  // x + a * b (x += a * b) with x the local loaded at k and the product's
  // operands read in place; 0 when k starts no such run.
  std::size_t match_local_product(std::size_t k, QuickInstr* in) {
    if (!joinable(k + 1)) return 0;
    // A product form jumps nowhere: a trial that matched a test and its
    // jump leaves no target behind.
    QuickInstr product;
    std::uint32_t no_target = kNoTarget;
    const std::size_t taken = match_operator(k + 1, &product, &no_target);
    if (taken == 0) return 0;
    const QuickOp op = local_product_op(product.op);
    if (op == product.op) return 0;
    *in = product;
    in->op = op;
    in->c = static_cast<std::int16_t>(static_cast<std::uint8_t>(inst_[k].operand));
    return 1 + taken;
  }

  // e.x > 320 as a test with e a local, from the load of e at k: the
  // attribute ordered against an int of 16 bits; 0 when k starts no such run.
  std::size_t match_attribute_test(std::size_t k, QuickInstr* in, std::uint32_t* target) {
    if (!joins(k + 1, Opcode::load_attr) || inst_[k + 1].operand > 0xFFu) return 0;
    const Load right = load_at(k + 2, false);
    std::uint16_t operand = 0;
    if (right.kind != Load::constant || !small_operand(right, &operand)) return 0;
    const std::size_t at = k + 2 + right.length;
    if (!joinable(at)) return 0;
    int order = 0;
    switch (inst_[at].op) {
      case Opcode::compare_lt: order = 0; break;
      case Opcode::compare_le: order = 1; break;
      case Opcode::compare_gt: order = 2; break;
      case Opcode::compare_ge: order = 3; break;
      default: return 0;
    }
    Dst dst = to_stack;
    const std::size_t taken = conditional_at(at + 1, false, &dst, target);
    if (taken == 0) return 0;
    constexpr int kOrders = 4;
    static_assert(static_cast<int>(QuickOp::local_attr_ge_i_jt) == static_cast<int>(QuickOp::local_attr_lt_i_jf) + 2 * kOrders - 1);
    in->op = static_cast<QuickOp>(static_cast<int>(QuickOp::local_attr_lt_i_jf) + order +
                                  (dst == jump_true ? kOrders : 0));
    in->a = static_cast<std::uint8_t>(inst_[k].operand);
    in->d = static_cast<std::uint8_t>(inst_[k + 1].operand);
    in->b = operand;
    return at + 1 - k + taken;
  }

  // container[key] = value with the container a local and the key a local
  // or a constant, from the load of the container at k; 0 when k starts no
  // such run.
  std::size_t match_store_index(std::size_t k, QuickInstr* in) {
    const Load key = load_at(k + 1, false);
    if (key.kind == Load::none || !joins(k + 1 + key.length, Opcode::store_index)) return 0;
    in->a = static_cast<std::uint8_t>(inst_[k].operand);
    if (key.kind == Load::local) {
      in->op = QuickOp::store_index_ll;
      in->d = static_cast<std::uint8_t>(key.index);
    } else {
      in->op = QuickOp::store_index_lk;
      in->b = key.index;
    }
    return 2 + key.length;
  }

  std::size_t match(std::size_t k, QuickInstr* in, std::uint32_t* target) {
    const Decoded& d = inst_[k];
    if (const std::size_t taken = match_operator(k, in, target)) return taken;
    const auto u8 = static_cast<std::uint8_t>(d.operand);
    const auto u16 = static_cast<std::uint16_t>(d.operand);
    switch (d.op) {
      case Opcode::nop:
      case Opcode::positive: in->op = QuickOp::nop; return 1;
      case Opcode::pop: in->op = QuickOp::pop; return 1;
      case Opcode::dup: in->op = QuickOp::dup; return 1;
      case Opcode::load_nil: in->op = QuickOp::load_nil; return 1;
      case Opcode::load_true: in->op = QuickOp::load_true; return 1;
      case Opcode::load_false: in->op = QuickOp::load_false; return 1;
      case Opcode::load_const:
      case Opcode::load_small_int: {
        const Load load = load_at(k, true);
        if (load.kind != Load::constant) break;
        in->op = QuickOp::load_const;
        in->b = load.index;
        return load.length;
      }
      case Opcode::load_local:
        if (const std::size_t taken = match_local_product(k, in)) return taken;
        if (joins(k + 1, Opcode::return_)) {
          in->op = QuickOp::return_local;
          in->a = u8;
          in->b = static_cast<std::uint16_t>(u8 * sizeof(Value));  // its place among the locals, in bytes
          return 2;
        }
        if (const std::size_t taken = match_store_index(k, in)) return taken;
        // c[i] = v: the value a local too, read in place.
        if (joins(k + 1, Opcode::load_local)) {
          QuickInstr store;
          const std::size_t taken = match_store_index(k + 1, &store);
          if (taken != 0 && store.op == QuickOp::store_index_ll) {
            *in = store;
            in->op = QuickOp::store_local_index_ll;
            in->b = u8;
            return 1 + taken;
          }
        }
        {
          Dst dst = to_stack;
          if (const std::size_t taken = conditional_at(k + 1, false, &dst, target)) {
            in->op = dst == jump_false ? QuickOp::test_local_jf : QuickOp::test_local_jt;
            in->a = u8;
            return 1 + taken;
          }
        }
        // x pushed and kept in a temporary, as a chained comparison does.
        if (joins(k + 1, Opcode::dup) && joins(k + 2, Opcode::store_local)) {
          in->op = QuickOp::load_local_copy;
          in->a = u8;
          in->d = static_cast<std::uint8_t>(inst_[k + 2].operand);
          return 3;
        }
        // b = e.Comp: the view of one local made straight into the other.
        if (joins(k + 1, Opcode::load_component) && joins(k + 2, Opcode::store_local)) {
          in->a = u8;
          in->b = static_cast<std::uint16_t>(inst_[k + 1].operand);
          in->d = static_cast<std::uint8_t>(inst_[k + 2].operand);
          in->op = kept_view_[in->d] ? QuickOp::renew_local_component : QuickOp::move_local_component;
          return 3;
        }
        // x = y: from one local straight into the other.
        if (joins(k + 1, Opcode::store_local)) {
          in->op = QuickOp::move_local;
          in->a = u8;
          in->d = static_cast<std::uint8_t>(inst_[k + 1].operand);
          return 2;
        }
        if (const std::size_t taken = match_attribute_test(k, in, target)) return taken;
        // e.x read or written with e a local: the local is the object in place.
        if (joins(k + 1, Opcode::load_attr) || joins(k + 1, Opcode::store_attr)) {
          in->op = inst_[k + 1].op == Opcode::load_attr ? QuickOp::load_local_attr : QuickOp::store_local_attr;
          in->a = u8;
          in->b = static_cast<std::uint16_t>(inst_[k + 1].operand);
          return 2;
        }
        in->op = QuickOp::load_local;
        in->a = u8;
        return 1;
      case Opcode::store_local: in->op = QuickOp::store_local; in->a = u8; return 1;
      case Opcode::load_global: in->op = QuickOp::load_global; in->b = u16; return 1;
      case Opcode::load_attr: in->op = QuickOp::load_attr; in->b = u16; return 1;
      case Opcode::store_attr: in->op = QuickOp::store_attr; in->b = u16; return 1;
      case Opcode::load_component: in->op = QuickOp::load_component; in->b = u16; return 1;
      case Opcode::load_field:
      case Opcode::store_field:
        in->op = d.op == Opcode::load_field ? QuickOp::load_field : QuickOp::store_field;
        in->b = u16;
        in->a = static_cast<std::uint8_t>(d.operand >> 16);
        return 1;
      case Opcode::store_global: in->op = QuickOp::store_global; in->b = u16; return 1;
      case Opcode::store_index: in->op = QuickOp::store_index; return 1;
      case Opcode::list_append:
      case Opcode::set_add: in->op = QuickOp::fill; in->a = u8; return 1;
      case Opcode::dict_insert: in->op = QuickOp::dict_insert; in->a = u8; return 1;
      case Opcode::not_: in->op = QuickOp::not_; return 1;
      case Opcode::negate: in->op = QuickOp::negate; return 1;
      case Opcode::unpack_sequence:
        // x, y = pair: the first item goes to the first name.
        if (u8 == 2 && joins(k + 1, Opcode::store_local) && joins(k + 2, Opcode::store_local)) {
          in->op = QuickOp::unpack_store2;
          in->a = static_cast<std::uint8_t>(inst_[k + 1].operand);
          in->d = static_cast<std::uint8_t>(inst_[k + 2].operand);
          return 3;
        }
        in->op = QuickOp::unpack;
        in->a = u8;
        return 1;
      case Opcode::build_list: in->op = QuickOp::build_list; in->b = u16; return 1;
      case Opcode::load_upvalue: in->op = QuickOp::load_upvalue; in->a = u8; return 1;
      case Opcode::build_tuple: in->op = QuickOp::build_tuple; in->b = u16; return 1;
      case Opcode::build_vec2:
        // return x, y: a caller that unpacks it takes the two as they are.
        if (joins(k + 1, Opcode::return_)) {
          in->op = QuickOp::return_pair;
          return 2;
        }
        in->op = QuickOp::build_vec2;
        return 1;
      case Opcode::get_iter: in->op = QuickOp::get_iter; return 1;
      case Opcode::jump:
        in->op = backward(d) ? QuickOp::jump_back : QuickOp::jump;
        *target = jump_target(d);
        return 1;
      case Opcode::jump_if_false:
      case Opcode::jump_if_true:
      case Opcode::jump_if_false_or_pop:
      case Opcode::jump_if_true_or_pop:
      case Opcode::for_iter_next: {
        // A conditional jump backwards is left to the handlers, which count
        // every instruction against the budget.
        if (backward(d)) break;
        *target = jump_target(d);
        if (d.op == Opcode::for_iter_next) {
          if (joins(k + 1, Opcode::store_local)) {
            in->op = QuickOp::for_iter_store;
            in->a = static_cast<std::uint8_t>(inst_[k + 1].operand);
            return 2;
          }
          in->op = QuickOp::for_iter;
          return 1;
        }
        if (d.op == Opcode::jump_if_false || d.op == Opcode::jump_if_true) {
          Dst dst = to_stack;
          const std::size_t taken = conditional_at(k, true, &dst, target);
          in->op = dst == jump_false ? QuickOp::jump_if_false : QuickOp::jump_if_true;
          return taken;
        }
        in->op = d.op == Opcode::jump_if_false_or_pop ? QuickOp::jump_if_false_or_pop
                                                      : QuickOp::jump_if_true_or_pop;
        return 1;
      }
      case Opcode::call:
        in->op = QuickOp::call;
        in->a = u8;
        // The callee slot's place below the stack's end, in bytes.
        in->c = static_cast<std::int16_t>((-1 - std::int16_t{u8}) * std::int16_t{sizeof(Value)});
        return 1;
      case Opcode::call_keyword:
        in->op = QuickOp::call_keyword;
        in->a = u8;
        in->d = static_cast<std::uint8_t>(d.operand >> 8);
        in->b = static_cast<std::uint16_t>(d.operand >> 16);
        in->c = pool_.keyword_sites < 0x7FFF ? static_cast<std::int16_t>(pool_.keyword_sites++) : -1;
        return 1;
      case Opcode::call_method:
        // A call made for its effect (xs.append(x)) drops the result at once.
        in->op = joins(k + 1, Opcode::pop) ? QuickOp::call_method_pop : QuickOp::call_method;
        in->b = u16;
        in->a = static_cast<std::uint8_t>(d.operand >> 16);
        return in->op == QuickOp::call_method_pop ? 2 : 1;
      case Opcode::return_: in->op = QuickOp::return_; return 1;
      case Opcode::return_nil: in->op = QuickOp::return_nil; return 1;
      default: break;
    }
    *target = kNoTarget;
    *in = QuickInstr{QuickOp::generic};
    return 1;
  }

  const FunctionCode& function_;
  QuickPool& pool_;
  std::vector<Decoded> inst_;
  std::vector<bool> target_;
  std::vector<bool> kept_view_;
};

}  // namespace

const char* quick_op_name(QuickOp op) {
  static constexpr const char* kNames[] = {
#define KELTO_QUICK_NAME_PLAIN(name) #name,
#define KELTO_QUICK_NAME_FUSED(op, mode, dst) #op "_" #mode "_" #dst,
#define KELTO_QUICK_NAME_ARITH(op) KELTO_QUICK_ARITH_DSTS(KELTO_QUICK_NAME_FUSED, op)
#define KELTO_QUICK_NAME_COMPARE(op) KELTO_QUICK_COMPARE_DSTS(KELTO_QUICK_NAME_FUSED, op)
#define KELTO_QUICK_NAME_PRODUCT_FORM(op, mode, dst) #op "_product_" #mode "_" #dst,
#define KELTO_QUICK_NAME_PRODUCT(op) KELTO_QUICK_PRODUCT_DSTS(KELTO_QUICK_NAME_PRODUCT_FORM, op)
#define KELTO_QUICK_NAME_LOCAL_PRODUCT_FORM(op, mode, dst) #op "_local_product_" #mode "_" #dst,
#define KELTO_QUICK_NAME_LOCAL_PRODUCT(op) KELTO_QUICK_LOCAL_PRODUCT_DSTS(KELTO_QUICK_NAME_LOCAL_PRODUCT_FORM, op)
      KELTO_QUICK_PLAIN(KELTO_QUICK_NAME_PLAIN)
      KELTO_QUICK_ARITH_OPS(KELTO_QUICK_NAME_ARITH)
      KELTO_QUICK_COMPARE_OPS(KELTO_QUICK_NAME_COMPARE)
      KELTO_QUICK_SUM_OPS(KELTO_QUICK_NAME_PRODUCT)
      KELTO_QUICK_SUM_OPS(KELTO_QUICK_NAME_LOCAL_PRODUCT)
#undef KELTO_QUICK_NAME_PLAIN
#undef KELTO_QUICK_NAME_FUSED
#undef KELTO_QUICK_NAME_ARITH
#undef KELTO_QUICK_NAME_COMPARE
#undef KELTO_QUICK_NAME_PRODUCT_FORM
#undef KELTO_QUICK_NAME_PRODUCT
#undef KELTO_QUICK_NAME_LOCAL_PRODUCT_FORM
#undef KELTO_QUICK_NAME_LOCAL_PRODUCT
  };
  static_assert(std::size(kNames) == static_cast<std::size_t>(QuickOp::count));
  const auto i = static_cast<std::size_t>(op);
  return i < std::size(kNames) ? kNames[i] : "?";
}

QuickPool make_quick_pool(const std::vector<Value>& constants) {
  QuickPool pool;
  pool.values = constants;
  pool.program_constants = static_cast<std::uint32_t>(constants.size());
  for (std::int32_t n = -128; n < 128; ++n) pool.values.push_back(Value::from_int(n));
  return pool;
}

QuickCode make_quick_code(const Program& program, const FunctionCode& function, QuickPool& pool) {
  std::uint16_t depth = 0;
  if (!verify_function(program, function, 0, VerifyMode::measure, &depth).ok()) {
    QuickCode exact;
    exact.function = &function;
    exact.weight = 1;
    return exact;
  }
  QuickCode q = Translator(function, pool).run(depth);
  q.function = &function;
  q.plain_arity = function.param_count;
  q.slots = std::max<std::uint32_t>(function.local_count, function.param_count);
  q.frame_room = 1 + q.slots + q.max_stack;
  q.slot_bytes = std::size_t{q.slots} * sizeof(Value);
  q.frame_bytes = std::size_t{q.frame_room} * sizeof(Value);
  q.locals_past_parameters = q.slots > q.plain_arity;
  return q;
}

}  // namespace kelto_script
