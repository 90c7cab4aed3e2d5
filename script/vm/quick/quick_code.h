// The interpreter loop's own form of a function's bytecode, made once when
// the VM is made: fixed-size instructions, where the common runs of the
// bytecode (a load or two, an operator, then a store or a conditional jump;
// a loop step with its store) are one instruction. Each instruction covers
// a run of whole bytecode instructions, whose start offsets it keeps, so the
// loop can hand any case its fast path does not take to the opcodes'
// handlers over the original bytecode, and a failure sees the original pc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/compiler/opcode.h"
#include "script/compiler/program.h"
#include "script/vm/values/value.h"

namespace kelto_script {

// Operand forms of a fused operator: where its left and right operands come
// from (s the operand stack, l a local, k a constant, g a global, i an int
// of 16 bits held in the instruction itself, f a constant that is a float).
#define KELTO_QUICK_MODES(X, op, dst)                                                      \
  X(op, ss, dst) X(op, sl, dst) X(op, sk, dst) X(op, ll, dst) X(op, lk, dst) X(op, kl, dst) \
  X(op, sg, dst) X(op, lg, dst) X(op, li, dst) X(op, si, dst) X(op, lf, dst) X(op, fl, dst) \
  X(op, sf, dst)
// Where an arithmetic result goes: pushed, or stored in a local.
#define KELTO_QUICK_ARITH_DSTS(X, op) KELTO_QUICK_MODES(X, op, s) KELTO_QUICK_MODES(X, op, l)
// A comparison may also jump on its result (when false, when true).
#define KELTO_QUICK_COMPARE_DSTS(X, op)                                   \
  KELTO_QUICK_MODES(X, op, s) KELTO_QUICK_MODES(X, op, l) KELTO_QUICK_MODES(X, op, jf) \
  KELTO_QUICK_MODES(X, op, jt)

// The operators that make a value (a subscript among them) and those that
// make a truth.
#define KELTO_QUICK_ARITH_OPS(Y) \
  Y(add) Y(subtract) Y(multiply) Y(divide) Y(floor_divide) Y(modulo) Y(power) Y(bit_and) \
  Y(bit_or) Y(bit_xor) Y(shift_left) Y(shift_right) Y(load_index)
#define KELTO_QUICK_COMPARE_OPS(Y) \
  Y(compare_eq) Y(compare_ne) Y(compare_lt) Y(compare_le) Y(compare_gt) Y(compare_ge) \
  Y(compare_is) Y(compare_is_not) Y(compare_in) Y(compare_not_in)

// A product added to or taken from the value below it on the stack (x + a *
// b, pos += vel * dt): the multiply's operand forms, the result pushed or
// stored. The product stays in a register instead of going through the stack.
#define KELTO_QUICK_SUM_OPS(Y) Y(add) Y(subtract)
#define KELTO_QUICK_PRODUCT_DSTS(X, op) KELTO_QUICK_MODES(X, op, s) KELTO_QUICK_MODES(X, op, l)
// The same with the sum's left operand a local read in place (x += a * b):
// the multiply's forms that take nothing from the stack.
#define KELTO_QUICK_LOAD_MODES(X, op, dst) \
  X(op, ll, dst) X(op, lk, dst) X(op, kl, dst) X(op, lg, dst) X(op, li, dst) X(op, lf, dst) X(op, fl, dst)
#define KELTO_QUICK_LOCAL_PRODUCT_DSTS(X, op) KELTO_QUICK_LOAD_MODES(X, op, s) KELTO_QUICK_LOAD_MODES(X, op, l)

// An attribute of a local ordered against an int of 16 bits, and the jump
// on the result (if e.x > 320:): a: the local, d: the attribute's name, b:
// the int, c: the jump.
#define KELTO_QUICK_ATTR_TESTS(X)                                                   \
  X(local_attr_lt_i_jf) X(local_attr_le_i_jf) X(local_attr_gt_i_jf) X(local_attr_ge_i_jf) \
  X(local_attr_lt_i_jt) X(local_attr_le_i_jt) X(local_attr_gt_i_jt) X(local_attr_ge_i_jt)

// if i % 10 == 0 (or != 0, the opposite jump): local_remainder_eq_jf or _jt
// stands in the place of a modulo_li_s whose compare_eq_si or compare_ne_si
// jump follows it: a and b are the modulo's, the compared int and the jump
// the next instruction's, which stays behind it.

// e.x = e.x + v: load_local_attr_kept reads the attribute as load_local_attr
// does and keeps where it lies; the store_kept_attr of the same local and
// name that ends the statement writes there, or is a store_local_attr.
// update_attr_product (e.x = e.x + b.vx * dt, e.x += speed * dt) and
// update_attr_sum (b.age += dt) stand in such a read's place for the whole
// statement, its instructions after them: d says what is added.
enum QuickUpdate : std::uint8_t {
  kUpdateFieldTimesLocal = 0,  // the next instruction's read, times the product's local
  kUpdateLocalTimesLocal = 2,  // the product's two locals
  kUpdateLocal = 4,            // the sum's local
  kUpdateFloat = 6,            // the sum's float constant
  kUpdateInt = 8,              // the sum's small int
  kUpdateDifference = 1,       // taken away, not added
};

// x * a + b and x * a - b with x on the stack (the lff forms: the local a),
// a and b float constants (a drag or a gravity step): b holds a, c holds b,
// d the local a result goes to.

// The instructions that are not fused operators. `generic` runs its bytecode
// through the handlers; `ran_off` closes every function; `walk_on`, in no
// function's code, is where a call made inside a walk returns to.
#define KELTO_QUICK_PLAIN(X)                                                              \
  X(generic) X(ran_off) X(nop) X(pop) X(dup) X(load_nil) X(load_true) X(load_false)       \
  X(load_const) X(load_local) X(load_local2) X(load_local_copy) X(load_upvalue) X(move_local) X(store_local) X(load_global) X(store_global) X(store_index) \
  X(store_index_ll) X(store_index_lk) X(store_local_index_ll) \
  X(multiply_add_ff_s) X(multiply_subtract_ff_s) X(multiply_add_ff_l) X(multiply_subtract_ff_l) \
  X(multiply_add_lff_s) X(multiply_subtract_lff_s) X(multiply_add_lff_l) X(multiply_subtract_lff_l) \
  X(fill) X(dict_insert) X(not_) X(negate) X(jump) X(jump_back) X(jump_if_false)          \
  X(jump_if_true) X(jump_if_false_or_pop) X(jump_if_true_or_pop) X(test_local_jf)        \
  X(test_local_jt) X(for_iter) X(for_iter_store) X(for_iter_back) X(for_iter_store_back)   \
  X(get_iter) X(unpack)                                                                   \
  X(unpack_store2)                                                                        \
  X(build_list) X(build_tuple) X(build_vec2) X(call) X(call_keyword) X(call_method)       \
  X(call_method_pop) X(load_attr) X(store_attr) X(load_local_attr) X(store_local_attr) X(load_local_attr_kept) X(store_kept_attr) X(update_attr_product) X(update_attr_sum) X(load_component) X(move_local_component) X(renew_local_component) X(load_field) X(store_field)                                       \
  KELTO_QUICK_ATTR_TESTS(X) X(local_remainder_eq_jf) X(local_remainder_eq_jt)             \
  X(return_) X(return_nil) X(return_local) X(return_pair) X(walk_on)

enum class QuickOp : std::uint16_t {
#define KELTO_QUICK_ENUM_PLAIN(name) name,
#define KELTO_QUICK_ENUM_FUSED(op, mode, dst) op##_##mode##_##dst,
#define KELTO_QUICK_ENUM_ARITH(op) KELTO_QUICK_ARITH_DSTS(KELTO_QUICK_ENUM_FUSED, op)
#define KELTO_QUICK_ENUM_COMPARE(op) KELTO_QUICK_COMPARE_DSTS(KELTO_QUICK_ENUM_FUSED, op)
#define KELTO_QUICK_ENUM_PRODUCT_FORM(op, mode, dst) op##_product_##mode##_##dst,
#define KELTO_QUICK_ENUM_PRODUCT(op) KELTO_QUICK_PRODUCT_DSTS(KELTO_QUICK_ENUM_PRODUCT_FORM, op)
#define KELTO_QUICK_ENUM_LOCAL_PRODUCT_FORM(op, mode, dst) op##_local_product_##mode##_##dst,
#define KELTO_QUICK_ENUM_LOCAL_PRODUCT(op) KELTO_QUICK_LOCAL_PRODUCT_DSTS(KELTO_QUICK_ENUM_LOCAL_PRODUCT_FORM, op)
  KELTO_QUICK_PLAIN(KELTO_QUICK_ENUM_PLAIN)
  KELTO_QUICK_ARITH_OPS(KELTO_QUICK_ENUM_ARITH)
  KELTO_QUICK_COMPARE_OPS(KELTO_QUICK_ENUM_COMPARE)
  KELTO_QUICK_SUM_OPS(KELTO_QUICK_ENUM_PRODUCT)
  KELTO_QUICK_SUM_OPS(KELTO_QUICK_ENUM_LOCAL_PRODUCT)
#undef KELTO_QUICK_ENUM_PLAIN
#undef KELTO_QUICK_ENUM_FUSED
#undef KELTO_QUICK_ENUM_ARITH
#undef KELTO_QUICK_ENUM_COMPARE
#undef KELTO_QUICK_ENUM_PRODUCT_FORM
#undef KELTO_QUICK_ENUM_PRODUCT
#undef KELTO_QUICK_ENUM_LOCAL_PRODUCT_FORM
#undef KELTO_QUICK_ENUM_LOCAL_PRODUCT
  count,
};

inline constexpr int kQuickModes = 13;
inline constexpr int kQuickArithDsts = 2;
inline constexpr int kQuickCompareDsts = 4;
inline constexpr int kQuickArithOps = 13;
inline constexpr int kQuickCompareOps = 10;
inline constexpr int kQuickSumOps = 2;
inline constexpr int kQuickProductDsts = 2;
inline constexpr int kQuickLoadModes = 7;
inline constexpr std::uint16_t kQuickFirstArith = static_cast<std::uint16_t>(QuickOp::add_ss_s);
inline constexpr std::uint16_t kQuickFirstCompare =
    static_cast<std::uint16_t>(QuickOp::compare_eq_ss_s);
static_assert(kQuickFirstCompare == kQuickFirstArith + kQuickArithOps * kQuickModes * kQuickArithDsts);
inline constexpr std::uint16_t kQuickFirstProduct =
    static_cast<std::uint16_t>(QuickOp::add_product_ss_s);
static_assert(kQuickFirstProduct == kQuickFirstCompare + kQuickCompareOps * kQuickModes * kQuickCompareDsts);
inline constexpr std::uint16_t kQuickFirstLocalProduct =
    static_cast<std::uint16_t>(QuickOp::add_local_product_ll_s);
static_assert(kQuickFirstLocalProduct == kQuickFirstProduct + kQuickSumOps * kQuickModes * kQuickProductDsts);
static_assert(static_cast<int>(QuickOp::count) ==
              kQuickFirstLocalProduct + kQuickSumOps * kQuickLoadModes * kQuickProductDsts);

// One instruction. a: a local slot or a count; b: a local slot, a constant of
// the VM's quick pool, an int operand, a name or a weight; d: the local a result goes to (a
// store's key, a keyword call's keyword count); c: a jump, counted in
// instructions from the next one (a keyword call's site number, a call's
// callee slot counted from the stack's end; the local x of x + a * b).
struct QuickInstr {
  QuickOp op = QuickOp::generic;
  std::uint8_t a = 0;
  std::uint8_t d = 0;
  std::uint16_t b = 0;
  std::int16_t c = 0;
};
static_assert(sizeof(QuickInstr) == 8);

inline constexpr std::uint32_t kNoPlainArity = 0xFFFFFFFFu;
inline constexpr std::uint32_t kNotStart = 0xFFFFFFFFu;

struct QuickCode {
  const FunctionCode* function = nullptr;
  std::vector<QuickInstr> code;  // the last one is ran_off
  // Per instruction, the offset of its first bytecode; one more entry, the
  // code size, closes the last run.
  std::vector<std::uint32_t> start;
  // Instruction index by bytecode offset, at every instruction start and at
  // the code size; kNotStart elsewhere (where a threaded jump's handler may
  // land, to be walked on from).
  std::vector<std::uint32_t> index_of;
  // The argument count a call must bring for the loop to bind it in place:
  // the parameter count of a fast function; none for any other.
  std::uint32_t plain_arity = kNoPlainArity;
  std::uint32_t slots = 0;      // the function's local slots
  std::uint32_t max_stack = 0;  // deepest operand stack the function reaches
  // The stack a call of it takes: the callee slot, the locals, the deepest stack.
  std::uint32_t frame_room = 0;
  std::uint32_t weight = 0;     // its bytecode instructions, a call's budget charge
  // The locals and frame_room in bytes, which a call adds to stack addresses.
  std::size_t slot_bytes = 0;
  std::size_t frame_bytes = 0;
  // Whether its locals go past its parameters: a call binds the parameters
  // and then sets those others to None.
  bool locals_past_parameters = false;
  bool fast = false;            // verified: the loop may run it; else the exact loop does
};

// The VM's pool of constants for quick instructions: the program's constant
// values, the small ints -128..127 after them, then the constants the
// making of quick forms folds (a negated literal), added as they come.
inline constexpr std::uint32_t kQuickSmallInts = 256;
struct QuickPool {
  std::vector<Value> values;
  std::uint32_t program_constants = 0;
  // Keyword call sites numbered so far: each keeps its binding (c holds its
  // number, -1 past the int16 range).
  std::uint32_t keyword_sites = 0;

  // The pool index of the small int n (-128..127).
  std::uint32_t small_int(std::int32_t n) const { return program_constants + static_cast<std::uint32_t>(n + 128); }
};
QuickPool make_quick_pool(const std::vector<Value>& constants);

// "load_local", "add_lk_l", ...: the instruction's name, for listings.
const char* quick_op_name(QuickOp op);

// The quick form of one function; folded constants go into the pool.
QuickCode make_quick_code(const Program& program, const FunctionCode& function, QuickPool& pool);

}  // namespace kelto_script
